/*
 * Exercises page layout end to end. Each test builds a report project from XML, feeds it in-memory
 * tables through named connections and exports a PDF into a temporary directory. It then inspects
 * the PDF's text, word positions or page size through the pdfprobe helpers. `tableReport` wraps
 * one shared layout around the caller's bands: an A5 page with a page-number footer, a title, a
 * repeating column header and a detail row. `rows` fills tables whose articol values, such as
 * "A01", name the group and the position within it.
 */
#include "PdfProbe.h"
#include "report/GridPrint.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// A5 is 148 × 210 mm, so 10 mm margins leave a body 128 mm wide and 190 mm high. The 8 mm footer
// prints "Pagina n din m", which needs the final page count on every page. Ampersands are escaped
// because this text goes inside XML.
const char* kPage = R"(<page size="A5" margins="10,10,10,10"/>
  <pageFooter height="8"><expr x="0" y="1" w="128" h="6" align="right">'Pagina ' &amp; page() &amp; ' din ' &amp; pages()</expr></pageFooter>)";

Project project(const QString& body) {
    return Project::fromXml(QString("<reportProject>" + body + "</reportProject>").toUtf8());
}

// A report over connection "t" (fields echipa, articol, valoare) with the given data band content.
Project tableReport(const QString& dataBody, const QString& extra = {}) {
    // %1 places the page and footer, %2 puts the caller's bands (groups, data footers) between the
    // column header and the detail band, and %3 adds bands after the data block, such as a
    // summary.
    return project(QString(R"(<report name="R" connection="t">%1
      <title height="10"><text x="0" y="0" w="128" h="10" size="12" bold="true">LISTA DE TEST</text></title>
      <data connection="t">
        <header height="6" repeat="true"><text x="0" y="0" w="60" h="6" bold="true">Articol</text>
          <text x="60" y="0" w="40" h="6" bold="true" align="right">Valoare</text></header>
        %2
        <detail height="5"><field x="0" y="0" w="60" h="5" field="articol"/>
          <field x="60" y="0" w="40" h="5" field="valoare" format=",0.00" align="right"/></detail>
      </data>%3</report>)")
                       .arg(kPage, dataBody, extra));
}

// valoare grows with the position, 100.25 for a group's first row and 200.50 for its second, so a
// filter on valoare can pick rows by position. The two-digit index keeps "A01" from matching
// inside "A010".
MemoryTable rows(const QList<std::pair<QString, int>>& groups) {
    MemoryTable t({"echipa", "articol", "valoare"});
    for (const auto& [group, count] : groups) {
        for (int i = 1; i <= count; ++i)
            t.appendRow({group, QString("%1%2").arg(group).arg(i, 2, 10, QChar('0')), 100.25 * i});
    }
    return t;
}

// Returns the 1-based page whose text contains the string, or 0 when none does, so missing text
// fails any comparison against a page number.
int pageOf(const QStringList& pages, const QString& text) {
    for (int i = 0; i < pages.size(); ++i) {
        if (pages[i].contains(text))
            return i + 1;
    }
    return 0;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test; all tests share one temporary directory and overwrite files of the
    // same name in it.
    void init() { QVERIFY(m_dir.isValid()); }
    void pageBreaksRepeatHeadersAndNumbers();
    void groupFootersAndTotals();
    void newPageBeforeGroup();
    void keepGroupTogether_data();
    void keepGroupTogether();
    void repeatGroupHeader_data();
    void repeatGroupHeader();
    void subDetailFollowsItsMaster();
    void filterKeepsMatchingRows();
    void canGrowPushesNextRowDown();
    void longValuesStayInTheirCells_data();
    void longValuesStayInTheirCells();
    void diacriticsRoundTrip();
    void customPageSize();
    void errorsNameTheCause_data();
    void errorsNameTheCause();
    void missingFieldPrintsNothing();
    void gridPrintWithGroupsAndTotals();

private:
    QString pdf(const QString& name = "out") { return m_dir.filePath(name + ".pdf"); }
    QTemporaryDir m_dir;
};

