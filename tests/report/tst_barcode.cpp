/*
 * Renders a one-label project whose barcode element takes its type from each data row, then
 * decodes the 300 dpi image with ZXing and compares the format and text. The rows show a valid
 * EAN-13 read back as EAN-13, 12 digits under "auto" read back with a check digit appended, a
 * wrong check digit or letters read back as Code 128, and an empty value drawing nothing. A second
 * table checks isValidEan13 directly.
 */
#define ZX_USE_UTF8
#include "report/Barcode.h"
#include "report/ReportEngine.h"

#include <QTest>
#include <ZXing/ReadBarcode.h>

using namespace report;

namespace {

// One 50 x 30 mm label per row, as the label printers take them.
const char* kLabel = R"(<reportProject><report name="L" connection="t">
  <page size="custom" width="50" height="30" margins="2,2,2,2"/>
  <data connection="t"><detail height="26" newPage="false">
    <field x="0" y="0" w="46" h="4" field="articol" size="7"/>
    <barcode x="0" y="5" w="46" h="20" field="cod_bare" type="%1"/>
  </detail></data></report></reportProject>)";

// Scans the whole page at once, not in strips. When nothing is decoded it returns an empty pair,
// which the empty-value row expects.
std::pair<QString, QString> decode(const QImage& page) {
    const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(
        view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::Code128));
    if (!r.isValid())
        return {};
    return {QString::fromStdString(ZXing::ToString(r.format())), QString::fromStdString(r.text())};
}

} // namespace

class TestBarcode : public QObject {
    Q_OBJECT
private slots:
    void decodesBack_data();
    void decodesBack();
    void eanCheckDigit_data();
    void eanCheckDigit();
};

void TestBarcode::decodesBack_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("ean13") << "ean13"
                           << "4006381333931"
                           << "EAN-13"
                           << "4006381333931";
    // The check digit of 590123412345 is 7: the digits weighted 1,3,1,3… from the left sum to 83,
    // and 10 − 3 = 7.
    QTest::newRow("ean13 from 12 digits") << "auto"
                                          << "590123412345"
                                          << "EAN-13"
                                          << "5901234123457";
    // The last digit differs by one from a valid code, so the code is not drawn as an EAN-13.
    QTest::newRow("bad check digit falls back") << "ean13"
                                                << "4006381333932"
                                                << "Code128"
                                                << "4006381333932";
    QTest::newRow("letters fall back") << "ean13"
                                       << "ABC-123 x"
                                       << "Code128"
                                       << "ABC-123 x";
    QTest::newRow("code128") << "code128"
                             << "4006381333931"
                             << "Code128"
                             << "4006381333931";
    QTest::newRow("empty draws nothing") << "auto"
                                         << ""
                                         << ""
                                         << "";
}

void TestBarcode::decodesBack() {
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    // t is declared before the engine, so the engine is destroyed first and never holds a pointer
    // to a destroyed table.
    MemoryTable t({"articol", "cod_bare"});
    t.appendRow({"Bec H7", value});
    ReportEngine engine(Project::fromXml(QString(kLabel).arg(type).toUtf8()));
    engine.setConnection("t", &t);
    // An empty report name renders the default report, at 300 dpi.
    const QList<QImage> pages = engine.renderImages({}, 300);
    QCOMPARE(pages.size(), 1);
    const auto [gotFormat, gotText] = decode(pages.first());
    QCOMPARE(gotFormat, format);
    QCOMPARE(gotText, text);
}

void TestBarcode::eanCheckDigit_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid 13") << "4006381333931" << true;
    // Twelve digits count as valid, since the check digit can still be added. For 400638133393 the
    // weighted sum is 89, which gives the 1 seen in the row above.
    QTest::newRow("12 digits") << "400638133393" << true;
    QTest::newRow("wrong check") << "4006381333930" << false;
    QTest::newRow("too short") << "40063813339" << false;
    QTest::newRow("not digits") << "40063813339a" << false;
    // Digits outside ASCII are expected to be rejected.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("٤٠٠٦٣٨١٣٣٣٩٣١") << false;
}

void TestBarcode::eanCheckDigit() {
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QCOMPARE(isValidEan13(value), valid);
}

QTEST_MAIN(TestBarcode)
#include "tst_barcode.moc"
