/*
 * Checks exportGrid and the Tfrm_Export_Grid dialog against a three-row dataset that is opened
 * again for each test, with the files written into a new temporary folder. Most tests export in
 * one format (Excel, text, CSV, HTML or XML) and read the file back through Workbook, plain text
 * lines, unzip or QXmlStreamReader, then compare it with what the grid shows. Dialog tests first
 * queue answers in the fixture's scripted UI, such as file names and shell results, then call
 * exportGrid and read the messages it recorded. Number style is global, so any test that switches
 * it sets it back to Romanian.
 */
#include "core/data/TdmZelto.h"
#include "core/grid/GridExport.h"
#include "core/grid/ProgressAnimation.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "platform/data/Dataset.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DisplayFormat.h"
#include "support/CoreFixture.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace core;
using platform::DataGrid;
using platform::Dataset;

// Registers NumberStyle with the meta-type system, so QTest::addColumn and QFETCH can carry it in
// data-driven rows.
Q_DECLARE_METATYPE(platform::NumberStyle)

namespace {

// Three lines in two groups ("Mecanica" with two, "Vopsitorie" with one), typed cells, shown
// by a grid whose "valoare" has a display format.
const char* kLines = "select grupa, articol, cant, valoare, data_doc, obs, gata from (values "
                     "('Mecanica', 'Ulei 5W30 \"Castrol\"', 4.5, 1065.6::numeric(18,2), date '2026-12-01', "
                     "'tab\tin text', true), "
                     "('Mecanica', 'Filtru ulei', 1, 39.56, date '2026-12-02', '', false), "
                     "('Vopsitorie', 'Lac', 2.25, 120.5, date '2026-12-03', 'ș ț ă', null)) "
                     "v(grupa, articol, cant, valoare, data_doc, obs, gata)";

// Returns the whole file decoded as UTF-8; used both to compare exported text and to check that an
// older file kept its content.
QString readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Empty pieces are dropped, so the final newline adds no entry; a blank line inside an export
// would also drop out of the comparison.
QStringList lines(const QString& path) {
    return readAll(path).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test; the new QTemporaryDir means each test writes into an empty folder,
    // which the folder listing in fetchFailingHalfwayLeavesNoFile relies on. With the default
    // Romanian style, the ",0.00" format shows 1065.6 as "1.065,60".
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        fx = std::make_unique<test::CoreFixture>();
        ds = std::make_unique<Dataset>(TdmZelto::kPgConn);
        ds->setSql(kLines);
        ds->setDisplayFormat("valoare", ",0.00");
        QVERIFY(ds->open());
        grid = std::make_unique<DataGrid>();
        grid->setDataset(ds.get());
    }
    // Order follows the dependencies: the grid points at the dataset, and the dataset uses the
    // fixture's connection. The folder stays until the next init replaces it.
    void cleanup() {
        grid.reset();
        ds.reset();
        fx.reset();
    }

    // Sheet row 0 is the header, and columns follow the field order of kLines (grupa 0, articol 1
    // … gata 6). So (1, 3) is the first row's valoare, stored as the double 1065.6 and not as
    // "1.065,60", and (3, 5) is the third row's obs.
    void excelKeepsNumbersAndDates() {
        const QString path = dir->filePath("e.xlsx");
        exportGrid(*grid, ExportFormat::Excel, path, true);
        const platform::Workbook book = platform::Workbook::read(path);
        const platform::Sheet& sheet = book.sheet();
        QCOMPARE(sheet.rowCount(), 1 + 3);
        QCOMPARE(sheet.text(0, 1), QString("articol"));
        QCOMPARE(sheet.text(1, 1), QString("Ulei 5W30 \"Castrol\""));
        QCOMPARE(sheet.value(1, 2).typeId(), QMetaType::Double);
        QCOMPARE(sheet.value(1, 2).toDouble(), 4.5);
        QCOMPARE(sheet.value(1, 3).toDouble(), 1065.6);
        QCOMPARE(sheet.value(1, 4).toDate(), QDate(2026, 12, 1));
        QCOMPARE(sheet.value(1, 6).toBool(), true);
        QCOMPARE(sheet.text(3, 5), QString("ș ț ă"));
    }

