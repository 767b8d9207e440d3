// The producer-code import and the CANA update, driven through their buttons, with workbooks
// other programs wrote and workbooks our own writers make, against the demo database.
#include "WorkbookWriter.h"
#include "articles/Windows.h"
#include "articles/imports/TfrmActualizareCana.h"
#include "articles/imports/TfrmImportExcelCodLaProducator.h"
#include "platform/data/Dataset.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/WindowRegistry.h"
#include "support/CoreFixture.h"
#include "support/ListWindows.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using articles::TfrmActualizareCana;
using articles::TfrmImportExcelCodLaProducator;
using workbooks::SheetSpec;

using test::press;

namespace {

// Article names in the demo data that the producer lists refer to.
const QString kOil = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)";
const QString kPads = "Plăcuțe frână față Bosch BSH-0051 (Dacia Logan/Sandero)";
const QString kDisc = "Filtru ulei Bosch BSH-0012 (Renault Clio/Megane)";

// A producer list: header, rows naming demo articles, then `filler` rows naming nothing.
SheetSpec producerList(int filler = 0) {
    // The header uses a dash, a blank and "(%)", which must become the column names codart,
    // detaliu_text and pret_.
    SheetSpec s{"Lista", {{"Articol", "Cod-Art", "Detaliu text", "Pret (%)", "Data lista"}}};
    // Names an article with a code: the update should write this one.
    s.rows << QVariantList{"Filtru F026", "F026407011", kOil, 38.5, QDate(2026, 3, 2)};
    // Marked "-" in the first column: the update passes this row over.
    s.rows << QVariantList{"-", "0986494051", kPads, 142, QDate(2026, 3, 2)};
    // Names an article but has no code: the update leaves it alone.
    s.rows << QVariantList{"Filtru F012", QVariant(), kDisc, 41.2, QVariant()};
    // A numeric code for an article missing from the catalog; it reaches the table as text.
    s.rows << QVariantList{"Disc", 986479123, "Disc frana (nu e in catalog)", 99, QVariant()};
    // Filler rows name no demo article and make the file large enough for the bulk loader.
    for (int i = 0; i < filler; ++i)
        s.rows << QVariantList{"x", QString("C%1").arg(i), QString("Articol furnizor %1").arg(i), i,
                               QVariant()};
    return s;
}

SheetSpec canaSheet(const QString& name = "CANAMED") {
    SheetSpec s{name, {}};
    QVariantList header;
    // The header row is the importer's own expected column list, so the order matches unless a
    // test changes it.
    for (const QString& c : TfrmActualizareCana::expectedColumns())
        header << c;
    s.rows << header;
    // Each row has sixteen cells; the wholesale and retail prices go into the twelfth and
    // thirteenth cells (indices 11 and 12).
    const auto row = [&](const QString& cnpm, const QVariant& rid, const QVariant& am) {
        s.rows << QVariantList{cnpm,      cnpm + "-1", "PRODUS " + cnpm, "SOL.",         "10%", "FIRMA SA",
                               "ROMANIA", "DCI",       "Cutie x 1",      "OTC",          10.0,  rid,
                               am,        "activ",     "autorizat",      "comercializat"};
    };
    // The prices are numbers here.
    row("W52314001", 15.42, 19.55);
    // Text with a comma as the decimal mark must give 4.51.
    row("W64082001", "4,51", 6.25);
    // Thousands separators both ways round must give 1234.56 and 1234.5.
    row("W99999999", "1,234.56", "1.234,5");
    return s;
}

} // namespace

// Needed so that QList<SheetSpec> can be a QTest data column.
Q_DECLARE_METATYPE(QList<SheetSpec>)

class ImportsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // A new fixture and a new registry of windows for each test.
        fx = std::make_unique<test::CoreFixture>();
        articles::registerWindows();
    }
    void cleanup() {
        // Every window is destroyed before the fixture is reset.
        platform::windows().destroyAll();
        fx.reset();
    }

    void headersBecomeColumnNames_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("name");
        QTest::newRow("dash") << "Cod-Art"
                              << "codart";
        QTest::newRow("blank") << "Detaliu text"
                               << "detaliu_text";
        QTest::newRow("percent") << "Pret (%)"
                                 << "pret_";
        QTest::newRow("comma") << "Cant, min"
                               << "cant__min";
        QTest::newRow("letters kept") << "Preț-Vânzare"
                                      << "prețvânzare";
    }
    void headersBecomeColumnNames() {
        QFETCH(QString, header);
        QFETCH(QString, name);
        QCOMPARE(articles::columnNameOf(header), name);
    }

    // 2504 rows through the bulk loader; the view shows rows 1000 and 2000 on the way and ends
    // on the last; then only the codes that differ are written, rows marked "-" and rows without
    // a code are passed over.
    void producerCodesImportedAndUpdated() {
        QTemporaryDir dir;
        // 4 named rows plus 2500 filler rows gives 2504 data rows.
        workbooks::writeXlsx(dir.filePath("coduri.xlsx"), {producerList(2500)});
        auto* w = platform::windows().get<TfrmImportExcelCodLaProducator>("TfrmImportExcelCodLaProducator");
        w->show();
        QList<int> shownRows;
        // Records each row the view moves to during the import, so that progress can be checked.
        connect(w->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [&](const QModelIndex& i) { shownRows << i.row(); });
        fx->ui->fileAnswers << dir.filePath("coduri.xlsx");
        press(w, "Importa Fisier Excel");
        QCOMPARE(fx->ui->texts(), QStringList{"Fisierul Excel a fost importat!"});
        // Row 0 of the view holds the header, so the data run from 1 to 2504 and the view stops at
        // 1000, 2000 and then the last.
        QCOMPARE(shownRows, (QList<int>{1000, 2000, 2504}));
        // Row 0, column 1 shows the column name made from "Cod-Art".
        QCOMPARE(w->view()->model()->data(w->view()->model()->index(0, 1)).toString(), QString("codart"));
        // Only data rows are stored: the header does not become a row.
        QCOMPARE(fx->db.scalar("select count(*) from a_upd_codp").toInt(), 2504);
        QCOMPARE(fx->db
                     .scalar("select string_agg(column_name, ',' order by ordinal_position) from "
                             "information_schema.columns where table_name = 'a_upd_codp'")
                     .toString(),
                 QString("articol,codart,detaliu_text,pret_,data_lista"));
        // The numeric code is stored as text and the missing date as empty.
        QCOMPARE(fx->db
                     .scalar("select concat(codart, '/', pret_, '/', data_lista) from a_upd_codp where "
                             "detaliu_text = 'Disc frana (nu e in catalog)'")
                     .toString(),
                 QString("986479123/99/"));
        QVERIFY(fx->db.scalar("select data_lista from a_upd_codp where codart = 'F026407011'").toString() ==
                "2026-03-02");
        // The empty code cell is stored as null.
        QVERIFY(fx->db.scalar("select codart is null from a_upd_codp where detaliu_text = '" + kDisc + "'")
                    .toBool());

        // Read before the update, to show that the row marked "-" keeps its code.
        const QString before =
            fx->db.scalar("select cod_la_producator from articol where articol = '" + kPads + "'").toString();
        fx->ui->clear();
        press(w, "Update cod_la_producator");
        // Only the oil filter changes: the "-" row is passed over, the row without a code is
        // skipped and the last one names no article.
        QCOMPARE(fx->ui->texts(), QStringList{"Datele au fost updatate! Coduri modificate: 1"});
        QCOMPARE(
            fx->db.scalar("select cod_la_producator from articol where articol = '" + kOil + "'").toString(),
            QString("F026407011"));
        QCOMPARE(
            fx->db.scalar("select cod_la_producator from articol where articol = '" + kPads + "'").toString(),
            before);
        // The row without a code leaves the demo code in place.
        QCOMPARE(
            fx->db.scalar("select cod_la_producator from articol where articol = '" + kDisc + "'").toString(),
            QString("BSH-0012"));
        fx->ui->clear();
        // Run again, every code already matches, so none is written.
        press(w, "Update cod_la_producator");
        QCOMPARE(fx->ui->texts(), QStringList{"Datele au fost updatate! Coduri modificate: 0"});
    }

    // A supplier list saved by other programs: every cell reaches a_upd_codp, the codes built by
    // formulas included, and the update writes them.
    void otherProgramsWorkbooksImportedAndApplied_data() {
        QTest::addColumn<QString>("file");
        for (const char* f : {"furnizor-openpyxl.xlsx", "furnizor-libreoffice.xlsx",
                              "furnizor-libreoffice.xls", "furnizor-libreoffice.ods"})
            QTest::newRow(f) << QString(f);
    }
    void otherProgramsWorkbooksImportedAndApplied() {
        QFETCH(QString, file);
        auto* w = platform::windows().get<TfrmImportExcelCodLaProducator>("TfrmImportExcelCodLaProducator");
        // The workbooks are read from the source tree, found through an environment variable.
        fx->ui->fileAnswers << qEnvironmentVariable("RUVAZUR_SOURCE_DIR") + "/tests/platform/workbooks/" +
                                   file;
        press(w, "Importa Fisier Excel");
        QCOMPARE(fx->ui->texts(), QStringList{"Fisierul Excel a fost importat!"});
        // Every row, sorted by detail text and code, joined into one string; the extra columns
        // pret_lei and adaos, the two blanks in "Doua  spatii" and the code computed by a formula
        // must all arrive.
        QCOMPARE(
            fx->db
                .scalar("select string_agg(concat_ws('|', articol, codart, detaliu_text, pret_, data_lista, "
                        "pret_lei, adaos), '/' order by detaliu_text, codart) from a_upd_codp")
                .toString(),
            QString("x|C1|Articol furnizor 1|1/x|C1|Articol furnizor 1|1/Disc|986479123|Disc frana (nu e in "
                    "catalog)|99/y|C2|Doua  spatii|2.5/Filtru F026|F026407011|" +
                    kOil + "|38.5|2026-03-02|142.5|0.25/Filtru F012|F012-X|" + kDisc + "|77/-|0986494051|" +
                    kPads + "|142|2026-03-02|99.9|0.1"));
        const QString pads =
            fx->db.scalar("select cod_la_producator from articol where articol = '" + kPads + "'").toString();
        fx->ui->clear();
        press(w, "Update cod_la_producator");
        // The oil filter and the F012 row, whose code comes from a formula, change; the "-" row
        // does not.
        QCOMPARE(fx->ui->texts(), QStringList{"Datele au fost updatate! Coduri modificate: 2"});
        const auto code = [&](const QString& article) {
            return fx->db.scalar("select cod_la_producator from articol where articol = '" + article + "'")
                .toString();
        };
        QCOMPARE(code(kOil), QString("F026407011"));
        QCOMPARE(code(kDisc), QString("F012-X"));
        QCOMPARE(code(kPads), pads);
    }

    // Bad files and bad headers: a clear message, and nothing left that "Update" would apply:
    // the table of the file imported before is gone with the refusal.
    void refusedFileLeavesNothingToApply_data() {
        QTest::addColumn<QList<SheetSpec>>("sheets");
        QTest::addColumn<QString>("otherProgramsFile");
        QTest::addColumn<QString>("says");
        QTest::newRow("repeated name") << QList<SheetSpec>{{"F", {{"Cod-Art", "CodArt"}, {"1", "2"}}}}
                                       << QString() << "Coloanele A si B au acelasi nume: codart.";
        QTest::newRow("empty header")
            << QList<SheetSpec>{{"F", {{"Articol", QVariant(), "Pret"}, {"a", "b", 1}}}} << QString()
            << "Coloana B nu are nume pe primul rand al foii.";
        QTest::newRow("only signs") << QList<SheetSpec>{{"F", {{"Articol", "(%)"}, {"a", 1}}}} << QString()
                                    << "Coloana B (\"(%)\") nu da un nume de coloana.";
        QTest::newRow("empty sheet")
            << QList<SheetSpec>{{"Goala", {}}} << QString()
            << "Foaia Goala a fisierului Excel este goala: nu are capul de tabel pe primul "
               "rand.";
        QTest::newRow("too long") << QList<SheetSpec>{{"F", {{QString(70, 'a')}, {1}}}} << QString()
                                  << "are un nume prea lung";
        QTest::newRow("formula without its result")
            << QList<SheetSpec>{} << "formula-fara-rezultat-openpyxl.xlsx"
            << "nu are rezultatul formulei";
    }
    void refusedFileLeavesNothingToApply() {
        QFETCH(QList<SheetSpec>, sheets);
        QFETCH(QString, otherProgramsFile);
        QFETCH(QString, says);
        QTemporaryDir dir;
        workbooks::writeXlsx(dir.filePath("bun.xlsx"), {producerList()});
        // A test with no sheets gets an empty placeholder sheet, since its bad file comes from the
        // source tree instead.
        workbooks::writeXlsx(dir.filePath("f.xlsx"), sheets.isEmpty() ? QList<SheetSpec>{{"F", {}}} : sheets);
        const QString oil =
            fx->db.scalar("select cod_la_producator from articol where articol = '" + kOil + "'").toString();
        auto* w = platform::windows().get<TfrmImportExcelCodLaProducator>("TfrmImportExcelCodLaProducator");
        // A good file is imported first, so that a table exists for the refusal to remove.
        fx->ui->fileAnswers << dir.filePath("bun.xlsx");
        w->importFile();
        QCOMPARE(fx->ui->texts(), QStringList{"Fisierul Excel a fost importat!"});
        fx->ui->clear();
        fx->ui->fileAnswers << (otherProgramsFile.isEmpty()
                                    ? dir.filePath("f.xlsx")
                                    : qEnvironmentVariable("RUVAZUR_SOURCE_DIR") +
                                          "/tests/platform/workbooks/" + otherProgramsFile);
        w->importFile();
        // Exactly one message for the refusal.
        QCOMPARE(fx->ui->messages.size(), 1);
        QVERIFY2(fx->ui->lastText().contains(says), qPrintable(fx->ui->lastText()));
        fx->ui->clear();
        press(w, "Update cod_la_producator");
        // Update finds nothing to apply: the earlier import's table is gone as well.
        QCOMPARE(fx->ui->texts("warning"),
                 QStringList{"Importati intai fisierul Excel (Importa Fisier Excel)."});
        // The article's code is unchanged.
        QCOMPARE(
            fx->db.scalar("select cod_la_producator from articol where articol = '" + kOil + "'").toString(),
            oil);
    }

    void cancelledOrUnreadableFilesAreSaid() {
        auto* w = platform::windows().get<TfrmImportExcelCodLaProducator>("TfrmImportExcelCodLaProducator");
        // No file answer is queued, so choosing a file is cancelled.
        w->importFile();
        QCOMPARE(fx->ui->texts("warning"), QStringList{"Nu s-a ales nici un fisier..."});
        QTemporaryDir dir;
        QFile f(dir.filePath("pret.xlsx"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A text file with an Excel extension; it is refused for its content, not its name.
        f.write("articol;cod\n");
        f.close();
        fx->ui->fileAnswers << f.fileName();
        w->importFile();
        QCOMPARE(
            fx->ui->texts("error"),
            QStringList{"Fisierul pret.xlsx nu este un fisier Excel (.xls, .xlsx) sau OpenDocument (.ods)."});
        fx->ui->clear();
        // Nothing was imported, so the update only warns.
        w->updateCodes();
        QCOMPARE(fx->ui->texts("warning"),
                 QStringList{"Importati intai fisierul Excel (Importa Fisier Excel)."});
    }

    // A header full of SQL is a column name like any other: quoted, it alters no statement.
    void headersNeverAlterTheStatement() {
        QTemporaryDir dir;
        // The header tries to close the quoted name and add statements after it.
        const QString evil = "x\" text); drop table articol; --";
        workbooks::writeOds(dir.filePath("f.ods"), {{"F", {{"Articol", evil, "Cod'Art"}, {"a", "b", "c"}}}});
        auto* w = platform::windows().get<TfrmImportExcelCodLaProducator>("TfrmImportExcelCodLaProducator");
        fx->ui->fileAnswers << dir.filePath("f.ods");
        w->importFile();
        QCOMPARE(fx->ui->texts(), QStringList{"Fisierul Excel a fost importat!"});
        // The article table is still there and still has rows.
        QVERIFY(fx->db.scalar("select count(*) from articol").toInt() > 0);
        QCOMPARE(
            fx->db
                .scalar("select count(*) from information_schema.columns where table_name = 'a_upd_codp' "
                        "and column_name = '" +
                        QString(articles::columnNameOf(evil)).replace("'", "''") + "'")
                .toInt(),
            1);
        fx->ui->clear();
        // The file has none of the required columns besides Articol, so the update refuses with
        // the list of them.
        w->updateCodes();
        QCOMPARE(
            fx->ui->texts("warning"),
            QStringList{"Fisierul importat trebuie sa aiba coloanele Articol, Cod-Art si Detaliu text."});
    }

    // The list into cana_medicamente (twelve values, prices typed as text too), then the
    // articles with a matching CNPM code repriced after a copy of the article table.
    void canaImportedAndArticlesRepriced() {
        QTemporaryDir dir;
        // The first sheet's header is not the CANA header, so only CANAMED is offered.
        workbooks::writeXls(dir.filePath("cana.xls"), {{"Lista$Veche", {{"a"}}}, canaSheet()});
        auto* w = platform::windows().get<TfrmActualizareCana>("TfrmActualizareCana");
        w->show();
        QVERIFY(!w->importDone());
        // Before any import, updating the prices only asks for the import.
        press(w, "Actualizare preturi in Articole");
        QCOMPARE(fx->ui->texts(), QStringList{"Efectuati importul pentru a actualiza preturile."});
        fx->ui->clear();
        fx->ui->fileAnswers << dir.filePath("cana.xls");
        press(w, "Alege fisier EXCEL");
        QCOMPARE(w->sheetChoice()->count(), 1);
        QCOMPARE(w->sheetChoice()->currentText(), QString("CANAMED"));
        // Choosing the sheet in the combo box starts the import.
        emit w->sheetChoice()->activated(0);
        QCOMPARE(fx->ui->texts(), QStringList{"S-a efectuat importul"});
        QVERIFY(w->importDone());
        QCOMPARE(w->dataset()->recordCount(), 3);
        QCOMPARE(
            fx->db
                .scalar("select concat_ws('|', cod_cnpm, cod_cim, den_produs, forma, concentr, firma, dci, "
                        "ambalaj, grupa, pret_rid, pret_am, tara) from cana_medicamente where cod_cnpm = "
                        "'W64082001'")
                .toString(),
            QString("W64082001|W64082001-1|PRODUS W64082001|SOL.|10%|FIRMA SA|DCI|Cutie x "
                    "1|OTC|4.51|6.25|ROMANIA"));
        // Prices typed as text with thousands, either way round.
        QCOMPARE(fx->db
                     .scalar("select pret_rid || '|' || pret_am from cana_medicamente where cod_cnpm = "
                             "'W99999999'")
                     .toString(),
                 QString("1234.56|1234.5"));

        const int articles = fx->db.scalar("select count(*) from articol").toInt();
        fx->ui->clear();
        // A copy of the article table is made first, with as many rows as the article table.
        press(w, "Actualizare preturi in Articole");
        QCOMPARE(fx->ui->texts(), QStringList{"S-au actualizat preturile articolelor."});
        QCOMPARE(fx->db.scalar("select count(*) from articol_copie_cana").toInt(), articles);
        // The detail gets "PAM" in front of the retail price; the wholesale price also becomes the
        // selling price, and the price date becomes today.
        QCOMPARE(
            fx->db
                .scalar("select concat_ws('|', detaliu_articol, pret_ridicata, pret_vanz_lei, pret_amanunt, "
                        "data_pret = current_date) from articol where cod_cnpm = 'W52314001'")
                .toString(),
            QString("PAM19.55|15.42|15.42|19.55|t"));
        // An article whose CNPM code is not in the list is left untouched.
        QVERIFY(fx->db.scalar("select detaliu_articol is null from articol where cod_cnpm = 'W60215001'")
                    .toBool());

        // With rows in the table a new import is refused until they are deleted.
        fx->ui->clear();
        // With rows still in the table a new import is refused and the import flag is cleared.
        press(w, "Alege fisier EXCEL");
        QCOMPARE(fx->ui->texts(), QStringList{"Stergeti datele din tabela, pentru a efectua importul"});
        QVERIFY(!w->importDone());
        // "Stergere" empties both the table and the dataset.
        press(w, "Stergere");
        QCOMPARE(fx->db.scalar("select count(*) from cana_medicamente").toInt(), 0);
        QCOMPARE(w->dataset()->recordCount(), 0);
        QCOMPARE(w->link()->toolTip(), QString("Ministerul Sanatatii - CANA"));
    }

    // Columns in another order: the three messages, nothing stored. A value the table cannot
    // hold: the rows before it stay.
    void canaRefusals() {
        QTemporaryDir dir;
        SheetSpec swapped = canaSheet();
        // The sixth and seventh header cells change places, so the header no longer matches the
        // expected columns.
        std::swap(swapped.rows[0][5], swapped.rows[0][6]);
        workbooks::writeXlsx(dir.filePath("swapped.xlsx"), {swapped});
        SheetSpec tooLong = canaSheet();
        // The second data row's code is made 25 letters long, too long for the column.
        tooLong.rows[2][0] = QString(25, 'W');
        workbooks::writeOds(dir.filePath("long.ods"), {tooLong});

        auto* w = platform::windows().get<TfrmActualizareCana>("TfrmActualizareCana");
        w->show();
        fx->ui->fileAnswers << dir.filePath("swapped.xlsx");
        w->chooseFile();
        // The import is started by hand with the sheet the combo box offers.
        w->importSheet(w->sheetChoice()->currentText());
        // Three errors in this order, and nothing is stored.
        QCOMPARE(fx->ui->texts("error"),
                 (QStringList{"Nu se pot citi datele din sheet-ul EXCEL selectat !",
                              "Nu se poate deschide sheet-ul EXCEL selectat !",
                              "Cimpurile din import au fost schimbate.\rContactati PROIECTANTUL."}));
        QCOMPARE(fx->db.scalar("select count(*) from cana_medicamente").toInt(), 0);
        QVERIFY(!w->importDone());

        fx->ui->clear();
        fx->ui->fileAnswers << dir.filePath("long.ods");
        w->chooseFile();
        w->importSheet("CANAMED");
        // The too-long value also ends in three errors, and the last must name 20.
        QCOMPARE(fx->ui->texts("error").size(), 3);
        QVERIFY2(fx->ui->texts("error").last().contains("20"), qPrintable(fx->ui->texts("error").last()));
        // The row read before the bad one stays in the table.
        QCOMPARE(fx->db.scalar("select string_agg(cod_cnpm, ',') from cana_medicamente").toString(),
                 QString("W52314001"));
    }

private:
    // Made in init and reset in cleanup, after the windows are destroyed.
    std::unique_ptr<test::CoreFixture> fx;
};

QTEST_MAIN(ImportsTest)
#include "ImportsTest.moc"
