// The spreadsheet-reading layer over files other programs wrote and files our own writers make:
// every format gives the same texts and values, the chosen sheet is the one kept, and every kind
// of bad file ends in a Romanian message instead of a crash.
#include "WorkbookWriter.h"
#include "platform/spreadsheet/SheetModel.h"
#include "platform/spreadsheet/Workbook.h"
#include "support/LocalZone.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;
using workbooks::SheetSpec;

namespace {

SheetSpec sample() {
    SheetSpec s{"Preturi", {}};
    s.rows << QVariantList{"Cod-Art", "Detaliu text", "Pret (%)", "Data", "Activ", "Nota"};
    s.rows << QVariantList{12345, "Filtru ulei „Bosch” ș ț", 12.5, QDate(2026, 1, 31), true, QVariant()};
    s.rows << QVariantList{"A-7", QVariant(), 0.1 + 0.2, QDate(1999, 12, 31), false, "x"};
    s.rows << QVariantList{5941234567890.0, "", -0.0, QVariant(), QVariant(), QVariant()};
    return s;
}

using Writer = void (*)(const QString&, const QList<SheetSpec>&);
// Adapts writeXlsx to the two-argument Writer type, since that function also takes a third
// argument, the active sheet index, as used further down.
void xlsx(const QString& p, const QList<SheetSpec>& s) {
    workbooks::writeXlsx(p, s);
}

// QVERIFY here only returns from this helper, so the test goes on and the failure is still
// recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable file gives empty bytes rather than a failure.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A workbook in the shape .NET programs write it (every element behind an "x:" prefix), its
// texts escaped by references, in CDATA and beside comments; `sheet` is its worksheet's XML.
QByteArray prefixedXlsx(const QByteArray& sheet) {
    // Both prefixes are declared in one string so that the workbook and shared-strings parts can
    // share it.
    const QByteArray ns = "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Parts use unusual names (book.xml, strings.xml, sheets/a.xml), and the workbook target is an
    // absolute path. The reader has to follow the relationships rather than expect fixed part
    // names.
    return workbooks::zipStored(
        {{"_rels/.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"R1\" Type=\"" +
              rel +
              "officeDocument\" Target=\"/xl/book.xml\"/>"
              "</Relationships>"},
         {"xl/_rels/book.xml.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"R1\" Type=\"" +
              rel +
              "worksheet\" Target=\"sheets/a.xml\"/>"
              "<Relationship Id=\"R2\" Type=\"" +
              rel +
              "sharedStrings\" Target=\"strings.xml\"/>"
              "</Relationships>"},
         {"xl/book.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><x:workbook " + ns +
                             "><x:sheets><x:sheet name=\"Pre&#539;uri &amp; stoc\" sheetId=\"1\" "
                             "r:id=\"R1\"/></x:sheets></x:workbook>"},
         {"xl/strings.xml",
          "<x:sst " + ns +
              "><x:si><x:t>Ulei &lt;5W30&gt; &quot;Castrol&quot;</x:t></x:si>"
              "<x:si><x:r><x:t xml:space=\"preserve\">Fr&#xE2;n&#259; </x:t></x:r><!-- run -->"
              "<x:r><x:t><![CDATA[<față>]]></x:t></x:r></x:si></x:sst>"},
         {"xl/sheets/a.xml", sheet}});
}

// A1 and B1 index shared strings 0 and 1. A2 is an inline string with entity references. B2 has no
// type attribute and so is a number. The tag of row 2 also serves as the cut point for the
// truncated-sheet case.
const QByteArray kPrefixedSheet =
    "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
    "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"B1\" t=\"s\"><x:v>1</x:v></x:c></x:row>"
    "<x:row r=\"2\"><x:c r=\"A2\" t=\"inlineStr\"><x:is><x:t>M&amp;M&apos;s</x:t></x:is></x:c>"
    "<x:c r=\"B2\"><x:v>12.5</x:v></x:c></x:row></x:sheetData></x:worksheet>";

// Files from other programs live under the source tree named by RUVAZUR_SOURCE_DIR.
QString otherProgramsFile(const QString& name) {
    return qEnvironmentVariable("RUVAZUR_SOURCE_DIR") + "/tests/platform/workbooks/" + name;
}

// The supplier list every file of tests/platform/workbooks holds, as its cells read.
const QList<QStringList> kSupplierList = {
    {"Articol", "Cod-Art", "Detaliu text", "Pret (%)", "Data lista", "Pret lei", "Adaos"},
    {"Filtru F026", "F026407011", "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)", "38.5", "2026-03-02",
     "142.5", "0.25"},
    {"-", "0986494051", "Plăcuțe frână față Bosch BSH-0051 (Dacia Logan/Sandero)", "142", "2026-03-02",
     "99.9", "0.1"},
    {"Filtru F012", "F012-X", "Filtru ulei Bosch BSH-0012 (Renault Clio/Megane)", "77", "", "", ""},
    {"Disc", "986479123", "Disc frana (nu e in catalog)", "99", "", "", ""},
    {"x", "C1", "Articol furnizor 1", "1", "", "", ""},
    {"x", "C1", "Articol furnizor 1", "1", "", "", ""},
    {"y", "C2", "Doua  spatii", "2.5", "", "", ""},
};

} // namespace