    // Hidden columns stay out, moved ones go where they are shown, under the captions shown
    // (a translated one too), each value as shown; also after a layout is restored.
    void writesWhatTheGridShows() {
        grid->setColumnVisible("grupa", false);
        grid->setColumnVisible("obs", false);
        QHeaderView* header = grid->view()->horizontalHeader();
        // moveSection works on visual indexes, so the logical index of "valoare" is first turned
        // into its current visual position and then moved to the front.
        header->moveSection(header->visualIndex(ds->fieldIndex("valoare")), 0);
        // The caption is set only on the model. The grid restored from the layout below does not
        // get it back, so its expected header still reads "articol".
        grid->model()->setHeaderData(ds->fieldIndex("articol"), Qt::Horizontal, "Article");
        // Romanian style: a thousands dot and a decimal comma, dates as day.month.year, booleans
        // as True/False, and the null "gata" of the third row as an empty last cell.
        const QStringList expected{"valoare\tarticol\tcant\tdata_doc\tgata",
                                   "1.065,60\tUlei 5W30 \"Castrol\"\t4,5\t01.12.2026\tTrue",
                                   "39,56\tFiltru ulei\t1\t02.12.2026\tFalse",
                                   "120,50\tLac\t2,25\t03.12.2026\t"};
        exportGrid(*grid, ExportFormat::Text, dir->filePath("shown"), true);
        QStringList shown = expected;
        shown[0].replace("\tarticol\t", "\tArticle\t");
        QCOMPARE(lines(dir->filePath("shown")), shown);

        DataGrid restored;
        restored.setDataset(ds.get());
        // The saved layout must carry the hidden columns and the new order for the second export
        // to match.
        QVERIFY(restored.restoreLayout(grid->saveLayout()));
        exportGrid(restored, ExportFormat::Text, dir->filePath("restored"), true);
        QCOMPARE(lines(dir->filePath("restored")), expected);
    }

    // Each group opens with a line holding "+" when collapsed or "-" when expanded, the group
    // value and its row count. It ends with a footer holding the group sum, e.g. 1065.60 + 39.56 =
    // 1105.16 for Mecanica.
    void groupsExpandedOrCollapsed() {
        grid->setGroupBy({"grupa"});
        grid->setGroupSummaries({{"valoare", platform::Summary::Sum, ",0.00"}});
        grid->model()->setGroupExpanded(0, false); // collapsed on screen, written all the same
        grid->setColumnOrder({"articol", "valoare"});
        // With true, the detail rows of every group are written, including the group that is
        // collapsed on screen.
        exportGrid(*grid, ExportFormat::Text, dir->filePath("expanded"), true);
        QCOMPARE(lines(dir->filePath("expanded")),
                 (QStringList{"articol\tvaloare", "+ grupa: Mecanica (2)\t",
                              "Ulei 5W30 \"Castrol\"\t1.065,60", "Filtru ulei\t39,56", "\t1.105,16",
                              "- grupa: Vopsitorie (1)\t", "Lac\t120,50", "\t120,50"}));
        // With false, only each group's header and sum footer remain, whatever the groups show on
        // screen.
        exportGrid(*grid, ExportFormat::Text, dir->filePath("collapsed"), false);
        QCOMPARE(lines(dir->filePath("collapsed")),
                 (QStringList{"articol\tvaloare", "+ grupa: Mecanica (2)\t", "\t1.105,16",
                              "- grupa: Vopsitorie (1)\t", "\t120,50"}));
    }