void LayoutTest::pageBreaksRepeatHeadersAndNumbers() {
    MemoryTable t({"echipa", "articol", "valoare"});
    for (int i = 1; i <= 100; ++i)
        t.appendRow({"A", QString("rand %1").arg(i, 3, 10, QChar('0')), i});
    ReportEngine engine(tableReport({}));
    engine.setConnection("t", &t);
    // A5 body: 190 mm less an 8 mm footer; page 1 also holds the title, every page the 6 mm header.
    QCOMPARE(engine.exportPdf(pdf()), 3);
    QCOMPARE(pdfprobe::pageCount(pdf()), 3);
    const QStringList pages = pdfprobe::pages(pdf());
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(pages[i].contains(QString("Pagina %1 din 3").arg(i + 1)));
        QVERIFY(pages[i].contains("Articol"));
    }
    QCOMPARE(pageOf(pages, "rand 033"), 1);
    QCOMPARE(pageOf(pages, "rand 034"), 2);
    QCOMPARE(pageOf(pages, "rand 068"), 2);
    QCOMPARE(pageOf(pages, "rand 069"), 3);
    QCOMPARE(pageOf(pages, "LISTA DE TEST"), 1);
    QVERIFY(!pages[1].contains("LISTA DE TEST"));
}

void LayoutTest::groupFootersAndTotals() {
    MemoryTable t({"echipa", "articol", "valoare"});
    t.appendRow({"Mecanica", "Schimb ulei", 150.5});
    t.appendRow({"Mecanica", "Filtru", 1000.0});
    t.appendRow({"Mecanica", "Gratuit", 0});
    t.appendRow({"Tinichigerie", "Aripa", 2000.25});
    // Mecanica totals 150.5 + 1000 + 0 = 1150.5 over 3 rows, the zero row counted; the data footer
    // sums all four rows to 3150.75.
    ReportEngine engine(tableReport(
        R"(<group by="echipa">
        <groupHeader height="6"><expr x="0" y="0" w="100" h="6" bold="true">'Echipa ' &amp; echipa</expr></groupHeader>
        <groupFooter height="6"><expr x="0" y="0" w="100" h="6">'Total ' &amp; echipa &amp; ': ' &amp; format(sum(valoare), ',0.00') &amp; ' (' &amp; count() &amp; ' poz.)'</expr></groupFooter>
      </group>
      <footer height="6"><expr x="0" y="0" w="100" h="6">'Total lista: ' &amp; format(sum(valoare), ',0.00')</expr></footer>)",
        R"(<summary height="6" visible="sum(t.valoare) > 1000"><expr x="0" y="0" w="100" h="6">'TVA 21%: ' &amp; format(sum(t.valoare) * 0.21, ',0.00')</expr></summary>)"));
    engine.setConnection("t", &t);
    QCOMPARE(engine.exportPdf(pdf()), 1);
    const QString text = pdfprobe::pages(pdf()).join('\n');
    QVERIFY2(text.contains("Total Mecanica: 1.150,50 (3 poz.)"), qPrintable(text));
    QVERIFY(text.contains("Total Tinichigerie: 2.000,25 (1 poz.)"));
    QVERIFY(text.contains("Total lista: 3.150,75"));
    QVERIFY(text.contains("TVA 21%: 661,66"));
    // The first group's footer must come before the second group's header, so the footer is
    // printed as soon as the group changes.
    QVERIFY(text.indexOf("Total Mecanica") < text.indexOf("Echipa Tinichigerie"));
}

