/*
 * Lays out a text once with QTextLayout for a given width, measures it as its widest line and the
 * height of all lines, and draws it in a box with the vertical alignment applied by hand. fits()
 * compares that measured size with a box, and shrunk() rebuilds the layout at smaller point sizes
 * until it fits or reaches a floor. fitted() first keeps a non-wrapping text on one line down to
 * 60% of the font's size, then wraps and shrinks down to half a point. Copies of a TextBox share
 * one layout through the shared_ptr.
 */
#include "TextBox.h"

#include <QPainter>

#include <algorithm>

namespace report {

namespace {

// Half a pixel of slack, so fractional line heights and widths that round up do not count as
// overflow: a 100.4 x 20 text fits a 100 x 20 box.
constexpr double kTolerancePx = 0.5;
constexpr double kSmallestPointSize = 0.5;
// Floor for a one-line text, relative to its own font: a 10 pt font stays on one line down to 6
// pt.
constexpr double kSmallestLineScale = 0.6;

// CRLF is replaced first so it gives one break and not two, then any lone CR; every newline
// becomes QChar::LineSeparator, which QTextLayout breaks a line at.
QString paragraphs(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

} // namespace

// QTextLayout takes a non-const paint device, whose metrics size the font in device pixels.
TextBox::TextBox(const QString& text, const QFont& font, const QPaintDevice* device, double width, bool wrap,
                 Qt::Alignment align)
    : m_layout(std::make_shared<QTextLayout>(paragraphs(text), font, const_cast<QPaintDevice*>(device))),
      m_align(align) {
    // Only the horizontal alignment goes to the layout; the vertical alignment is applied in
    // draw().
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    // The anywhere mode breaks inside a word only when that word alone is wider than the line;
    // without wrapping, lines end only at the separators from paragraphs().
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    m_layout->setTextOption(option);
    m_layout->beginLayout();
    double height = 0, widest = 0;
    // Each line is stacked directly below the previous one, and a negative width is clamped to
    // zero.
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(std::max(0.0, width));
        line.setPosition({0, height});
        height += line.height();
        // The natural width is that of the text itself, so a line that does not wrap can come out
        // wider than `width`, and that excess shows in size().
        widest = std::max(widest, line.naturalTextWidth());
    }
    m_layout->endLayout();
    m_size = {widest, height};
}

bool TextBox::fits(const QSizeF& box) const {
    return m_size.width() <= box.width() + kTolerancePx && m_size.height() <= box.height() + kTolerancePx;
}

// The offset is worked out against the measured height: text 30 px high in a 20 px box with
// AlignVCenter starts 5 px above the box.
void TextBox::draw(QPainter& p, const QRectF& box) const {
    double top = box.top();
    if (m_align & Qt::AlignBottom)
        top = box.bottom() - m_size.height();
    else if (m_align & Qt::AlignVCenter)
        top += (box.height() - m_size.height()) / 2;
    // The horizontal alignment already sits inside each line's width, so the layout is drawn from
    // the box's left edge.
    m_layout->draw(&p, {box.left(), top});
}

TextBox TextBox::shrunk(const QString& text, const QFont& font, const QPaintDevice* device, const QSizeF& box,
                        bool wrap, Qt::Alignment align, double smallestPointSize) {
    TextBox laid(text, font, device, box.width(), wrap, align);
    QFont smaller = font;
    // The loop stops once the text fits, once the font is at the floor, or on an empty measured
    // size, which would make the ratio divide by zero.
    while (!laid.fits(box) && smaller.pointSizeF() > smallestPointSize && !laid.m_size.isEmpty()) {
        // Shrink by the overflow; by a little at least, since wrapped lines reflow at each size.
        const double ratio = std::min(box.width() / laid.m_size.width(), box.height() / laid.m_size.height());
        smaller.setPointSizeF(
            std::max(smallestPointSize, smaller.pointSizeF() * std::clamp(ratio, 0.5, 0.95)));
        laid = TextBox(text, smaller, device, box.width(), wrap, align);
    }
    return laid;
}

TextBox TextBox::fitted(const QString& text, const QFont& font, const QPaintDevice* device, const QSizeF& box,
                        bool wrap, Qt::Alignment align) {
    // One line stays one line down to a readable size; past that it wraps as well.
    if (!wrap) {
        TextBox line = shrunk(text, font, device, box, false, align, font.pointSizeF() * kSmallestLineScale);
        if (line.fits(box))
            return line;
    }
    // Wrapping starts again from the caller's font, not from the one-line attempt's smaller font,
    // so a wrapped text keeps the largest size that fits.
    return shrunk(text, font, device, box, true, align, kSmallestPointSize);
}

} // namespace report