    // Every value quoted; between them ";" where numbers have a decimal comma (a spreadsheet set
    // up for Romanian splits on it), a tab where they have a decimal point.
    void csvQuotesEveryValueAndSeparatesUnambiguously_data() {
        QTest::addColumn<platform::NumberStyle>("style");
        QTest::addColumn<QStringList>("lines");
        // The embedded quote is doubled inside the quoted value, and the tab in "obs" stays inside
        // its quotes, so it cannot split the line.
        QTest::newRow("romanian")
            << platform::NumberStyle::Romanian
            << QStringList{"\"articol\";\"cant\";\"valoare\";\"obs\"",
                           "\"Ulei 5W30 \"\"Castrol\"\"\";\"4,5\";\"1.065,60\";\"tab\tin text\""};
        QTest::newRow("english")
            << platform::NumberStyle::English
            << QStringList{"\"articol\"\t\"cant\"\t\"valoare\"\t\"obs\"",
                           "\"Ulei 5W30 \"\"Castrol\"\"\"\t\"4.5\"\t\"1,065.60\"\t\"tab\tin text\""};
    }
    // Only the header and the first data row are compared.
    void csvQuotesEveryValueAndSeparatesUnambiguously() {
        QFETCH(platform::NumberStyle, style);
        QFETCH(QStringList, lines);
        platform::setNumberStyle(style);
        grid->setColumnOrder({"articol", "cant", "valoare", "obs"});
        exportGrid(*grid, ExportFormat::Csv, dir->filePath("c.csv"), true);
        // Restored before the comparison, so a failing QCOMPARE cannot leave the English style in
        // force for later tests.
        platform::setNumberStyle(platform::NumberStyle::Romanian);
        // "::lines" reaches the file-level helper, because the fetched local named lines hides it.
        QCOMPARE(::lines(dir->filePath("c.csv")).mid(0, 2), lines);
    }

    // A numeric column without a format keeps its decimals in the spreadsheet as on screen.
    void excelShowsDecimalsAsRead() {
        Dataset amounts(TdmZelto::kPgConn);
        amounts.setSql(
            "select x from (values (1007.00::numeric(18,2)), (0.125::numeric(18,3)), (12::numeric)) v(x)");
        QVERIFY(amounts.open());
        DataGrid g;
        g.setDataset(&amounts);
        const QString path = dir->filePath("d.xlsx");
        exportGrid(g, ExportFormat::Excel, path, true);
        QProcess unzip;
        // An xlsx file is a zip archive, and "unzip -p" prints the styles part, which holds the
        // number formats, to standard output. This test therefore needs the unzip program on the
        // path.
        unzip.start("unzip", {"-p", path, "xl/styles.xml"});
        QVERIFY(unzip.waitForFinished());
        const QString styles = QString::fromUtf8(unzip.readAllStandardOutput());
        // Scale 2 must give "#,##0.00" and scale 3 "#,##0.000"; on failure the whole styles text
        // is printed.
        QVERIFY2(styles.contains("formatCode=\"#,##0.00\"") && styles.contains("formatCode=\"#,##0.000\""),
                 qPrintable(styles));
        const platform::Workbook book = platform::Workbook::read(path);
        // Row 0 is the header, so row 1 holds 1007.00 and row 3 holds the unconstrained 12.
        QCOMPARE(book.sheet().value(1, 0).toDouble(), 1007.0);
        QCOMPARE(book.sheet().value(3, 0).toDouble(), 12.0);
    }