void LayoutTest::newPageBeforeGroup() {
    MemoryTable t = rows({{"A", 2}, {"B", 2}, {"C", 2}});
    ReportEngine engine(tableReport(R"(<group by="echipa">
        <groupHeader height="6" newPage="true"><expr x="0" y="0" w="100" h="6">'Grupa ' &amp; echipa</expr></groupHeader>
      </group>)"));
    engine.setConnection("t", &t);
    // Three groups of two rows fit easily on one page, so every page after the first comes from a
    // newPage break.
    QCOMPARE(engine.exportPdf(pdf()), 3);
    const QStringList pages = pdfprobe::pages(pdf());
    // The first group starts on the title page: no empty page before it.
    QCOMPARE(pageOf(pages, "Grupa A"), 1);
    QCOMPARE(pageOf(pages, "Grupa B"), 2);
    QCOMPARE(pageOf(pages, "C02"), 3);
}

void LayoutTest::keepGroupTogether_data() {
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("pageOfFirstRowB");
    QTest::newRow("kept together") << true << 2;
    QTest::newRow("split") << false << 1;
}

void LayoutTest::keepGroupTogether() {
    QFETCH(bool, keep);
    QFETCH(int, pageOfFirstRowB);
    // Page 1 body is 182 mm. Title 10, header 6, group header A 6 and 20 rows of 5 use 122 mm,
    // leaving 60. Group B needs 6 + 100 mm, so keeping it together moves it to page 2, while
    // splitting fits its header and 10 rows on page 1. B20 lands on page 2 either way.
    MemoryTable t = rows({{"A", 20}, {"B", 20}});
    ReportEngine engine(tableReport(QString(R"(<group by="echipa">
        <groupHeader height="6" keepTogether="%1"><expr x="0" y="0" w="100" h="6">'Grupa ' &amp; echipa</expr></groupHeader>
      </group>)")
                                        .arg(keep)));
    engine.setConnection("t", &t);
    engine.exportPdf(pdf());
    const QStringList pages = pdfprobe::pages(pdf());
    QCOMPARE(pageOf(pages, "B01"), pageOfFirstRowB);
    QCOMPARE(pageOf(pages, "Grupa B"), pageOfFirstRowB);
    QCOMPARE(pageOf(pages, "B20"), 2);
}

void LayoutTest::repeatGroupHeader_data() {
    QTest::addColumn<bool>("repeat");
    QTest::newRow("repeated") << true;
    QTest::newRow("once") << false;
}

void LayoutTest::repeatGroupHeader() {
    QFETCH(bool, repeat);
    // Page 1 takes (182 − 10 − 6 − 6) / 5 = 32 of the 50 rows, leaving 18 for page 2, hence two
    // pages.
    MemoryTable t = rows({{"A", 50}});
    ReportEngine engine(tableReport(QString(R"(<group by="echipa">
        <groupHeader height="6" repeat="%1"><expr x="0" y="0" w="100" h="6">'Grupa ' &amp; echipa</expr></groupHeader>
      </group>)")
                                        .arg(repeat)));
    engine.setConnection("t", &t);
    QCOMPARE(engine.exportPdf(pdf()), 2);
    const QStringList pages = pdfprobe::pages(pdf());
    QVERIFY(pages[0].contains("Grupa A"));
    QCOMPARE(pages[1].contains("Grupa A"), repeat);
    QVERIFY(pages[1].contains("Articol")); // the data header repeats regardless
}

void LayoutTest::subDetailFollowsItsMaster() {
    MemoryTable orders({"com_int", "partener"});
    orders.appendRow({"C1", "Ion"});
    orders.appendRow({"C2", "Maria"});
    MemoryTable lines({"com_int", "lucrare", "timp"});
    lines.appendRow({"C2", "Geometrie", 1.5});
    // The line rows are not in order-number order. Each order must still be followed by its own
    // lines, in table order, and a per-order footer: C1's hours 2 + 0.5 print as "ore: 2,5".
    lines.appendRow({"C1", "Revizie", 2});
    lines.appendRow({"C1", "Diagnoza", 0.5});
    ReportEngine engine(project(QString(R"(<report name="R">%1
      <data connection="o">
        <detail height="6"><expr x="0" y="0" w="100" h="6">'Comanda ' &amp; com_int &amp; ' ' &amp; partener</expr></detail>
        <data connection="l" masterFields="com_int" detailFields="com_int">
          <detail height="5"><expr x="5" y="0" w="100" h="5">'- ' &amp; lucrare</expr></detail>
          <footer height="5"><expr x="5" y="0" w="100" h="5">'ore: ' &amp; sum(timp)</expr></footer>
        </data>
      </data></report>)")
                                    .arg(kPage)));
    engine.setConnection("o", &orders);
    engine.setConnection("l", &lines);
    engine.exportPdf(pdf());
    // Splitting into lines and dropping blank ones keeps the comparison independent of how the
    // probe spaces the bands.
    QStringList text = pdfprobe::pages(pdf()).join('\n').split('\n');
    for (QString& line : text)
        line = line.trimmed();
    text.removeAll(QString());
    const QStringList expected{"Comanda C1 Ion",   "- Revizie",   "- Diagnoza", "ore: 2,5",
                               "Comanda C2 Maria", "- Geometrie", "ore: 1,5",   "Pagina 1 din 1"};
    QCOMPARE(text, expected);
}

void LayoutTest::filterKeepsMatchingRows() {
    // The rows kept are chosen by another connection's value; groups that start a new page
    // start none for the rows left out.
    MemoryTable t = rows({{"A", 2}, {"B", 2}, {"C", 2}});
    MemoryTable chosen({"echipa"});
    // sel holds one row, so sel.echipa is "B". The valoare < 200 clause keeps only each group's
    // first row (100.25), so just B01 survives. Groups A and C have no rows left and start no
    // page, giving one page.
    chosen.appendRow({"B"});
    ReportEngine engine(project(QString(R"(<report name="R" connection="t">%1
      <data connection="t" filter="echipa = sel.echipa and valoare &lt; 200">
        <group by="echipa">
          <groupHeader height="6" newPage="true"><expr x="0" y="0" w="100" h="6">'Grupa ' &amp; echipa</expr></groupHeader>
        </group>
        <detail height="5"><field x="0" y="0" w="60" h="5" field="articol"/></detail>
      </data></report>)")
                                    .arg(kPage)));
    engine.setConnection("t", &t);
    engine.setConnection("sel", &chosen);
    QCOMPARE(engine.exportPdf(pdf()), 1);
    const QString text = pdfprobe::pages(pdf()).join('\n');
    QVERIFY(text.contains("Grupa B") && text.contains("B01"));
    for (const char* absent : {"Grupa A", "A01", "Grupa C", "B02"})
        QVERIFY2(!text.contains(absent), absent);
}

void LayoutTest::canGrowPushesNextRowDown() {
    MemoryTable t({"articol"});
    // Forty copies of "cuvant" in one value; the 40 mm cell fits only a few per line, so canGrow
    // has to stretch the 5 mm row.
    t.appendRow({QString("cuvant ").repeated(40).trimmed()});
    t.appendRow({"urmatorul"});
    ReportEngine engine(project(QString(R"(<report name="R">%1<data connection="t">
        <detail height="5"><field x="0" y="0" w="40" h="5" field="articol" canGrow="true"/>
          <box x="40" y="0" w="10" h="5"/></detail></data></report>)")
                                    .arg(kPage)));
    engine.setConnection("t", &t);
    engine.exportPdf(pdf());
    const QStringList lines = pdfprobe::pages(pdf()).first().split('\n');
    int lastWord = -1, next = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("cuvant"))
            lastWord = i;
        if (lines[i].contains("urmatorul"))
            next = i;
    }
    // All 40 words must come back. The last one must sit on the fourth extracted line or later,
    // and the next row's text must come after it.
    QCOMPARE(lines.join('\n').count("cuvant"), 40); // nothing clipped
    QVERIFY(lastWord >= 3);                         // wrapped over several lines
    QVERIFY2(next > lastWord, qPrintable(lines.join('\n')));
}

