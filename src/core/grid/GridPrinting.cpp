/*
 * Prints a DataGrid as a report. gridPrintLayout takes the visible, non-secret columns with their
 * captions, formats, sum totals and screen widths scaled onto the page. GridPrintRows serves the
 * dataset's rows as a flat table, stably sorted by the first grouping column. printGrid joins both
 * into a report project, sets the platform's decimal and group separators, and shows the report; a
 * ReportError becomes an error message.
 */
#include "GridPrinting.h"

#include "core/report/LocalReport.h"
#include "platform/data/Dataset.h"
#include "platform/data/Decimal.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DisplayFormat.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace core {

namespace {

// Screen pixels to millimetres at the usual 96 dpi.
constexpr double kMmPerPixel = 25.4 / 96.0;

bool isNumeric(platform::FieldKind kind) {
    using K = platform::FieldKind;
    return kind == K::Integer || kind == K::BigInt || kind == K::Numeric || kind == K::Float;
}

// The width left between the margins of a default PageSetup in the given orientation, in the same
// millimetres that the pixel widths are converted to.
double printableWidth(bool landscape) {
    report::PageSetup page;
    page.landscape = landscape;
    return page.pageSize().width() - page.margins.left() - page.margins.right();
}

} // namespace

GridPrintRows::GridPrintRows(platform::Dataset* dataset, const QString& groupColumn) : m_ds(dataset) {
    // With a null or closed dataset no rows are loaded, so the model stays empty of rows.
    if (!dataset || !dataset->isOpen())
        return;
    dataset->fetchAll();
    // m_rows maps each shown row to a dataset row and starts as the identity; three loaded rows
    // give {0,1,2}.
    m_rows.resize(dataset->loadedCount());
    std::iota(m_rows.begin(), m_rows.end(), 0);
    // A group column that is not found (index below 0) keeps the loaded order.
    const int group = groupColumn.isEmpty() ? -1 : dataset->fieldIndex(groupColumn);
    if (group < 0)
        return;
    const auto key = [&](int row) { return dataset->fieldValue(row, group); };
    // The stable sort keeps rows with equal or unordered keys in their loaded order. For example,
    // keys B, A, B on rows 0, 1, 2 give {1,0,2}.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) {
        return QVariant::compare(key(a), key(b)) == QPartialOrdering::Less;
    });
}

int GridPrintRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_ds ? 0 : int(m_rows.size());
}

int GridPrintRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_ds ? 0 : int(m_ds->fields().size());
}

QVariant GridPrintRows::data(const QModelIndex& index, int role) const {
    if (!m_ds || role != Qt::DisplayRole || !index.isValid())
        return {};
    const QVariant v = m_ds->fieldValue(m_rows[index.row()], index.column());
    if (v.metaType() == QMetaType::fromType<platform::Decimal>())
        return v.value<platform::Decimal>().toDouble();
    return v;
}

report::GridPrint gridPrintLayout(const platform::DataGrid& grid, const QString& title) {
    report::GridPrint print;
    print.title = title;
    const platform::Dataset* ds = grid.dataset();
    if (!ds)
        return print;
    // Sum summaries are matched by lower-cased column name, so case differences between summary
    // and field names do not matter.
    QStringList summed;
    for (const platform::Summary& s : grid.summaries())
        if (s.kind == platform::Summary::Sum)
            summed << s.column.toLower();
    const QHeaderView* header = grid.view()->horizontalHeader();
    double pixels = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        if (c < 0 || c >= int(ds->fields().size()) || header->isSectionHidden(c))
            continue;
        const platform::Field& f = ds->fields()[c];
        if (f.secret)
            continue; // passwords are never printed
        report::GridColumn column;
        column.column = c;
        column.caption = grid.model()->caption(c);
        // The width is still in screen pixels here; the scale below turns it into millimetres.
        column.widthMm = header->sectionSize(c);
        column.align = isNumeric(f.kind) ? Qt::AlignRight : Qt::AlignLeft;
        column.format = f.displayFormat;
        column.total = summed.contains(f.name.toLower());
        pixels += column.widthMm;
        print.columns << column;
    }
    // Relative widths from the screen, scaled onto the page; landscape when the grid is wide.
    print.landscape = pixels * kMmPerPixel > printableWidth(false);
    // Each column gets its share of the chosen printable width, so the columns fill it exactly;
    // with no columns the scale is 0.
    const double scale = pixels > 0 ? printableWidth(print.landscape) / pixels : 0;
    for (report::GridColumn& c : print.columns)
        c.widthMm *= scale;
    const QStringList groups = grid.groupBy();
    // Only the first grouping column groups the print, the same one GridPrintRows sorts by.
    if (!groups.isEmpty())
        print.groupColumn = ds->fieldIndex(groups.first());
    return print;
}

void printGrid(const platform::DataGrid& grid, const QString& title) {
    if (!grid.dataset() || !grid.dataset()->isOpen())
        return;
    const report::GridPrint layout = gridPrintLayout(grid, title);
    const QStringList groups = grid.groupBy();
    GridPrintRows rows(grid.dataset(), groups.isEmpty() ? QString() : groups.first());
    try {
        // A grid prints its numbers as the screen shows them.
        report::Project project = report::gridProject(rows, layout);
        report::FormatSettings numbers = project.formatSettings();
        numbers.decimalSeparator = platform::decimalSeparator();
        numbers.thousandSeparator = platform::groupSeparator();
        project.setFormatSettings(numbers);
        report::ReportEngine engine(std::move(project));
        const report::GridRowSource source(rows);
        engine.setConnection(report::gridConnection(), &source);
        showReport(engine, engine.project().reportNames().value(0));
    } catch (const report::ReportError& e) {
        platform::ui().error(e.message());
    }
}

} // namespace core