    void htmlAndXmlParseBack() {
        exportGrid(*grid, ExportFormat::Html, dir->filePath("h.html"), true);
        const QString html = readAll(dir->filePath("h.html"));
        QVERIFY(html.contains("<th>articol</th>"));
        QVERIFY(html.contains("Ulei 5W30 &quot;Castrol&quot;"));
        // Four rows: the header row plus the three data rows.
        QCOMPARE(html.count("<tr>"), 4);

        exportGrid(*grid, ExportFormat::Xml, dir->filePath("x.xml"), true);
        QFile f(dir->filePath("x.xml"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        // The header is not written as a Row element, so only the three data rows are counted.
        int rows = 0;
        QString lacObs;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Row")
                ++rows;
            // Each "obs" cell overwrites lacObs, so the value kept is the last one, from the "Lac"
            // row.
            if (xml.isStartElement() && xml.name() == u"Cell" && xml.attributes().value("Column") == u"obs")
                lacObs = xml.readElementText();
        }
        QVERIFY(!xml.hasError());
        QCOMPARE(rows, 3);
        QCOMPARE(lacObs, QString("ș ț ă"));
    }

    // Every row of the result, also those the grid has not fetched yet.
    void writesRowsNotFetchedYet() {
        Dataset articles(TdmZelto::kPgConn);
        articles.setSql("select articol, um from articol order by articol");
        // With pages of 50 rows, open loads only the first page, as loadedCount confirms; the
        // export has to fetch the rest itself.
        articles.setPageSize(50);
        QVERIFY(articles.open());
        QCOMPARE(articles.loadedCount(), 50);
        DataGrid g;
        g.setDataset(&articles);
        exportGrid(g, ExportFormat::Csv, dir->filePath("all.csv"), true);
        // One header line plus one line per article, counted directly in the database.
        QCOMPARE(lines(dir->filePath("all.csv")).size(),
                 1 + fx->db.scalar("select count(*) from articol").toInt());
    }

    // Rows that stop coming halfway make no file: the export fails with the database's text in
    // one message, and a file already at the chosen name stays as it was.
    void fetchFailingHalfwayLeavesNoFile() {
        Dataset failing(TdmZelto::kPgConn);
        // The division fails at i = 300, which lies in the sixth page of 50 (rows 251 to 300).
        // Open succeeds on the first page, so the failure comes only while the export fetches.
        failing.setSql("select i, 10 / (300 - i) as q from generate_series(1, 1000) i");
        failing.setPageSize(50);
        QVERIFY(failing.open());
        DataGrid g;
        g.setDataset(&failing);
        const QString path = dir->filePath("x.csv");
        // A file already at the chosen name, whose content must survive the failed export.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old export\n");
        old.close();
        // Queued as the answer of the scripted save dialog.
        fx->ui->fileAnswers << path;
        Tfrm_Export_Grid dialog;
        dialog.setGrid(&g);
        dialog.setFormat(ExportFormat::Csv);
        dialog.show();
        dialog.exportGrid();
        const QStringList errors = fx->ui->texts("error");
        QVERIFY2(errors.size() == 1 &&
                     errors[0].startsWith(" Eroare la export in Csv EDatabaseError cu mesajul:  ") &&
                     errors[0].contains("division by zero"),
                 qPrintable(errors.join(" | ")));
        QVERIFY(fx->ui->texts("info").isEmpty());
        QCOMPARE(readAll(path), QString("old export\n"));
        // The folder holds only the old file, so no partial or temporary file is left behind.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"x.csv"});
        QVERIFY(dialog.isVisible());
        // No file name is recorded, because nothing was written.
        QVERIFY(dialog.fileName().isEmpty());
    }

    // Display masks map to spreadsheet number formats: a leading "," becomes the "#,##0" grouping,
    // each section of a two-part mask is mapped on its own, plain digit masks pass through,
    // literal text is put in double quotes, and an empty mask gives an empty format.
    void spreadsheetFormats_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("format");
        QTest::newRow("grouped, optional decimals") << "##,###.##"
                                                    << "#,###.##";
        QTest::newRow("grouped, two sections") << ",0.00;-,0.00"
                                               << "#,##0.00;-#,##0.00";
        QTest::newRow("plain decimals") << "0.000"
                                        << "0.000";
        QTest::newRow("optional decimals only") << "0.#####"
                                                << "0.#####";
        QTest::newRow("literal suffix") << "0.00 lei"
                                        << "0.00\" lei\"";
        QTest::newRow("none") << ""
                              << "";
    }
    void spreadsheetFormats() {
        QFETCH(QString, mask);
        QFETCH(QString, format);
        QCOMPARE(spreadsheetNumberFormat(mask), format);
    }