// A value is never cut at its cell's edge: a fixed cell draws it smaller, a cell that grows wraps
// it, breaking a word wider than the cell. On paper every letter lies inside the cell.
void LayoutTest::longValuesStayInTheirCells_data() {
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("value");
    const QString part = QString::fromUtf8("Rulment roată față SKF SKF-0381 (Dacia Logan/Sandero)");
    QTest::newRow("fixed cell") << "" << part;
    QTest::newRow("fixed cell, wrapping") << R"(wrap="true")" << part + " " + part;
    QTest::newRow("growing cell") << R"(canGrow="true")" << part;
    // One word with no spaces, so a growing cell has to break it inside the word.
    QTest::newRow("growing cell, one long word") << R"(canGrow="true")"
                                                 << "SKF-0381-DACIA-LOGAN-SANDERO-MCV-EXPRESS-2012-2020";
}

void LayoutTest::longValuesStayInTheirCells() {
    QFETCH(QString, attributes);
    QFETCH(QString, value);
    MemoryTable t({"articol", "um"});
    t.appendRow({value, "buc"});
    // A5 with 10 mm margins: the name's cell spans 10..50 mm across and starts 10 mm down.
    ReportEngine engine(project(QString(R"(<report name="R"><page size="A5" margins="10,10,10,10"/>
        <data connection="t"><detail height="5">
          <field x="0" y="0" w="40" h="5" size="8" border="true" field="articol" %1/>
          <field x="40" y="0" w="12" h="5" size="8" border="true" field="um"/>
        </detail></data></report>)")
                                    .arg(attributes)));
    engine.setConnection("t", &t);
    engine.exportPdf(pdf());
    QString letters;
    double bottom = 0;
    // Every word except the unit column's "buc" must lie 10–50 mm across and start no higher than
    // 10 mm, with 0.1 mm allowed for rounding. The words are joined so that a dropped letter is
    // caught.
    for (const pdfprobe::Word& w : pdfprobe::words(pdf())) {
        if (w.text == "buc")
            continue;
        letters += w.text;
        QVERIFY2(w.mm.left() >= 10 - 0.1 && w.mm.right() <= 50 + 0.1 && w.mm.top() >= 10 - 0.1,
                 qPrintable(QString("%1 at %2..%3 mm").arg(w.text).arg(w.mm.left()).arg(w.mm.right())));
        bottom = std::max(bottom, w.mm.bottom());
    }
    // Spaces are removed before comparing, so a word broken across lines still matches.
    QCOMPARE(letters, QString(value).remove(' '));
    // Only fixed cells must end by 15 mm, the 10 mm margin plus the 5 mm row; growing cells may
    // reach lower.
    if (!attributes.contains("canGrow"))
        QVERIFY2(bottom <= 15 + 0.1, qPrintable(QString::number(bottom)));
}

