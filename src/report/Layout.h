#pragma once

#include "ReportModel.h"

#include <QPainter>

namespace report {

// Measures and paints bands on one paint device; lengths in mm are turned into device pixels here.
class BandRenderer {
public:
    BandRenderer(const FormatSettings& settings, const QPaintDevice* device);
    double bandHeight(const Band& band, const RowContext& ctx) const;
    bool isVisible(const Band& band, const RowContext& ctx) const;
    void paint(QPainter& p, const Band& band, const RowContext& ctx, QPointF originMm, double heightMm,
               const PageInfo& page) const;
    double pxPerMm() const { return m_scale; }

private:
    QString text(const Element& e, const RowContext& ctx, const PageInfo& page) const;
    double textHeight(const Element& e, const QString& text) const;
    QRectF px(const QRectF& mm) const;
    void paintText(QPainter& p, const Element& e, const QRectF& r, const QString& text) const;
    void paintElement(QPainter& p, const Element& e, QRectF r, const RowContext& ctx,
                      const PageInfo& page) const;

    const FormatSettings& m_settings;
    const QPaintDevice* m_device;
    double m_scale;
};

struct PlacedBand {
    const Band* band = nullptr;
    RowContext ctx;
    double y = 0;
    double height = 0;
};

struct LaidOutPage {
    std::vector<PlacedBand> bands;
};

struct Document {
    std::vector<LaidOutPage> pages;
};

// Ties every expression of the report to the connections; throws ReportError naming what is missing.
void bindReport(const Report& report, const ConnectionMap& connections);
Document layoutReport(const Report& report, const ConnectionMap& connections, const BandRenderer& renderer);
void paintPage(QPainter& p, const Report& report, const Document& doc, int pageIndex,
               const BandRenderer& renderer);

} // namespace report
