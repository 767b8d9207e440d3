#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace report {
class ReportEngine;
}

namespace core {

// Where a report run by the local engine goes. The program shows the engine's print preview
// (with its print button); tests install a sink that writes the PDF instead.
using ReportSink =
    std::function<void(const report::ReportEngine& engine, const QString& reportName, QWidget* parent)>;

void runReport(const report::ReportEngine& engine, const QString& reportName, QWidget* parent);
// Replaces the output; an empty function restores the print preview.
void setReportSink(ReportSink sink);

} // namespace core
