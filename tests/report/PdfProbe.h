#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

// What a produced PDF says, read back with poppler's tools, and what a scanner reads on its pages.
namespace pdfprobe {

// The text of every page, laid out as on paper (pdftotext -layout), one entry per page.
QStringList pages(const QString& pdfFile);
// Page count as pdfinfo reports it.
int pageCount(const QString& pdfFile);
// Page size in millimetres, "width x height", rounded.
QString pageSizeMm(const QString& pdfFile);

// A word as poppler finds it on a page, with its box in millimetres from the top left corner.
struct Word {
    int page = 0; // from 1
    QString text;
    QRectF mm;
};
QList<Word> words(const QString& pdfFile);
// Words that run into one another on the same page (by more than 0.2 mm both ways), described
// as "'a' p.1 at x,y..x,y mm overlaps 'b' ...": a text cut at a cell's edge runs into the next.
QStringList overlaps(const QList<Word>& words);
QString describe(const Word& word);
// The pages rasterised as a printer would (pdftoppm, grey), at the given resolution.
QList<QImage> rasterise(const QString& pdfFile, int dpi);

// The EAN-13 and Code 128 symbols a decoder finds on a page, as "format:text", top to bottom.
QStringList barcodes(const QImage& page);

} // namespace pdfprobe