    void dialogNamesTheWrittenFile_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // Text appends ".txt" even to a name that already ends in it, Excel adds ".xlsx" to a bare
        // name, and CSV keeps a name that already has its extension.
        QTest::newRow("text always appends") << int(ExportFormat::Text) << "a.txt"
                                             << "a.txt.txt";
        QTest::newRow("excel adds its extension") << int(ExportFormat::Excel) << "ExportGrid"
                                                  << "ExportGrid.xlsx";
        QTest::newRow("csv keeps a given extension") << int(ExportFormat::Csv) << "b.csv"
                                                     << "b.csv";
    }
    void dialogNamesTheWrittenFile() {
        QFETCH(int, format);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        fx->ui->fileAnswers << dir->filePath(chosen);
        Tfrm_Export_Grid dialog;
        dialog.setGrid(grid.get());
        dialog.setFormat(ExportFormat(format));
        dialog.show();
        dialog.exportGrid();
        QCOMPARE(dialog.fileName(), dir->filePath(written));
        QVERIFY(QFile::exists(dir->filePath(written)));
        // Exactly one info message, naming the file that was actually written.
        QCOMPARE(fx->ui->texts("info"), QStringList{" Export reusit in " + dir->filePath(written)});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void cancelAndFailureKeepTheDialogOpen() {
        Tfrm_Export_Grid dialog;
        dialog.setGrid(grid.get());
        dialog.setFormat(ExportFormat::Csv);
        dialog.show();
        dialog.exportGrid(); // save dialog cancelled
        QVERIFY(fx->ui->messages.isEmpty());
        QVERIFY(dialog.isVisible());
        // The folder does not exist, so creating the file fails.
        fx->ui->fileAnswers << "/nu/exista/folderul/x.csv";
        dialog.exportGrid();
        QCOMPARE(fx->ui->texts("error").size(), 1);
        QVERIFY2(fx->ui->lastText().startsWith(" Eroare la export in Csv EFCreateError cu mesajul:  "),
                 qPrintable(fx->ui->lastText()));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.fileName().isEmpty());
    }

    void openingTheExportedFile_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("listed code") << 2 << "Fisier Inexistent!";
        QTest::newRow("code outside the table")
            << 4 << "Sistemul nu a putut deschide fisierul (cod de eroare 4).";
        QTest::newRow("success") << 42 << "";
    }
    void openingTheExportedFile() {
        QFETCH(int, code);
        QFETCH(QString, message);
        QCOMPARE(openExportedFile(QString()), QString()); // before any export: nothing
        QVERIFY(fx->ui->shellCalls.isEmpty());
        // Queued result of the next shell open. Here 2 maps to a listed message, 4 (not in the
        // table) to a generic message naming the code, and 42 to no message.
        fx->ui->shellResults << code;
        QCOMPARE(openExportedFile("/tmp/x.xlsx"), message);
        // The returned message is also the one error shown; on success nothing is shown.
        QCOMPARE(fx->ui->texts("error"), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void progressBarCycle() {
        // For width 100 the expected pairs repeat after 200 ticks: tick 200 gives the same pair as
        // tick 0.
        QCOMPARE(ProgressAnimation::barAt(0, 100), qMakePair(0, 2));
        QCOMPARE(ProgressAnimation::barAt(49, 100), qMakePair(0, 100));
        QCOMPARE(ProgressAnimation::barAt(50, 100), qMakePair(2, 100));
        QCOMPARE(ProgressAnimation::barAt(99, 100), qMakePair(100, 100));
        QCOMPARE(ProgressAnimation::barAt(149, 100), qMakePair(0, 100));
        QCOMPARE(ProgressAnimation::barAt(199, 100), qMakePair(0, 0));
        QCOMPARE(ProgressAnimation::barAt(200, 100), qMakePair(0, 2));
    }

private:
    std::unique_ptr<test::CoreFixture> fx;
    std::unique_ptr<Dataset> ds;
    std::unique_ptr<DataGrid> grid;
    // Replaced in each init, which removes the previous test's folder.
    std::unique_ptr<QTemporaryDir> dir;
};

QTEST_MAIN(ExportTest)
#include "ExportTest.moc"
