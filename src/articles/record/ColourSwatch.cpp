/*
 * Shows an article colour code as the background of a framed label, using articleColour to read
 * the code.
 */
#include "ColourSwatch.h"

#include "ArticleRecord.h"

namespace articles {

ColourSwatch::ColourSwatch(QWidget* parent) : QLabel(parent) {
    setObjectName("swatch");
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
}

QString ColourSwatch::showCode(const QString& code) {
    QString error;
    const std::optional<QColor> colour = articleColour(code.trimmed(), &error);
    QPalette p = palette();
    // A blank or invalid code falls back to the top-level window's own face colour.
    p.setColor(QPalette::Window, colour ? *colour : window()->palette().color(QPalette::Window));
    setPalette(p);
    return error;
}

} // namespace articles
