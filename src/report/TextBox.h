#pragma once

#include <QFont>
#include <QTextLayout>

#include <memory>

class QPaintDevice;
class QPainter;

namespace report {

// A text laid out for a box of a given width, in device pixels. A wrapping text breaks at word
// boundaries and, for a word wider than the box, inside the word; a text that does not wrap
// keeps one line per paragraph. Nothing is ever dropped: what does not fit shows in size().
class TextBox {
public:
    TextBox(const QString& text, const QFont& font, const QPaintDevice* device, double width, bool wrap,
            Qt::Alignment align);
    // The widest line and the height of all lines.
    QSizeF size() const { return m_size; }
    bool fits(const QSizeF& box) const;
    void draw(QPainter& p, const QRectF& box) const;

    // The text laid out in a box of fixed size: in the given font when it fits, otherwise smaller;
    // a text that does not wrap wraps too rather than shrink past a readable size. A long value is
    // shrunk, never cut.
    static TextBox fitted(const QString& text, const QFont& font, const QPaintDevice* device,
                          const QSizeF& box, bool wrap, Qt::Alignment align);

private:
    static TextBox shrunk(const QString& text, const QFont& font, const QPaintDevice* device,
                          const QSizeF& box, bool wrap, Qt::Alignment align, double smallestPointSize);

    std::shared_ptr<QTextLayout> m_layout;
    Qt::Alignment m_align;
    QSizeF m_size;
};

} // namespace report
