/*
 * Builds a one-report project that prints an item model as a table, and runs the report engine
 * over it. resolvedColumns fills in missing captions and widths, rowBand lays out one cell per
 * column from left to right, and gridData puts the header, detail, totals and optional group bands
 * on the single grid connection. GridRowSource exposes the model's cells under position-based
 * field names, which are the names the field expressions built here use. Each print entry point
 * builds the project, registers a local GridRowSource on that connection, and then prints or
 * exports; that source lasts only for the call.
 */
#include "GridPrint.h"

#include "ReportEngine.h"

namespace report {

namespace {

const QString kConnection = QStringLiteral("grid");

// Column 3 becomes field "c3". GridRowSource::fieldNames produces the same names, so every
// expression built here reaches its model column by position.
QString field(int column) {
    return QStringLiteral("c%1").arg(column);
}

// The cell takes its column's format and horizontal alignment, is always centred vertically, and
// wraps and grows when its text is longer than the cell.
Element cell(const QRectF& rect, ExprPtr value, const GridColumn& c, bool bold = false, double size = 8) {
    Element e;
    e.rect = rect;
    e.value = std::move(value);
    e.format = c.format;
    e.font = QFont(QStringLiteral("DejaVu Sans"));
    e.font.setPointSizeF(size);
    e.font.setBold(bold);
    e.align = c.align | Qt::AlignVCenter;
    e.canGrow = true;
    e.wordWrap = true;
    return e;
}

// A horizontal rule at height y within its band, running from x 0 to width.
Element rule(double y, double width) {
    Element e;
    e.kind = Element::Kind::Line;
    e.rect = QRectF(QPointF(0, y), QPointF(width, y));
    return e;
}

// An empty column list stands for every model column in order: left aligned, no format and no
// totals. Columns with width 0 or less share the width the fixed columns leave, but each gets at
// least 8 mm. Example: page width 190 with fixed columns of 40 and 30 and two flexible ones gives
// (190 - 70) / 2 = 60 each.
QList<GridColumn> resolvedColumns(const QAbstractItemModel& model, const GridPrint& grid, double pageWidth) {
    QList<GridColumn> cols = grid.columns;
    if (cols.isEmpty()) {
        for (int c = 0; c < model.columnCount(); ++c)
            cols.append(GridColumn{c, {}, 0, Qt::AlignLeft, {}, false});
    }
    double fixed = 0;
    int flexible = 0;
    for (GridColumn& c : cols) {
        if (c.caption.isEmpty())
            c.caption = model.headerData(c.column, Qt::Horizontal).toString();
        fixed += c.widthMm;
        // The comparison is counted as 0 or 1, so this tallies the columns whose width is not set.
        flexible += c.widthMm <= 0;
    }
    const double share = flexible ? std::max(8.0, (pageWidth - fixed) / flexible) : 0;
    for (GridColumn& c : cols)
        c.widthMm = c.widthMm > 0 ? c.widthMm : share;
    return cols;
}

// A column for which value returns null still advances x by its width, so later cells keep their
// places and the column is left blank.
Band rowBand(const QList<GridColumn>& cols, double height,
             const std::function<ExprPtr(const GridColumn&)>& value, bool bold) {
    Band b;
    b.height = height;
    double x = 0;
    for (const GridColumn& c : cols) {
        if (ExprPtr v = value(c))
            b.elements.push_back(cell({x, 0, c.widthMm, height}, v, c, bold));
        x += c.widthMm;
    }
    return b;
}

// sum() covers the band's scope, so the same band sums one group when used as a group footer and
// every row when used as the data footer.
Band totalsBand(const QList<GridColumn>& cols, double width, const QString& caption) {
    Band b = rowBand(
        cols, 5.5,
        [](const GridColumn& c) {
            return c.total ? parseExpression("sum(" + field(c.column) + ")") : nullptr;
        },
        true);
    b.elements.push_back(rule(0.2, width));
    // The caption is added after the sums, in the first column's rectangle, so it shares that
    // space with a sum when the first column is totalled.
    b.elements.push_back(
        cell({0, 0, cols.first().widthMm, 5.5}, literalExpression(caption), cols.first(), true));
    return b;
}

// A default GridColumn supplies only the alignment; the cell gets no format.
Band textBand(const ExprPtr& value, double height, double size, bool bold, double width,
              Qt::Alignment align) {
    Band b;
    b.height = height;
    GridColumn c;
    c.align = align;
    b.elements.push_back(cell({0, 0, width, height}, value, c, bold, size));
    return b;
}

DataBand gridData(const QList<GridColumn>& cols, const GridPrint& grid, double width) {
    DataBand d;
    d.connection = kConnection;
    d.header = rowBand(
        cols, 6, [](const GridColumn& c) { return literalExpression(c.caption); }, true);
    // A repeating header is pushed by the layout and redrawn at the top of every new page while
    // the data band lasts.
    d.header->repeat = true;
    d.header->elements.push_back(rule(6, width));
    d.detail = rowBand(
        cols, 4.8, [](const GridColumn& c) { return fieldExpression(field(c.column)); }, false);
    const bool anyTotal = std::any_of(cols.begin(), cols.end(), [](const GridColumn& c) { return c.total; });
    // The grand total footer exists only when at least one column is totalled; otherwise the band
    // has no footer.
    if (anyTotal)
        d.footer = totalsBand(cols, width, QStringLiteral("Total general"));
    // At most one group level is built, keyed on the group column's text.
    if (grid.groupColumn >= 0) {
        Group g;
        g.key = fieldExpression(field(grid.groupColumn));
        g.header = textBand(fieldExpression(field(grid.groupColumn)), 6, 9, true, width, Qt::AlignLeft);
        g.header->repeat = true;
        if (anyTotal)
            g.footer = totalsBand(cols, width, QStringLiteral("Total"));
        d.groups.push_back(std::move(g));
    }
    return d;
}

} // namespace

int GridRowSource::rowCount() const {
    return m_model.rowCount();
}

QStringList GridRowSource::fieldNames() const {
    QStringList names;
    for (int c = 0; c < m_model.columnCount(); ++c)
        names << field(c);
    return names;
}

QVariant GridRowSource::value(int row, int column) const {
    return m_model.data(m_model.index(row, column));
}

const QString& gridConnection() {
    return kConnection;
}

// The name falls back to "Lista", but the title band still shows grid.title even when it is empty.
// Every band width comes from the printable width between the side margins.
Project gridProject(const QAbstractItemModel& model, const GridPrint& grid) {
    Report r;
    r.name = grid.title.isEmpty() ? QStringLiteral("Lista") : grid.title;
    r.connection = kConnection;
    r.page.landscape = grid.landscape;
    const double width = r.page.pageSize().width() - r.page.margins.left() - r.page.margins.right();
    const QList<GridColumn> cols = resolvedColumns(model, grid, width);
    r.title = textBand(literalExpression(grid.title), 10, 13, true, width, Qt::AlignHCenter);
    r.pageFooter = textBand(parseExpression("'Pagina ' & page() & ' din ' & pages()"), 6, 7, false, width,
                            Qt::AlignRight);
    r.data.push_back(gridData(cols, grid, width));
    Project p;
    p.addReport(std::move(r));
    return p;
}

// The source refers to the model and lives on the stack, so the engine may use it only during this
// call.
int printGrid(const QAbstractItemModel& model, const GridPrint& grid, QPrinter& printer) {
    const GridRowSource source(model);
    ReportEngine engine(gridProject(model, grid));
    engine.setConnection(kConnection, &source);
    return engine.print(printer);
}

int gridToPdf(const QAbstractItemModel& model, const GridPrint& grid, const QString& fileName) {
    const GridRowSource source(model);
    ReportEngine engine(gridProject(model, grid));
    engine.setConnection(kConnection, &source);
    return engine.exportPdf(fileName);
}

bool printGridWithDialog(const QAbstractItemModel& model, const GridPrint& grid, QWidget* parent) {
    const GridRowSource source(model);
    ReportEngine engine(gridProject(model, grid));
    engine.setConnection(kConnection, &source);
    return engine.printWithDialog(parent);
}

} // namespace report
