/*
 * Checks core::printGrid, which prints a grid as it is shown: its column order, hidden columns,
 * grouping, summaries, filter and number style. init swaps the report output for a hook that
 * records the report name and exports the engine's result as a PDF into a temporary folder. Tests
 * then read the PDF text back through pdfprobe and compare lines. cleanup clears the hook before
 * the grid, dataset and fixture are released.
 */
#include "core/grid/GridPrinting.h"
#include "core/report/LocalReport.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DisplayFormat.h"
#include "report/PdfProbe.h"
#include "support/CoreFixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace platform;

// "Print" of a grid: the grid as it is shown, through the local-report output.
class GridPrintTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        ds = std::make_unique<Dataset>("pgConn");
        ds->setSql("select echipa, lucrare, valoare, cod from (values ('Vopsitorie', 'Lac', "
                   "120.50::numeric(18,2), 'A'), "
                   "('Mecanica', 'Ulei', 80.00, 'B'), ('Vopsitorie', 'Chit', 10.25, 'C'), "
                   "('Mecanica', 'Filtru', 40.10, 'D')) v(echipa, lucrare, valoare, cod)");
        // Only two fields get captions; "echipa" has none, so its header prints the field name.
        ds->setCaption("lucrare", "Lucrare");
        ds->setCaption("valoare", "Valoare");
        ds->setDisplayFormat("valoare", ",0.00");
        QVERIFY(ds->open());
        grid = std::make_unique<DataGrid>();
        grid->setDataset(ds.get());
        // The hook captures this and writes into the test's folder, so cleanup clears it before
        // anything it uses goes away.
        core::setReportOutput([this](const report::ReportEngine& engine, const QString& name) {
            printedName = name;
            engine.exportPdf(dir.filePath("grid.pdf"), name);
        });
    }
    void cleanup() {
        core::setReportOutput({});
        grid.reset();
        ds.reset();
        fixture.reset();
    }

    void printsColumnsAsShownWithGroupTotals() {
        grid->setColumnOrder({"lucrare", "echipa", "valoare"}); // "cod" hidden
        grid->setGroupBy({"echipa"});
        grid->setSummaries({{"valoare", Summary::Sum, ",0.00"}});
        core::printGrid(*grid, "Analiza Devize Auto");
        QCOMPARE(printedName, QString("Analiza Devize Auto"));
        const QString text = pdfprobe::pages(dir.filePath("grid.pdf")).join('\n');
        QVERIFY2(text.contains("Analiza Devize Auto"), qPrintable(text));
        QStringList lines = text.split('\n');
        for (QString& l : lines)
            l = l.simplified();
        lines.removeAll(QString());
        QCOMPARE(lines.indexOf("Lucrare echipa Valoare"), 1);
        // Groups print together, each with its total; then the grand total (Romanian decimals).
        QStringList body = lines.mid(2, 9);
        // Mecanica prints first although the data starts with Vopsitorie, and rows keep dataset
        // order inside a group. Totals: 80,00 + 40,10 = 120,10, then 120,50 + 10,25 = 130,75, and
        // 250,85 overall.
        QCOMPARE(body, QStringList({"Mecanica", "Ulei Mecanica 80,00", "Filtru Mecanica 40,10",
                                    "Total 120,10", "Vopsitorie", "Lac Vopsitorie 120,50",
                                    "Chit Vopsitorie 10,25", "Total 130,75", "Total general 250,85"}));
        // Neither the hidden column's values nor its name reach the paper.
        QVERIFY(!text.contains(" A\n") && !text.contains("cod"));
    }

    // The paper shows the numbers as the screen does: English separators where the issuer works
    // in English.
    void printsNumbersAsTheScreenShowsThem() {
        setNumberStyle(NumberStyle::English);
        grid->setColumnOrder({"lucrare", "valoare"});
        grid->setSummaries({{"valoare", Summary::Sum, ",0.00"}});
        core::printGrid(*grid, "Lista");
        // Set back before the text is checked, so a failure does not leave English style for later
        // tests.
        setNumberStyle(NumberStyle::Romanian);
        const QString text = pdfprobe::pages(dir.filePath("grid.pdf")).join('\n').simplified();
        QVERIFY2(text.contains("Ulei 80.00") && text.contains("250.85") && !text.contains("80,00"),
                 qPrintable(text));
    }

    void followsTheFilteredView() {
        // "Ulei" and "Filtru" contain an "l" yet are expected to be left out. The filter therefore
        // matches the start of the value, ignoring case, and only "Lac" remains.
        grid->setFilterText("lucrare", "l");
        core::printGrid(*grid, "Lista");
        const QString text = pdfprobe::pages(dir.filePath("grid.pdf")).join('\n');
        QVERIFY(text.contains("Lac"));
        QVERIFY(!text.contains("Ulei") && !text.contains("Chit") && !text.contains("Filtru"));
    }

private:
    std::unique_ptr<test::CoreFixture> fixture;
    std::unique_ptr<Dataset> ds;
    std::unique_ptr<DataGrid> grid;
    QTemporaryDir dir;
    QString printedName;
};

QTEST_MAIN(GridPrintTest)
#include "GridPrintTest.moc"