void LayoutTest::diacriticsRoundTrip() {
    // Includes the comma-below letters Ș and Ț and the capitals Î, Â and Ă. Both static text and a
    // bold field value must come back unchanged from the PDF's text.
    const QString words = QString::fromUtf8("Șoseaua Ștefan cel Mare, țară, împăratul, până, ÎÂĂȚ");
    MemoryTable t({"partener"});
    t.appendRow({QString::fromUtf8("Pădurețu Ionuț SRL")});
    ReportEngine engine(project(QString(R"(<report name="R" connection="t">%1<title height="20">
        <text x="0" y="0" w="128" h="8">%2</text>
        <field x="0" y="10" w="128" h="8" field="partener" bold="true"/></title></report>)")
                                    .arg(kPage, words)));
    engine.setConnection("t", &t);
    engine.exportPdf(pdf());
    const QString text = pdfprobe::pages(pdf()).join('\n');
    QVERIFY2(text.contains(words), qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8("Pădurețu Ionuț SRL")));
}

void LayoutTest::customPageSize() {
    ReportEngine engine(
        project(R"(<report name="E"><page size="custom" width="50" height="30" margins="2,2,2,2"/>
        <title height="5"><text x="0" y="0" w="46" h="5">eticheta</text></title></report>)"));
    QCOMPARE(engine.exportPdf(pdf()), 1);
    QCOMPARE(pdfprobe::pageSizeMm(pdf()), QString("50 x 30"));
}

void LayoutTest::errorsNameTheCause_data() {
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<QStringList>("mentions");
    // Each row lists fragments the error message must contain, such as the file, element,
    // attribute value, report or connection at fault.
    QTest::newRow("missing file") << QByteArray() << "" << QStringList{"nu poate fi deschis", "p.rav"};
    QTest::newRow("broken xml") << QByteArray("<reportProject><report name='R'>") << ""
                                << QStringList{"p.rav", "XML gresit"};
    QTest::newRow("not a project") << QByteArray("<raport/>") << "" << QStringList{"reportProject"};
    QTest::newRow("unknown element") << QByteArray(
                                            "<reportProject><report name='R'><title height='5'><pie/></title>"
                                            "</report></reportProject>")
                                     << "" << QStringList{"<pie>", "element necunoscut"};
    QTest::newRow("bad number") << QByteArray("<reportProject><report name='R'><title height='cinci'/>"
                                              "</report></reportProject>")
                                << "" << QStringList{"height", "cinci"};
    // The project parses, but it has no report named "Report9", and the message must name it.
    QTest::newRow("unknown report") << QByteArray("<reportProject><report name='R'/></reportProject>")
                                    << "Report9" << QStringList{"Report9"};
    // No table is ever attached for RvDSCMat, so this failure comes after the project has loaded.
    QTest::newRow("missing connection")
        << QByteArray("<reportProject><report name='R'><data connection='RvDSCMat'><detail height='5'>"
                      "<field field='articol'/></detail></data></report></reportProject>")
        << "R" << QStringList{"RvDSCMat"};
}

void LayoutTest::errorsNameTheCause() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reportName);
    QFETCH(QStringList, mentions);
    const QString file = m_dir.filePath("p.rav");
    // Removing the file first keeps an earlier row's file from being loaded by the "missing file"
    // row.
    QFile::remove(file);
    if (!content.isEmpty()) {
        // The QFile lives in this block, so it is closed and its bytes are written out before
        // Project::load reads the file.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    try {
        // Loading, engine construction and export all sit in the try, so a failure at any stage
        // passes, as long as the message matches.
        ReportEngine(Project::load(file)).exportPdf(pdf("err"), reportName);
        QFAIL("no error");
    } catch (const ReportError& e) {
        for (const QString& m : mentions)
            QVERIFY2(e.message().contains(m), qPrintable(e.message()));
    }
    // A failed run must leave no PDF behind, not even a partial one.
    QVERIFY(!QFile::exists(pdf("err")));
}

