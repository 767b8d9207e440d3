/*
 * Paints one report band's elements onto a paint device. Positions are kept in millimetres and
 * converted to device pixels with one scale taken from the horizontal logical DPI. bandHeight
 * works out a band's height for a row, growing with the tallest overflowing text element that may
 * grow. paint takes a height in millimetres such as that one, stretches or shifts the elements
 * touching the band's bottom edge, and hands each to paintElement in pixels. Text comes from
 * evaluating the element's expression and formatting it with the shared settings.
 */
#include "Barcode.h"
#include "DisplayFormat.h"
#include "Layout.h"
#include "TextBox.h"

namespace report {

namespace {
// Texts keep half a millimetre clear of their box's sides.
constexpr double kTextPadMm = 0.5;
} // namespace

BandRenderer::BandRenderer(const FormatSettings& settings, const QPaintDevice* device)
    : m_settings(settings), m_device(device), m_scale(device->logicalDpiX() / 25.4) {}

QRectF BandRenderer::px(const QRectF& mm) const {
    return {mm.x() * m_scale, mm.y() * m_scale, mm.width() * m_scale, mm.height() * m_scale};
}

QString BandRenderer::text(const Element& e, const RowContext& ctx, const PageInfo& page) const {
    return formatValue(evaluate(*e.value, ctx, page, m_settings), e.format, m_settings);
}

double BandRenderer::textHeight(const Element& e, const QString& text) const {
    const double width = (e.rect.width() - 2 * kTextPadMm) * m_scale;
    // Measured at the width paintText draws in (the box less both pads), converted back to
    // millimetres, plus 0.4 mm of slack.
    return TextBox(text, e.font, m_device, width, e.wordWrap, e.align).size().height() / m_scale + 0.4;
}

bool BandRenderer::isVisible(const Band& band, const RowContext& ctx) const {
    // A band with no condition is always shown. The condition is evaluated with an empty page
    // info.
    return !band.visibleWhen || evaluate(*band.visibleWhen, ctx, {}, m_settings).toBool();
}

double BandRenderer::bandHeight(const Band& band, const RowContext& ctx) const {
    // Only growth counts, never shrinkage. A 10 mm band whose 5 mm text needs 8.4 mm becomes 13.4
    // mm; a second element needing 7 mm adds nothing.
    double growth = 0;
    for (const Element& e : band.elements) {
        if (e.kind == Element::Kind::Text && e.canGrow)
            growth = std::max(growth, textHeight(e, text(e, ctx, {})) - e.rect.height());
    }
    return band.height + growth;
}

void BandRenderer::paintText(QPainter& p, const Element& e, const QRectF& r, const QString& text) const {
    if (e.fill.isValid())
        p.fillRect(r, e.fill);
    if (e.border) {
        p.setPen(QPen(e.color, e.penWidth * m_scale));
        p.drawRect(r);
    }
    if (text.isEmpty())
        return;
    // A value is never cut at the box's edge: it wraps when the element wraps, and what still
    // does not fit is drawn smaller.
    const double pad = kTextPadMm * m_scale;
    const QRectF inner = r.adjusted(pad, 0, -pad, 0);
    p.setPen(e.color);
    TextBox::fitted(text, e.font, m_device, inner.size(), e.wordWrap, e.align).draw(p, inner);
}

void BandRenderer::paintElement(QPainter& p, const Element& e, QRectF r, const RowContext& ctx,
                                const PageInfo& page) const {
    switch (e.kind) {
    case Element::Kind::Text:
        paintText(p, e, r, text(e, ctx, page));
        break;
    case Element::Kind::Line:
        // Flat caps stop the stroke from running past the end points by half the pen width.
        p.setPen(QPen(e.color, e.penWidth * m_scale, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case Element::Kind::Box:
        if (e.fill.isValid())
            p.fillRect(r, e.fill);
        if (e.penWidth > 0) {
            p.setPen(QPen(e.color, e.penWidth * m_scale));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
        break;
    case Element::Kind::Image: {
        // The image keeps its aspect ratio and sits at the box's top-left corner, leaving any
        // spare width or height empty.
        const QSizeF fit = QSizeF(e.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(r.topLeft(), fit), e.image);
        break;
    }
    case Element::Kind::Barcode:
        paintBarcode(p, r, evaluate(*e.value, ctx, page, m_settings).toString(), e.barcode, e.barcodeText,
                     e.font);
        break;
    }
}

void BandRenderer::paint(QPainter& p, const Band& band, const RowContext& ctx, QPointF originMm,
                         double heightMm, const PageInfo& page) const {
    const double growth = heightMm - band.height;
    for (const Element& e : band.elements) {
        QRectF mm = e.rect.translated(originMm);
        // Cells reaching the band's bottom edge stretch with it, so table rows stay closed;
        // a rule along that edge moves down instead.
        if (growth > 0 && e.rect.bottom() >= band.height - 0.01) {
            if (e.kind == Element::Kind::Line && e.rect.height() == 0)
                mm.translate(0, growth);
            else
                mm.setHeight(mm.height() + growth);
        }
        paintElement(p, e, px(mm), ctx, page);
    }
}

} // namespace report