// Registers the function-pointer type so that QTest::addColumn and QFETCH can carry it through
// QVariant.
Q_DECLARE_METATYPE(Writer)

class SpreadsheetTest : public QObject {
    Q_OBJECT
private slots:
    // Each format is written by this test's own writers, so the same sample must read back
    // identically from all three.
    void cellsReadTheSameInEveryFormat_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<Writer>("writer");
        QTest::newRow("xlsx") << "xlsx" << Writer(&xlsx);
        QTest::newRow("ods") << "ods" << Writer(&workbooks::writeOds);
        QTest::newRow("xls") << "xls" << Writer(&workbooks::writeXls);
    }
    // Row and column indexes count from 0, with the header row as row 0.
    void cellsReadTheSameInEveryFormat() {
        QFETCH(QString, suffix);
        QFETCH(Writer, writer);
        QTemporaryDir dir;
        const QString path = dir.filePath("f." + suffix);
        writer(path, {sample()});
        const Workbook book = Workbook::read(path);
        const Sheet& s = book.sheet();
        // Only the one sheet of the sample is present, and it is the one returned by sheet().
        QCOMPARE(book.sheetNames(), QStringList{"Preturi"});
        QCOMPARE(s.name(), QString("Preturi"));
        QCOMPARE(s.rowCount(), 4);
        QCOMPARE(s.columnCount(), 6);
        QCOMPARE(columnNames(s),
                 (QStringList{"Cod-Art", "Detaliu text", "Pret (%)", "Data", "Activ", "Nota"}));
        // Numbers as the user sees them: no ".0", no binary noise, no exponent for a barcode.
        QCOMPARE(s.text(1, 0), QString("12345"));
        // 12.5 keeps its decimal, while 12345 and the 13-digit code lose the ".0". 0.1 + 0.2 must
        // show as "0.3", and -0.0 as "0".
        QCOMPARE(s.text(1, 2), QString("12.5"));
        QCOMPARE(s.text(2, 2), QString("0.3"));
        QCOMPARE(s.text(3, 0), QString("5941234567890"));
        QCOMPARE(s.text(3, 2), QString("0"));
        QCOMPARE(s.text(1, 1), QString("Filtru ulei „Bosch” ș ț"));
        // Dates as dates.
        QCOMPARE(s.kind(1, 3), CellKind::Date);
        QCOMPARE(s.text(1, 3), QString("2026-01-31"));
        // Dates read back as QDate values, not as serial numbers.
        QCOMPARE(s.value(2, 3).toDate(), QDate(1999, 12, 31));
        QCOMPARE(s.value(1, 4).toBool(), true);
        QCOMPARE(s.value(1, 0).toDouble(), 12345.0);
        // Empty cells, and an empty text, are empty.
        QVERIFY(s.isEmpty(2, 1));
        QVERIFY(s.isEmpty(3, 1));
        // A cell with no value reads as an invalid QVariant.
        QVERIFY(!s.value(1, 5).isValid());
        QCOMPARE(s.text(2, 5), QString("x"));
        std::string utf8;
        // appendUtf8 appends to the given string; starting empty, the result must equal text() for
        // the same cell.
        s.appendUtf8(1, 1, utf8);
        QCOMPARE(QString::fromStdString(utf8), s.text(1, 1));
    }

    // Workbooks other programs wrote read whole: inline strings and parts named by absolute paths
    // (openpyxl), formulas' saved results of every type, named ranges and repeated rows
    // (LibreOffice's xlsx, xls and ods).
    void otherProgramsWorkbooksReadWhole_data() {
        QTest::addColumn<QString>("file");
        for (const char* f : {"furnizor-openpyxl.xlsx", "furnizor-libreoffice.xlsx",
                              "furnizor-libreoffice.xls", "furnizor-libreoffice.ods"})
            QTest::newRow(f) << QString(f);
    }
    // Every cell of the first sheet is turned into text and compared against the expected list.
    void otherProgramsWorkbooksReadWhole() {
        QFETCH(QString, file);
        const Workbook book = Workbook::read(otherProgramsFile(file));
        // The file holds two sheets, and the first is both the active one and the one read.
        QCOMPARE(book.sheetNames(), (QStringList{"Lista furnizor", "Nota"}));
        QCOMPARE(book.activeSheet(), 0);
        const Sheet& s = book.sheet();
        QList<QStringList> cells;
        for (int r = 0; r < s.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < s.columnCount(); ++c)
                row << s.text(r, c);
            cells << row;
        }
        QCOMPARE(cells, kSupplierList);
        // The kinds tell a date column from text codes ("F012-X") and from numbers stored without
        // a leading zero ("986479123").
        QCOMPARE(s.kind(1, 4), CellKind::Date);
        QCOMPARE(s.kind(3, 1), CellKind::Text);
        QCOMPARE(s.kind(4, 1), CellKind::Number);
        // value() gives the number behind a cell shown as "77".
        QCOMPARE(s.value(3, 3).toDouble(), 77.0);
        if (!file.endsWith(".xls")) // freexl gives no names
            QVERIFY2(book.rangeNames().contains("Coduri$"), qPrintable(book.rangeNames().join(",")));
    }

    // Moments are wall-clock times: read as written also in the hour a Bucharest clock skips in
    // spring and the one it repeats in autumn (LibreOffice's xlsx, xls and ods).
    void wallClockMomentsReadAsWritten_data() {
        QTest::addColumn<QString>("file");
        for (const char* f :
             {"momente-libreoffice.xlsx", "momente-libreoffice.xls", "momente-libreoffice.ods"})
            QTest::newRow(f) << QString(f);
    }
    void wallClockMomentsReadAsWritten() {
        QFETCH(QString, file);
        // The zone object is kept alive through every read below.
        const test::LocalZone bucharest("Europe/Bucharest");
        const Workbook book = Workbook::read(otherProgramsFile(file));
        const Sheet& s = book.sheet();
        // The March rows sit just before, inside and just after the skipped hour. The October rows
        // fall in the repeated hour, and the last row is an ordinary winter evening.
        const QStringList moments = {"2026-01-15 09:05:00", "2026-07-15 23:59:59", "2026-03-29 02:59:59",
                                     "2026-03-29 03:30:00", "2026-03-29 04:00:00", "2026-10-25 03:30:00",
                                     "2026-10-25 04:15:00", "1999-12-31 23:00:00"};
        // One header row plus eight moments, so 9 rows.
        QCOMPARE(s.rowCount(), int(moments.size()) + 1);
        for (int r = 1; r < s.rowCount(); ++r) {
            const QString moment = moments[r - 1];
            // Column 1 holds the moment. Column 2 must show only its date part, the first 10
            // characters.
            QCOMPARE(s.kind(r, 1), CellKind::DateTime);
            QCOMPARE(s.text(r, 1), moment);
            QCOMPARE(s.text(r, 2), moment.left(10));
            std::string utf8;
            s.appendUtf8(r, 1, utf8);
            QCOMPARE(QString::fromStdString(utf8), moment);
        }
    }

    // openpyxl saves formulas without their results: the file is refused with the cell named,
    // rather than read with the codes it builds missing.
    void aFormulaWithoutItsResultIsSaid() {
        // Reading must throw. If it returns, QFAIL ends the test.
        try {
            Workbook::read(otherProgramsFile("formula-fara-rezultat-openpyxl.xlsx"));
            QFAIL("read");
        } catch (const SpreadsheetError& e) {
            // The whole message is compared, including the file name, the cell B2 and the sheet
            // name Lista.
            QCOMPARE(e.text(),
                     QString("Fisierul formula-fara-rezultat-openpyxl.xlsx nu are rezultatul formulei din "
                             "celula B2 a foii Lista. Deschideti-l intr-un program de calcul tabelar, "
                             "salvati-l si reluati."));
        }
    }

    void keepsOnlyTheChosenSheet() {
        QTemporaryDir dir;
        const QString path = dir.filePath("two.xlsx");
        SheetSpec other{"Foaie1", {{"a", "b"}, {1, 2}}};
        // The third argument marks index 1, "Preturi", as the active sheet.
        workbooks::writeXlsx(path, {other, sample()}, 1);

        // With no choice given, the active sheet is the one read.
        const Workbook active = Workbook::read(path);
        QCOMPARE(active.sheetNames(), (QStringList{"Foaie1", "Preturi"}));
        QCOMPARE(active.activeSheet(), 1);
        QCOMPARE(active.sheet().name(), QString("Preturi"));
        QCOMPARE(active.sheet().text(1, 0), QString("12345"));

        // A named choice reads that sheet instead. Row 1, column 1 of "Foaie1" is 2.
        const Workbook named = Workbook::read(path, SheetChoice::named("Foaie1"));
        QCOMPARE(named.sheet().text(1, 1), QString("2"));

        // namesOnly() lists the sheets without loading any. sheet() is still callable and has 0
        // rows.
        const Workbook names = Workbook::read(path, SheetChoice::namesOnly());
        QVERIFY(!names.hasSheet());
        QCOMPARE(names.sheet().rowCount(), 0);
    }

    void headerCellsCanBeRewrittenAndTheViewShowsTheSheet() {
        QTemporaryDir dir;
        const QString path = dir.filePath("h.ods");
        workbooks::writeOds(path, {sample()});
        // The model below is given a pointer into book. book is declared first, so it is destroyed
        // after the model.
        Workbook book = Workbook::read(path);
        SheetModel model;
        model.setSheet(&book.sheet());
        QCOMPARE(model.rowCount(), 4);
        // Column headers are letters counting from 0, so 5 is "F".
        QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QString("F"));
        // 26 is "AA", so 27 is "AB".
        QCOMPARE(columnLetters(27), QString("AB"));
        // The model reads the sheet directly, so the edit shows through data() with no reset.
        book.sheet().setText(0, 0, "codart");
        // Writing at column 7 of a 6-column sheet widens it to 8 columns.
        book.sheet().setText(0, 7, "noua");
        QCOMPARE(model.data(model.index(0, 0)).toString(), QString("codart"));
        QCOMPARE(book.sheet().columnCount(), 8);
        QCOMPARE(book.sheet().text(0, 7), QString("noua"));
        // Cells not written keep their values.
        QCOMPARE(book.sheet().text(1, 2), QString("12.5"));
    }

    // Exercises the prefixed, escaped workbook: the sheet name's character references, shared
    // strings split across runs with a comment and CDATA, and inline strings.
    void prefixedAndEscapedXmlReadsAsWritten() {
        QTemporaryDir dir;
        writeFile(dir.filePath("net.xlsx"), prefixedXlsx(kPrefixedSheet));
        const Workbook book = Workbook::read(dir.filePath("net.xlsx"));
        QCOMPARE(book.sheetNames(), QStringList{"Prețuri & stoc"});
        const Sheet& s = book.sheet();
        QCOMPARE(s.text(0, 0), QString("Ulei <5W30> \"Castrol\""));
        QCOMPARE(s.text(0, 1), QString("Frână <față>"));
        QCOMPARE(s.text(1, 0), QString("M&M's"));
        QCOMPARE(s.value(1, 1).toDouble(), 12.5);
    }

    void badFilesAreRefusedWithAMessage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        // The temporary directory is removed when this function returns, but its files' bytes have
        // already been read into memory.
        QTemporaryDir dir;
        workbooks::writeXlsx(dir.filePath("ok.xlsx"), {sample()});
        workbooks::writeXls(dir.filePath("ok.xls"), {sample()});
        workbooks::writeOds(dir.filePath("ok.ods"), {sample()});
        const QByteArray xlsxBytes = readFile(dir.filePath("ok.xlsx"));
        const QByteArray xlsBytes = readFile(dir.filePath("ok.xls"));
        const QByteArray odsBytes = readFile(dir.filePath("ok.ods"));
        // Eight leading bytes, zero padding, then "EncryptedPackage" written as two-byte
        // characters, then more padding.
        QByteArray encrypted("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        encrypted.append(QByteArray(1000, '\0'));
        for (const QChar c : QString("EncryptedPackage"))
            encrypted.append(char(c.unicode())).append('\0');
        encrypted.append(QByteArray(3000, '\0'));
        // The first 200 bytes are left alone. Every seventh byte after that is XORed with 0x5A.
        QByteArray damagedXlsx = xlsxBytes;
        for (int i = 200; i < damagedXlsx.size(); i += 7)
            damagedXlsx[i] = char(damagedXlsx[i] ^ 0x5A);

        // An empty file is the one case whose message need not name the file.
        QTest::newRow("empty") << "gol.xlsx" << QByteArray() << "este gol";
        QTest::newRow("text named xlsx")
            << "nota.xlsx" << QByteArray("Cod;Pret\n1;2\n") << "nu este un fisier Excel";
        QTest::newRow("pdf named xls")
            << "scan.xls" << QByteArray("%PDF-1.4\n%\xE2\xE3\n1 0 obj") << "nu este un fisier";
        // Truncations cut each format at a different point: half of the xlsx, the last 120 bytes
        // of the ods, everything but the first 600 bytes of the xls.
        QTest::newRow("truncated xlsx") << "cut.xlsx" << xlsxBytes.left(xlsxBytes.size() / 2) << "deteriorat";
        QTest::newRow("damaged xlsx") << "bad.xlsx" << damagedXlsx << "deteriorat";
        QTest::newRow("truncated ods") << "cut.ods" << odsBytes.left(odsBytes.size() - 120) << "deteriorat";
        QTest::newRow("truncated xls") << "cut.xls" << xlsBytes.left(600) << "deteriorat";
        QTest::newRow("password") << "secret.xlsx" << encrypted << "protejat cu parola";
        // The worksheet is cut before its second row, so its XML never closes.
        QTest::newRow("sheet cut short")
            << "taiat.xlsx" << prefixedXlsx(kPrefixedSheet.left(kPrefixedSheet.indexOf("<x:row r=\"2\"")))
            << "deteriorat";
        // "&nbsp;" is not one of XML's five predefined entities and is not declared, so the part
        // cannot be parsed.
        QTest::newRow("unknown entity")
            << "entitate.xlsx" << prefixedXlsx(QByteArray(kPrefixedSheet).replace("&amp;", "&nbsp;"))
            << "deteriorat";
        // A valid zip that holds no workbook parts.
        QTest::newRow("zip without a workbook")
            << "arhiva.xlsx" << workbooks::zipStored({{"readme.txt", "nimic"}}) << "nici o foaie";
    }
    void badFilesAreRefusedWithAMessage() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        try {
            Workbook::read(path);
            QFAIL("the file was read");
        } catch (const SpreadsheetError& e) {
            QVERIFY2(e.text().contains(says), qPrintable(e.text()));
            // Besides the expected phrase, the message must include the file name, except for the
            // empty-file case.
            QVERIFY2(e.text().contains(name) || says == "este gol", qPrintable(e.text()));
        }
    }

    // Inputs the fuzzer found: archives that declare entries of 4 GB (the zip reader set that
    // much memory aside before failing), a damaged .xls whose strings run past freexl's buffers
    // a damaged sheet on which the fuzzer once saw liborcus fail hard, and a part cut short
    // inside its XML declaration, past whose end the XML parser looked. Each is refused at once,
    // and the program goes on.
    void fuzzedInputsAreRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << "zip-declares-4gb-entry.xlsx";
        QTest::newRow("ods") << "zip-declares-4gb-content.ods";
        QTest::newRow("xls") << "string-overrun.xls";
        QTest::newRow("xlsx sheet") << "malformed-sheet-xml.xlsx";
        QTest::newRow("xlsx declaration") << "xml-declaration-cut-short.xlsx";
    }
    // These files sit under tests/platform/fuzz/ rather than workbooks/.
    void fuzzedInputsAreRefused() {
        QFETCH(QString, file);
        try {
            Workbook::read(qEnvironmentVariable("RUVAZUR_SOURCE_DIR") + "/tests/platform/fuzz/" + file);
            QFAIL("read");
        } catch (const SpreadsheetError& e) {
            // Every one of these must end in a thrown SpreadsheetError with the damaged-file
            // wording.
            QVERIFY2(e.text().contains("deteriorat"), qPrintable(e.text()));
        }
    }

    void aMissingFileIsNamed() {
        try {
            Workbook::read("/nu/exista.xlsx");
            QFAIL("read");
        } catch (const SpreadsheetError& e) {
            // The message repeats the path exactly as it was passed in.
            QCOMPARE(e.text(), QString("Fisierul /nu/exista.xlsx nu exista."));
        }
    }
};

QTEST_GUILESS_MAIN(SpreadsheetTest)
#include "SpreadsheetTest.moc"
