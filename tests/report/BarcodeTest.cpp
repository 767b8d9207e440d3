/*
 * Checks the report engine's barcode element. Each value is drawn into a small label and read back
 * as symbols, both from the preview image and from a rasterised PDF export; for EAN-13 the bar
 * widths are also measured in pixels. The `label` helper builds every project from one XML
 * template, so the barcode type, box width and page width vary together. `darkSpan` supplies the
 * pixel measurement for the sizing test. The parser's refusal of boxes too narrow for EAN-13 and
 * `isValidEan13` itself are tested separately.
 */
#include "PdfProbe.h"
#include "report/Barcode.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"

#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// One label per row, as the label printers take them; the barcode box is %2 mm wide.
const char* kLabel = R"(<reportProject><report name="L" connection="t">
  <page size="custom" width="%3" height="30" margins="2,2,2,2"/>
  <data connection="t"><detail height="26" newPage="false">
    <field x="0" y="0" w="46" h="4" field="articol" size="7"/>
    <barcode x="0" y="5" w="%2" h="20" field="cod_bare" type="%1"/>
  </detail></data></report></reportProject>)";

// The page is the box plus the 2 mm margins on each side, but never under 50 mm: a 90 mm box gives
// a 94 mm page, and a 24 mm box a 50 mm page. The project is parsed here, so width errors are
// thrown from this call.
Project label(const QString& type, double barcodeWidth = 46) {
    return Project::fromXml(
        QString(kLabel).arg(type).arg(barcodeWidth).arg(std::max(50.0, barcodeWidth + 4)).toUtf8());
}

// The dark runs of one pixel row: first and last dark pixel.
std::pair<int, int> darkSpan(const QImage& image, int y) {
    // Returns {-1, -1} when no pixel in the row is darker than mid-grey (qGray below 128), so
    // callers must check first before using the span.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

} // namespace

class BarcodeTest : public QObject {
    Q_OBJECT
private slots:
    void decodesBack_data();
    void decodesBack();
    void eanSizedToTheStandard_data();
    void eanSizedToTheStandard();
    void tooNarrowForEanRefused();
    void eanCheckDigit_data();
    void eanCheckDigit();
};

// Every case is added once at 150 dpi and once at 300 dpi, so each expectation must hold at both.
// The expected symbol is "type:value" as the probe reports it, and an empty string means no
// barcode was found.
void BarcodeTest::decodesBack_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<int>("dpi");
    // "590123412345" gains the check digit 7 by the standard EAN weighting: the digits weighted
    // 1,3,1,3… sum to 83, and 10 − 3 = 7. A wrong last digit or any non-digit turns the value into
    // Code 128, not an error.
    const QList<std::array<QString, 4>> cases{
        {"ean13", "ean13", "4006381333931", "EAN-13:4006381333931"},
        {"ean13 from 12 digits", "auto", "590123412345", "EAN-13:5901234123457"},
        {"bad check digit falls back", "ean13", "4006381333932", "Code128:4006381333932"},
        {"letters fall back", "ean13", "ABC-123 x", "Code128:ABC-123 x"},
        {"code128", "code128", "4006381333931", "Code128:4006381333931"},
        {"empty draws nothing", "auto", "", ""}};
    for (const int dpi : {150, 300}) {
        for (const auto& [name, type, value, symbol] : cases)
            QTest::addRow("%s, %d dpi", qPrintable(name), dpi) << type << value << symbol << dpi;
    }
}

// Read back from the preview's image and from the PDF as a printer rasterises it.
void BarcodeTest::decodesBack() {
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, symbol);
    QFETCH(int, dpi);
    MemoryTable t({"articol", "cod_bare"});
    t.appendRow({"Bec H7", value});
    ReportEngine engine(label(type));
    engine.setConnection("t", &t);
    // Preview and export share one engine, so both paths see the same single row, which gives
    // exactly one label page.
    const QList<QImage> preview = engine.renderImages({}, dpi);
    QCOMPARE(preview.size(), 1);
    QCOMPARE(pdfprobe::barcodes(preview.first()).join(' '), symbol);
    QTemporaryDir dir;
    engine.exportPdf(dir.filePath("l.pdf"));
    const QList<QImage> printed = pdfprobe::rasterise(dir.filePath("l.pdf"), dpi);
    QCOMPARE(printed.size(), 1);
    QCOMPARE(pdfprobe::barcodes(printed.first()).join(' '), symbol);
}