void LayoutTest::missingFieldPrintsNothing() {
    MemoryTable mat({"articol", "cant_timp"});
    // The table has no valoare column, so sum(RvDSCMat.valoare) cannot be resolved even though the
    // connection exists. The error must name the field, the connection and the report "Deviz".
    ReportEngine engine(project(R"(<report name="Deviz" connection="RvDSCMat"><title height="5">
        <field x="0" y="0" w="40" h="5" field="articol"/></title><summary height="5">
        <expr x="0" y="0" w="40" h="5">sum(RvDSCMat.valoare)</expr></summary></report>)"));
    engine.setConnection("RvDSCMat", &mat);
    try {
        engine.exportPdf(pdf("missing"));
        QFAIL("no error");
    } catch (const ReportError& e) {
        QVERIFY2(e.message().contains("'valoare'") && e.message().contains("'RvDSCMat'") &&
                     e.message().contains("Deviz"),
                 qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(pdf("missing")));
}

void LayoutTest::gridPrintWithGroupsAndTotals() {
    // The Suma column first holds text; setData below replaces each value with the double, so the
    // totals and the ",0.00" format work on numbers.
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"Partener", "Document", "Suma"});
    const QList<std::tuple<QString, QString, double>> data{
        {"Alfa SRL", "F1", 100.5}, {"Alfa SRL", "F2", 200}, {"Beta SA", "F3", 1234.5}};
    for (const auto& [partner, doc, sum] : data)
        model.appendRow(
            {new QStandardItem(partner), new QStandardItem(doc), new QStandardItem(QString::number(sum))});
    for (int r = 0; r < model.rowCount(); ++r)
        model.setData(model.index(r, 2), std::get<2>(data[r]));
    GridPrint grid;
    grid.title = QString::fromUtf8("Fișa client");
    // Going by the expected lines, only model columns 1 and 2 print: column 1 keeps the model's
    // heading "Document", and column 2 is shown as "Valoare". Column 0 groups the rows under a
    // partner line with a "Total" line each (Alfa: 100.5 + 200 = 300,50), then 1.535,00 overall.
    grid.columns = {{1, {}, 30, Qt::AlignLeft, {}, false}, {2, "Valoare", 30, Qt::AlignRight, ",0.00", true}};
    grid.groupColumn = 0;
    QCOMPARE(gridToPdf(model, grid, pdf()), 1);
    QStringList lines = pdfprobe::pages(pdf()).first().split('\n');
    // simplified() collapses the gaps between cells to single spaces, so each printed row compares
    // as, e.g., "F1 100,50".
    for (QString& l : lines)
        l = l.simplified();
    lines.removeAll(QString());
    const QStringList expected{QString::fromUtf8("Fișa client"),
                               "Document Valoare",
                               "Alfa SRL",
                               "F1 100,50",
                               "F2 200,00",
                               "Total 300,50",
                               "Beta SA",
                               "F3 1.234,50",
                               "Total 1.234,50",
                               "Total general 1.535,00",
                               "Pagina 1 din 1"};
    QCOMPARE(lines, expected);
}

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
