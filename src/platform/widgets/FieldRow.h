#pragma once

#include <QList>

class QWidget;

namespace platform {

// A field with what goes beside it ("...", a swatch, a button) in one row of `parent`: the field
// takes the width, the others keep their size. Every widget is moved into the row.
QWidget* fieldRow(QWidget* field, const QList<QWidget*>& beside, QWidget* parent);

} // namespace platform
