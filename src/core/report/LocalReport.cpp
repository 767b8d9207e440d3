/*
 * Finds report project files and feeds datasets to the local report engine, then sends a finished
 * report either to a modal print preview or to an output installed by setReportOutput. The output
 * lives in a function-local static shared by setReportOutput and showReport, so installing one
 * redirects every later report until it is cleared.
 */
#include "LocalReport.h"

#include "platform/data/Dataset.h"
#include "platform/data/Decimal.h"
#include "platform/ui/UiServices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace core {

QString reportProjectFile(const QString& baseName) {
    // The configured folder wins without checking that the file exists there.
    const QString configured = qEnvironmentVariable("RUVAZUR_REPORTS_DIR");
    if (!configured.isEmpty())
        return QDir(configured).filePath(baseName);
    const QString beside = QDir::current().filePath("rpt_zelto/" + baseName);
    if (QFileInfo::exists(beside))
        return beside;
    const QString sources = QDir::current().filePath("reports/rpt_zelto/" + baseName);
    // When neither candidate exists, the path under the working folder is returned, so later
    // errors name the first place searched.
    return QFileInfo::exists(sources) ? sources : beside;
}

DatasetRowSource::DatasetRowSource(platform::Dataset* dataset) : m_ds(dataset) {
    if (!dataset || !dataset->isOpen())
        return;
    // Fetching all rows here makes loadedCount the full row count; a missing or closed dataset
    // leaves the source with no fields and, through rowCount, no rows.
    dataset->fetchAll();
    for (const platform::Field& f : dataset->fields())
        m_fields << f.name;
}

int DatasetRowSource::rowCount() const {
    // QPointer becomes null if the dataset is deleted, so a vanished dataset reads as zero rows
    // instead of a dangling pointer.
    return m_ds && m_ds->isOpen() ? m_ds->loadedCount() : 0;
}

QStringList DatasetRowSource::fieldNames() const {
    return m_fields;
}

QVariant DatasetRowSource::value(int row, int column) const {
    if (!m_ds)
        return {};
    const QVariant v = m_ds->fieldValue(row, column);
    if (v.metaType() == QMetaType::fromType<platform::Decimal>())
        return v.isNull() ? QVariant() : QVariant(v.value<platform::Decimal>().toDouble());
    return v;
}

namespace {

ReportOutput& output() {
    static ReportOutput o;
    return o;
}

void preview(const report::ReportEngine& engine, const QString& reportName) {
    engine.check(reportName); // a broken project stops here, before the preview opens
    const report::PageSetup& page = engine.project().report(reportName).page;
    QPrinter printer(QPrinter::HighResolution);
    // The page takes the report's own size in millimetres and its orientation, with zero margins,
    // leaving margins to the report layout.
    printer.setPageLayout(QPageLayout(QPageSize(page.size, QPageSize::Millimeter),
                                      page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName("QPrintPreviewDialog");
    dialog.resize(900, 1000);
    // The lambda holds engine and reportName by reference, which holds because the dialog runs
    // modally and is destroyed before preview returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* target) { engine.print(*target, reportName); });
    platform::ui().execModal(&dialog);
}

} // namespace

void setReportOutput(ReportOutput o) {
    output() = std::move(o);
}

void showReport(const report::ReportEngine& engine, const QString& reportName) {
    // An empty std::function tests false, which is how an empty output restores the preview.
    if (output())
        output()(engine, reportName);
    else
        preview(engine, reportName);
}

} // namespace core
