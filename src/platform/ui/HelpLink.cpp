/*
 * Builds help addresses from a configurable host, and makes clickable labels that open an address
 * through the UI services' shell call.
 */
#include "HelpLink.h"

#include "UiServices.h"

#include <QMouseEvent>

namespace platform {

QString helpUrl(const QString& page) {
    QString host = qEnvironmentVariable("RUVAZUR_HELP_URL");
    // An unset or empty environment variable falls back to the built-in host.
    if (host.isEmpty())
        host = "https://www.zelto.ro";
    return host + "/help_zelto/" + page;
}

LinkLabel::LinkLabel(const QString& caption, const QString& address, QWidget* parent)
    : QLabel(caption, parent), m_address(address) {
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setStyleSheet("color: #1f5fa8;");
}

void LinkLabel::open() {
    ui().shellExecute("open", m_address);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button opens the address.
    if (event->button() == Qt::LeftButton)
        open();
    QLabel::mouseReleaseEvent(event);
}

LinkLabel* helpLabel(const QString& page, QWidget* parent, const QString& caption) {
    return new LinkLabel(caption, helpUrl(page), parent);
}

} // namespace platform
