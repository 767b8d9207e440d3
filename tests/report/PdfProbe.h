#pragma once

#include <QStringList>

// What a produced PDF says, read back with poppler's tools.
namespace pdfprobe {

// The text of every page, laid out as on paper (pdftotext -layout), one entry per page.
QStringList pages(const QString& pdfFile);
// Page count as pdfinfo reports it.
int pageCount(const QString& pdfFile);
// Page size in millimetres, "width x height", rounded.
QString pageSizeMm(const QString& pdfFile);

} // namespace pdfprobe
