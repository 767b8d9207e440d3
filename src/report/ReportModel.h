#pragma once

#include "Expression.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <optional>

namespace report {

// The in-memory form of a report. All lengths are millimetres, positions relative to the band.

enum class BarcodeType { Auto, Ean13, Code128 };

struct Element {
    enum class Kind { Text, Line, Box, Image, Barcode };
    Kind kind = Kind::Text;
    QRectF rect;   // a line runs from rect.topLeft() to rect.bottomRight()
    ExprPtr value; // text and barcode content
    QString format;
    QFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    bool canGrow = false;
    bool border = false; // a frame around a text
    double penWidth = 0.2;
    QColor color = Qt::black;
    QColor fill; // invalid: no fill
    QImage image;
    BarcodeType barcode = BarcodeType::Auto;
    bool barcodeText = true;
};

struct Band {
    double height = 0;
    bool keepTogether = false; // data or group header: the whole band or group; detail: the row with its
                               // sub-details
    bool newPageBefore = false;
    bool repeat = false;   // data and group headers: again at the top of every page they run over
    bool firstPage = true; // page header: also on the first page
    ExprPtr visibleWhen;
    std::vector<Element> elements;
};

struct Group {
    ExprPtr key;
    std::optional<Band> header, footer;
};

struct DataBand {
    QString connection;
    QStringList masterFields, detailFields; // sub-detail rows whose fields equal the master row's
    ExprPtr filter;                         // only the rows for which it holds are printed
    std::optional<Band> header, detail, footer;
    std::vector<Group> groups;      // outermost first
    std::vector<DataBand> children; // sub-details, printed after each detail row
};

struct PageSetup {
    QSizeF size{210, 297}; // portrait width x height
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};
    QSizeF pageSize() const { return landscape ? size.transposed() : size; }
};

struct Report {
    QString name;
    QString connection; // unqualified fields of title, page and summary bands
    PageSetup page;
    std::optional<Band> title, pageHeader, pageFooter, summary;
    std::vector<DataBand> data; // printed one after the other
};

} // namespace report
