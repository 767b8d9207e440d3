#pragma once

#include "ScriptedUi.h"

#include <QStringList>
#include <QVariantMap>

namespace platform {
class Dataset;
class ListWindow;
} // namespace platform

class QWidget;

namespace test {

// Clicks the window's button of that object name, failing the test when there is none (or,
// with mustBeEnabled, when it is disabled: a click would then do nothing unnoticed).
void press(QWidget* window, const QString& name, bool mustBeEnabled = false);
// The registered member of the list-window family, created on first use.
platform::ListWindow* list(const QString& name);
// The same, shown (so opened or refreshed as on screen).
platform::ListWindow* shown(const QString& name);
// The values of a column in the rows the dataset shows, in order.
QStringList values(platform::Dataset* ds, const QString& column);
// The grid's visible columns from left to right.
QStringList visibleColumns(platform::ListWindow* w);
// Modal answer of a list: make the row with these values current and press "Ok" (Cancel when
// there is no such row).
ScriptedUi::ModalHandler choose(const QVariantMap& row);

} // namespace test
