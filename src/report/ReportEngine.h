#pragma once

#include "Project.h"
#include "RowSource.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <memory>

class QPrinter;
class QWidget;

namespace report {

// Runs the reports of one project over the data connections the caller sets.
//
//   report::ReportEngine engine(report::Project::load("rpt_zelto/Rv_Deviz_Auto.rav"));
//   engine.setConnection("RvDSCMat", materialsModel);
//   engine.exportPdf(fileName);            // the default report
//   engine.preview(parentWindow, "Report1");
//
// Every run first ties the report's fields to the connections, so a connection or field that is
// missing stops the run with a ReportError before anything is printed. An empty report name means
// the project's default report. Row sources are not owned and must outlive the run.
class ReportEngine {
public:
    explicit ReportEngine(Project project);

    const Project& project() const { return m_project; }
    void setConnection(const QString& name, const RowSource* source);
    // Keeps an adapter over the model; the model itself is not owned.
    void setConnection(const QString& name, const QAbstractItemModel* model);
    void clearConnections();

    // Ties the report to the connections as every run does first: throws the ReportError naming
    // a missing connection or field, so a caller can stop before opening a preview.
    void check(const QString& reportName = {}) const { prepare(reportName); }

    // Each returns the number of pages produced.
    int exportPdf(const QString& fileName, const QString& reportName = {}, int dpi = 300) const;
    int print(QPrinter& printer, const QString& reportName = {}) const;
    int render(QPagedPaintDevice& device, const QString& reportName = {}) const;
    QList<QImage> renderImages(const QString& reportName = {}, int dpi = 150) const;
    // The pages a run would produce, laid out as at the given resolution but not painted: a
    // caller fitting its rows to a page size asks this first.
    int pageCount(const QString& reportName = {}, int dpi = 300) const;

    // Show the print dialog and print; false when the user cancels.
    bool printWithDialog(QWidget* parent, const QString& reportName = {}) const;
    // A modal print preview with its own print button.
    void preview(QWidget* parent, const QString& reportName = {}) const;

private:
    const Report& prepare(const QString& reportName) const;

    Project m_project;
    ConnectionMap m_connections;
    std::vector<std::shared_ptr<RowSource>> m_adapters;
};

} // namespace report
