#include "Barcode.h"

#include <QFontMetricsF>
#include <memory>
#include <zint.h>

namespace report {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

constexpr double kQuietModules = 10;

Symbol encode(const QByteArray& data, int symbology) {
    Symbol s(ZBarcode_Create());
    s->symbology = symbology;
    s->show_hrt = 0;
    s->input_mode = UNICODE_MODE;
    if (ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                          int(data.size()), 0) >= ZINT_ERROR)
        return nullptr;
    return s;
}

QRectF barBounds(const zint_vector& v) {
    QRectF bounds;
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        bounds |= QRectF(r->x, r->y, r->width, r->height);
    return bounds;
}

void paintBars(QPainter& p, const zint_vector& v, const QRectF& area) {
    const QRectF bounds = barBounds(v);
    if (bounds.isEmpty())
        return;
    const double module = area.width() / (bounds.width() + 2 * kQuietModules);
    const double sy = area.height() / bounds.height();
    const double left = area.left() + kQuietModules * module - bounds.left() * module;
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
        p.fillRect(QRectF(left + r->x * module, area.top() + (r->y - bounds.top()) * sy, r->width * module,
                          r->height * sy),
                   Qt::black);
    }
}

} // namespace

bool isValidEan13(const QString& value) {
    if (value.size() != 12 && value.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < value.size(); ++i) {
        if (!value[i].isDigit() || value[i].unicode() > '9')
            return false;
        if (i < 12)
            sum += value[i].digitValue() * (i % 2 ? 3 : 1);
    }
    return value.size() == 12 || value[12].digitValue() == (10 - sum % 10) % 10;
}

void paintBarcode(QPainter& p, const QRectF& rect, const QString& value, BarcodeType type, bool withText,
                  const QFont& font) {
    const QString data = value.trimmed();
    if (data.isEmpty())
        return;
    const bool ean = type != BarcodeType::Code128 && isValidEan13(data);
    Symbol s = encode(data.toUtf8(), ean ? BARCODE_EANX : BARCODE_CODE128);
    p.save();
    p.setFont(font);
    const double textHeight = withText || !s ? QFontMetricsF(font, p.device()).height() : 0;
    const QString caption = s ? QString::fromUtf8(reinterpret_cast<const char*>(s->text)) : data;
    if (s && s->vector)
        paintBars(p, *s->vector, rect.adjusted(0, 0, 0, -textHeight));
    if (textHeight > 0)
        p.drawText(QRectF(rect.left(), rect.bottom() - textHeight, rect.width(), textHeight), Qt::AlignCenter,
                   caption.isEmpty() ? data : caption);
    p.restore();
}

} // namespace report
