#pragma once

#include <QToolButton>

namespace platform {

// The print image of a window: a printer picture without a caption, whose hint names what it
// prints ("Print Comanda").
QToolButton* printButton(const QString& hint, QWidget* parent);

// The search image of a window ("cauta"): a magnifier without a caption; its object name and
// hint are the given hint.
QToolButton* searchButton(const QString& hint, QWidget* parent);

// The e-mail image beside an address: an envelope without a caption, with the given hint.
QToolButton* mailButton(const QString& hint, QWidget* parent);

} // namespace platform
