#pragma once

#include "report/ReportEngine.h"
#include "report/RowSource.h"

#include <QPointer>

#include <functional>

namespace platform {
class Dataset;
}

namespace core {

// The file of a report project of the local engine, given its base name
// ("Rv_List_com_int_service.rav"): in the folder named by RUVAZUR_REPORTS_DIR when set,
// otherwise "rpt_zelto" under the working folder, or "reports/rpt_zelto" where the sources
// keep them.
QString reportProjectFile(const QString& baseName);

// The rows of a dataset as a report connection: the rows the dataset shows (its filters
// apply), with its column names; exact decimals go to the report as numbers. Everything is
// fetched when the source is made. The dataset must outlive the report run.
class DatasetRowSource : public report::RowSource {
public:
    explicit DatasetRowSource(platform::Dataset* dataset);
    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(int row, int column) const override;
    using RowSource::value;

private:
    QPointer<platform::Dataset> m_ds;
    QStringList m_fields;
};

// Where a report of the local engine goes: the program shows it in a modal print preview
// (through the UI services); tests install an output that keeps the PDF instead.
using ReportOutput = std::function<void(const report::ReportEngine& engine, const QString& reportName)>;
void setReportOutput(ReportOutput output); // an empty output restores the print preview
void showReport(const report::ReportEngine& engine, const QString& reportName = {});

} // namespace core
