/*
 * Makes tool buttons without captions, whose hint is also their tooltip and accessible name:
 * printer and envelope pictures painted at run time, and a magnifier taken from the widget style.
 */
#include "ImageButtons.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <functional>

namespace platform {

namespace {

// Drawn rather than taken from an icon theme, which a bare desktop may lack: a square picture
// of `size` pixels, antialiased, outlined in dark grey.
QIcon drawnIcon(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size, size);
    // The transparent fill means only the drawn shapes show.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    draw(p);
    // The painter must finish before the pixmap becomes an icon.
    p.end();
    return QIcon(pixmap);
}

QIcon printerIcon() {
    return drawnIcon(32, [](QPainter& p) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10)); // paper going in
        p.setBrush(QColor(120, 130, 145));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2); // body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 19, 16, 10)); // printed sheet
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (int y : {22, 25})
            p.drawLine(QPointF(11, y), QPointF(21, y));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 200, 90));
        p.drawEllipse(QPointF(25, 15.5), 1.5, 1.5);
    });
}

QIcon envelopeIcon() {
    return drawnIcon(24, [](QPainter& p) {
        p.setBrush(QColor(250, 240, 200));
        p.drawRect(QRectF(2, 5, 20, 14));
        // The flap is a V drawn from the top corners to the middle.
        p.drawPolyline(QPolygonF({QPointF(2, 5), QPointF(12, 13), QPointF(22, 5)}));
    });
}

QToolButton* imageButton(const QIcon& icon, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon);
    // Auto-raise keeps the button flat until the pointer is over it.
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

QToolButton* printButton(const QString& hint, QWidget* parent) {
    QToolButton* b = imageButton(printerIcon(), hint, parent);
    // This matches the 32-pixel drawing, so the picture is not scaled down. Unlike the other two
    // buttons, this one gets no object name.
    b->setIconSize(QSize(32, 32));
    return b;
}

QToolButton* searchButton(const QString& hint, QWidget* parent) {
    // parent must not be null, because its style supplies the icon.
    QToolButton* b =
        imageButton(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView), hint, parent);
    b->setObjectName(hint);
    return b;
}

QToolButton* mailButton(const QString& hint, QWidget* parent) {
    QToolButton* b = imageButton(envelopeIcon(), hint, parent);
    b->setObjectName(hint);
    return b;
}

} // namespace platform
