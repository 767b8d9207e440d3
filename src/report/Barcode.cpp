#include "Barcode.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace report {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Module limits per symbology. EAN-13 (GS1): 0.33 mm at 100 %, allowed from 80 % to 200 %;
// narrower bars are not read reliably at the resolutions label printers use. Code 128 has no
// such size: it takes the width it is given, up to 1 mm.
struct ModuleRange {
    double minMm, maxMm;
};
constexpr ModuleRange kEanModule{0.264, 0.66};
constexpr ModuleRange kCode128Module{0, 1.0};
// EAN-13 with its quiet zones: 11 + 95 + 7 modules.
constexpr double kEanModules = 113;

Symbol encode(const QByteArray& data, int symbology) {
    Symbol s(ZBarcode_Create());
    s->symbology = symbology;
    s->show_hrt = 0;
    s->input_mode = UNICODE_MODE;
    s->scale = 0.5f; // vector units of one module
    s->output_options |= BARCODE_QUIET_ZONES;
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

// The module in device pixels: the area's width shared by the symbol and its quiet zones (the
// vector's width), kept within the symbology's range; an area too narrow still gets the
// smallest readable module, centred on it.
double moduleWidth(const zint_vector& v, const QRectF& area, const ModuleRange& range, double pxPerMm) {
    return std::clamp(area.width() / v.width, range.minMm * pxPerMm, range.maxMm * pxPerMm);
}

// On a coarse raster (a preview image) a module a fraction of a pixel wide blurs into grey bars
// of uneven width: there every module takes whole pixels, the nearest count that keeps the
// symbol in its area, never fewer than the smallest module.
double snappedToPixels(double module, double symbolModules, const QRectF& area, const QPaintDevice* device,
                       const ModuleRange& range, double pxPerMm) {
    constexpr double kCoarsePx = 8;
    const int type = device->devType();
    if (module >= kCoarsePx ||
        (type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget))
        return module;
    double snapped = std::round(module);
    if (snapped * symbolModules > area.width() + 0.5)
        snapped = std::floor(module);
    return std::max({snapped, 1.0, std::ceil(range.minMm * pxPerMm - 1e-9)});
}

void paintBars(QPainter& p, const zint_vector& v, const QRectF& area, const ModuleRange& range) {
    const QRectF bounds = barBounds(v);
    if (bounds.isEmpty() || v.width <= 0)
        return;
    const double pxPerMm = p.device()->logicalDpiX() / 25.4;
    const double module =
        snappedToPixels(moduleWidth(v, area, range, pxPerMm), v.width, area, p.device(), range, pxPerMm);
    const double sy = area.height() / bounds.height();
    double left = area.left() + (area.width() - v.width * module) / 2;
    if (module == std::round(module))
        left = std::round(left);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
        p.fillRect(QRectF(left + r->x * module, area.top() + (r->y - bounds.top()) * sy, r->width * module,
                          r->height * sy),
                   Qt::black);
    }
}

} // namespace

double minimumEan13WidthMm() {
    return kEanModules * kEanModule.minMm;
}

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
        paintBars(p, *s->vector, rect.adjusted(0, 0, 0, -textHeight), ean ? kEanModule : kCode128Module);
    if (textHeight > 0)
        p.drawText(QRectF(rect.left(), rect.bottom() - textHeight, rect.width(), textHeight), Qt::AlignCenter,
                   caption.isEmpty() ? data : caption);
    p.restore();
}

} // namespace report
