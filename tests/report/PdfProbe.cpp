/*
 * Reads a produced PDF back through the poppler command-line tools and decodes linear barcodes
 * from its rasterised pages. Each public function takes the file path and starts its own child
 * process through run, so no state is shared between calls. pdfinfo gives the page count and size,
 * pdftotext gives the page text and the word boxes, and pdftoppm renders the grey page images that
 * barcodes scans with ZXing. Lengths reported in points are converted to millimetres at 25.4 / 72.
 * The words list feeds overlaps, and describe formats each word for test messages.
 */
#define ZX_USE_UTF8
#include "PdfProbe.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>

#include <ZXing/ReadBarcode.h>

namespace pdfprobe {

namespace {

// Waits up to 60 s and returns only standard output decoded as UTF-8. The exit status and standard
// error are not read, so a tool that cannot start or prints nothing yields an empty string.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString info(const QString& pdfFile, const QString& key) {
    // The key goes into the pattern as it is, and the multiline anchors match it at the start of
    // any line of the pdfinfo report. When nothing matches, captured(1) is empty, so pageCount
    // becomes 0.
    const QRegularExpression re("^" + key + ":\\s*(.*)$", QRegularExpression::MultilineOption);
    return re.match(run("pdfinfo", {pdfFile})).captured(1).trimmed();
}

} // namespace

QStringList pages(const QString& pdfFile) {
    // pdftotext puts a form feed after each page, so the split leaves an empty piece after the
    // last page, which the next step drops.
    QStringList list = run("pdftotext", {"-layout", "-enc", "UTF-8", pdfFile, "-"}).split(QChar(u'\f'));
    if (!list.isEmpty() && list.last().trimmed().isEmpty())
        list.removeLast();
    return list;
}

int pageCount(const QString& pdfFile) {
    return info(pdfFile, "Pages").toInt();
}

QString pageSizeMm(const QString& pdfFile) {
    // Takes the two numbers in front of "pts". Without a match both captures are empty and convert
    // to 0, giving "0 x 0".
    const QRegularExpression re("([\\d.]+) x ([\\d.]+) pts");
    const QRegularExpressionMatch m = re.match(info(pdfFile, "Page size"));
    const auto mm = [](const QString& pts) {
        // Points to whole millimetres, e.g. 595.276 pt / 72 * 25.4 = 210.0 gives "210", and 841.89
        // pt gives "297".
        return QString::number(std::lround(pts.toDouble() / 72 * 25.4));
    };
    return mm(m.captured(1)) + " x " + mm(m.captured(2));
}

QList<Word> words(const QString& pdfFile) {
    constexpr double kMmPerPt = 25.4 / 72;
    QList<Word> list;
    // The -bbox output is XHTML with a page element per page and a word element per word, whose
    // xMin, yMin, xMax and yMax attributes are in points from the top left corner.
    QXmlStreamReader xml(run("pdftotext", {"-bbox", "-enc", "UTF-8", pdfFile, "-"}));
    // Incremented at each page start element, so words on the first page get page 1.
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            const auto at = [&](const char* name) {
                return xml.attributes().value(name).toDouble() * kMmPerPt;
            };
            // The box has to be read first, because readElementText moves the reader to the end
            // element, where the word's attributes are no longer available.
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            list.push_back({page, xml.readElementText(), box});
        }
    }
    return list;
}

QString describe(const Word& w) {
    return QString("'%1' p.%2 at %3,%4..%5,%6 mm")
        .arg(w.text)
        .arg(w.page)
        .arg(w.mm.left(), 0, 'f', 1)
        .arg(w.mm.top(), 0, 'f', 1)
        .arg(w.mm.right(), 0, 'f', 1)
        .arg(w.mm.bottom(), 0, 'f', 1);
}

// Compares every pair once, in O(n²). A pair counts only when both boxes are on the same page and
// the shared rectangle exceeds 0.2 mm in both width and height. For example, an overlap of 0.5 mm
// across but 0.1 mm down is not reported, so boxes that merely touch are not flagged.
QStringList overlaps(const QList<Word>& words) {
    QStringList found;
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const QRectF both = words[i].mm.intersected(words[j].mm);
            if (words[i].page == words[j].page && both.width() > 0.2 && both.height() > 0.2)
                found << describe(words[i]) + " overlaps " + describe(words[j]);
        }
    }
    return found;
}

QList<QImage> rasterise(const QString& pdfFile, int dpi) {
    // The temporary directory and the PNG files in it are removed when dir goes out of scope, so
    // the images have to be loaded before returning.
    QTemporaryDir dir;
    run("pdftoppm", {"-gray", "-r", QString::number(dpi), "-png", pdfFile, dir.filePath("p")});
    QList<QImage> images;
    // Sorting by name returns the files in the order in which pdftoppm numbers the pages under the
    // "p" prefix.
    const QStringList files = QDir(dir.path()).entryList({"p*.png"}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        images << QImage(dir.filePath(f));
    return images;
}

QStringList barcodes(const QImage& page) {
    // A scanner reads a linear symbol along one line across its bars: the page is read strip by
    // strip, top to bottom, so that symbols one under the other are all found.
    const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    const auto hints =
        ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::Code128);
    // Each strip is a 40th of the page height, but at least 16 rows. Stepping by half a strip
    // makes neighbouring strips overlap. For example, a 177-row page gives 16-row strips every 8
    // rows.
    const int strip = std::max(16, gray.height() / 40);
    QStringList found;
    for (int top = 0; top < gray.height(); top += strip / 2) {
        // The last strips are cut at the page bottom so the view never reads past the final row.
        const int height = std::min(strip, gray.height() - top);
        // The view starts at row top and uses the image's own stride, so no pixels are copied.
        const ZXing::ImageView view(gray.constScanLine(top), gray.width(), height, ZXing::ImageFormat::Lum,
                                    int(gray.bytesPerLine()));
        const ZXing::Result r = ZXing::ReadBarcode(view, hints);
        const QString symbol =
            QString::fromStdString(ZXing::ToString(r.format())) + ':' + QString::fromStdString(r.text());
        // A symbol seen in several overlapping strips is kept once, at the place where it is first
        // met going down the page.
        if (r.isValid() && !found.contains(symbol))
            found << symbol;
    }
    return found;
}

} // namespace pdfprobe
