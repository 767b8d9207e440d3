#pragma once

#include <QLabel>

namespace articles {

// A panel in the colour of an article colour code (RRGGBB), or in the window's face colour
// when the code is blank or is not a colour.
class ColourSwatch : public QLabel {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);
    // Takes the code's colour; returns why the code is not a colour (empty when it is one or
    // is blank).
    QString showCode(const QString& code);
};

} // namespace articles
