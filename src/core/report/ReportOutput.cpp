/*
 * Sends a report run to the installed sink, or to the engine's own preview when none is set; the
 * sink is one function-local static shared by both functions.
 */
#include "ReportOutput.h"

#include "report/ReportEngine.h"

namespace core {

namespace {
ReportSink& sink() {
    static ReportSink s;
    return s;
}
} // namespace

void runReport(const report::ReportEngine& engine, const QString& reportName, QWidget* parent) {
    if (sink())
        sink()(engine, reportName, parent);
    else
        engine.preview(parent, reportName);
}

void setReportSink(ReportSink s) {
    sink() = std::move(s);
}

} // namespace core