void BarcodeTest::eanSizedToTheStandard_data() {
    QTest::addColumn<double>("boxWidth");
    QTest::addColumn<double>("module");
    QTest::newRow("smallest box: 80 %") << 29.9 << 0.2646;
    QTest::newRow("100 %") << 37.3 << 0.33;
    QTest::newRow("wide box: at most 200 %") << 90.0 << 0.66;
}

// The bars measured on a fine raster: 95 modules of the expected width, with at least 11 clear
// modules on the left and 7 on the right inside the box.
void BarcodeTest::eanSizedToTheStandard() {
    QFETCH(double, boxWidth);
    QFETCH(double, module);
    MemoryTable t({"articol", "cod_bare"});
    t.appendRow({"", "4006381333931"});
    ReportEngine engine(label("ean13", boxWidth));
    engine.setConnection("t", &t);
    constexpr int kDpi = 1200;
    constexpr double kPxPerMm = kDpi / 25.4;
    // At 1200 dpi one millimetre is about 47.24 pixels, so a 0.33 mm module spans about 15.6
    // pixels and the whole symbol about 1481.
    const QImage page = engine.renderImages({}, kDpi).first();
    // The 2 mm page margin plus the barcode's 5 mm offset puts the bars' top at 7 mm; 8 mm further
    // down is inside their 20 mm height.
    const int row = int((2 + 5 + 8) * kPxPerMm); // through the middle of the bars
    const auto [first, last] = darkSpan(page, row);
    QVERIFY(first > 0);
    // An EAN-13 symbol is 95 modules from its first to its last bar, so the dark span divided by
    // 95 is the module width.
    const double measured = (last - first + 1) / 95.0 / kPxPerMm;
    QVERIFY2(std::abs(measured - module) < 0.005, qPrintable(QString::number(measured)));
    const double boxLeft = 2 * kPxPerMm, boxRight = (2 + boxWidth) * kPxPerMm;
    // The 2-pixel allowance absorbs rounding of the box edges to whole pixels.
    QVERIFY2(first - boxLeft >= 11 * module * kPxPerMm - 2, qPrintable(QString::number(first - boxLeft)));
    QVERIFY2(boxRight - last >= 7 * module * kPxPerMm - 2, qPrintable(QString::number(boxRight - last)));
}

// A box too narrow for an EAN-13 a scanner reads is refused when the project is read; Code 128
// takes any width.
void BarcodeTest::tooNarrowForEanRefused() {
    for (const char* type : {"ean13", "auto"}) {
        try {
            // A 24 mm box must throw during parsing; reaching QFAIL means the width was accepted.
            // "auto" is refused too, so the limit applies before the value is known.
            label(type, 24);
            QFAIL(type);
        } catch (const ReportError& e) {
            QVERIFY2(e.message().contains("EAN-13"), qPrintable(e.message()));
        }
    }
    label("code128", 24);
    // The minimum width itself is accepted, so the limit is inclusive.
    label("ean13", minimumEan13WidthMm());
}

void BarcodeTest::eanCheckDigit_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    // Trace for 4006381333931: the first 12 digits weighted 1,3 alternately sum to 89, and (10 −
    // 9) mod 10 = 1 matches the last digit. The 12-digit form is accepted without its check digit.
    QTest::newRow("valid 13") << "4006381333931" << true;
    QTest::newRow("12 digits") << "400638133393" << true;
    QTest::newRow("wrong check") << "4006381333930" << false;
    QTest::newRow("too short") << "40063813339" << false;
    QTest::newRow("not digits") << "40063813339a" << false;
    // Only ASCII digits count: Arabic-Indic digits are refused even though Unicode classes them as
    // decimal digits.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("٤٠٠٦٣٨١٣٣٣٩٣١") << false;
}

void BarcodeTest::eanCheckDigit() {
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QCOMPARE(isValidEan13(value), valid);
}

QTEST_MAIN(BarcodeTest)
#include "BarcodeTest.moc"
