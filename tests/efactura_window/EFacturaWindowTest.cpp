// TfrmEFactura as the program registers it, driven through its buttons on the demo database.
#include "efactura/window/EFacturaWindow.h"
#include "../report/PdfProbe.h"
#include "ProgramWindows.h"
#include "core/menu/TfrmMenuService.h"
#include "core/report/LocalReport.h"
#include "core/translation/TTraducere.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DateBox.h"
#include "support/CoreFixture.h"
#include "support/ListWindows.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using platform::Dataset;
using platform::ListWindow;

using test::press;

namespace {

// Types a date into a period box as the user does.
void typeDate(platform::DateBox* box, const QDate& date) {
    // Focus and select-all come first so the typed text replaces the whole current date instead of
    // being inserted into it. Return then commits the value as a user's Enter would.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, date.toString("dd.MM.yyyy"));
    QTest::keyClick(box, Qt::Key_Return);
}

// Appended to a table name, narrows a query on doc or ruvazur.efactura to one customer invoice,
// with tip_doc 'FactCI', by its number.
QString where(const QString& nrDoc) {
    return QString(" where tip_doc = 'FactCI' and nr_doc = '%1'").arg(nrDoc);
}

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expected content instead of stopping the test at the open.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each private slot is a Qt Test function. init and cleanup build and drop a CoreFixture around
// every test function and every data row, so database changes made by one never reach the next.
class EFacturaWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Window registration runs once for the whole run. The reports directory is pointed at the
    // source tree's report folder so report-based views find their layouts.
    void initTestCase() {
        program::registerWindows();
        qputenv("RUVAZUR_REPORTS_DIR", qgetenv("RUVAZUR_SOURCE_DIR") + "/reports/rpt_zelto");
    }
    void init() { fx = std::make_unique<test::CoreFixture>(); }
    void cleanup() {
        // The report output hook is cleared before the fixture goes, so a lambda that captured a
        // test's local QTemporaryDir is never called after that test has returned.
        core::setReportOutput({});
        fx.reset();
    }

    void periodStartsFiveWorkingDaysBack_data();
    void periodStartsFiveWorkingDaysBack();
    void periodBackwardsIsRefused();
    void listShowsTheInvoicesOfThePeriodWithTheirState();
    void generateStoresTheXmlAndShowsItsState();
    void refusedInvoiceKeepsItsErrorsAndNoXml_data();
    void refusedInvoiceKeepsItsErrorsAndNoXml();
    void changedAndOverdueInvoicesStandOut();
    void saveWritesTheStoredXml();
    void viewShowsTheDocumentAnotherProgramWrote();
    void viewShowsAGeneratedInvoice();
    void menuOpensItInEnglishForJohn();

private:
    // The window shown on every demo invoice, typed into its period as a user would.
    ListWindow* shownOnAllInvoices() {
        // The period spans the earliest to the latest FactCI date in the demo data, so every
        // customer invoice falls inside it whatever default period the window opened with.
        ListWindow* w = test::shown("TfrmEFactura");
        efactura::InvoicePeriod* period = efactura::invoicePeriod(*w);
        typeDate(period->from(),
                 fx->db.scalar("select min(data_doc) from doc where tip_doc = 'FactCI'").toDate());
        typeDate(period->to(),
                 fx->db.scalar("select max(data_doc) from doc where tip_doc = 'FactCI'").toDate());
        // Pressing the button reloads the list for the typed period; callers rely on the dataset
        // being filled when this returns.
        press(w, "Afiseaza");
        return w;
    }
    // Makes the invoice the only one selected, as a click on its row does.
    void select(ListWindow* w, const QStringList& numbers) {
        // Each number is located to learn its dataset row. A number that is missing fails the test
        // with that number as the message.
        QList<int> rows;
        Dataset* ds = w->dataset();
        for (const QString& nr : numbers) {
            QVERIFY2(ds->locate({{"nr_doc", nr}}), qPrintable(nr));
            rows << ds->currentRow();
        }
        // The current record is moved back to the first number, so actions that read the current
        // row see it; selectRows then marks every collected row.
        QVERIFY(ds->locate({{"nr_doc", numbers.first()}}));
        w->grid()->selectRows(rows);
    }
    // Picks the offset-th customer invoice in date-then-number order. Offsets 0, 1 and 2 therefore
    // give three distinct invoices, in the same order on every run over the demo database.
    QString demoInvoice(int offset = 0) {
        return fx->db
            .scalar(QString("select nr_doc from doc where tip_doc = 'FactCI' order by data_doc, nr_doc "
                            "offset %1 limit 1")
                        .arg(offset))
            .toString();
    }
    // The demo's own e-invoice of the invoice, if it has one, is forgotten.
    void forget(const QString& nr) { fx->db.exec("delete from ruvazur.efactura" + where(nr)); }
    QString partnerOf(const QString& nr) {
        return fx->db.scalar("select partener from doc" + where(nr)).toString();
    }
    // Recreated in init for each test, so every test starts on a new database and session.
    std::unique_ptr<test::CoreFixture> fx;
};

// Each row gives today and the expected first day of the period. A Friday reaches back to the
// Monday of its week, which is five weekdays counting the Friday itself. A Saturday counts the
// same five weekdays. A Monday reaches back to the Tuesday before. The last row crosses a year's
// end.
void EFacturaWindowTest::periodStartsFiveWorkingDaysBack_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::newRow("saturday") << QDate(2026, 12, 12) << QDate(2026, 12, 7);
    QTest::newRow("friday") << QDate(2026, 12, 11) << QDate(2026, 12, 7);
    QTest::newRow("monday") << QDate(2026, 12, 14) << QDate(2026, 12, 8);
    QTest::newRow("wednesday over new year") << QDate(2027, 1, 6) << QDate(2026, 12, 31);
}

// The window opens on the days the law gives an invoice to be sent, up to today.
void EFacturaWindowTest::periodStartsFiveWorkingDaysBack() {
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    // The fixture's clock stands in for today, so the default period is worked out from the row's
    // date and not from the machine's.
    fx->ui->clock = QDateTime(today, QTime(9, 0));
    ListWindow* w = test::shown("TfrmEFactura");
    QCOMPARE(efactura::invoicePeriod(*w)->from()->date(), from);
    QCOMPARE(efactura::invoicePeriod(*w)->to()->date(), today);
    // The list must hold exactly the efactura_lista rows dated within the period. SQL between
    // includes both ends, so invoices of the first day and of today count.
    QCOMPARE(
        w->dataset()->recordCount(),
        fx->db
            .scalar(
                QString("select count(*) from ruvazur.efactura_lista where data_doc between '%1' and '%2'")
                    .arg(from.toString(Qt::ISODate), today.toString(Qt::ISODate)))
            .toInt());
}

// A period that ends before it starts is named in a message; the rows shown stay.
void EFacturaWindowTest::periodBackwardsIsRefused() {
    // The list is first loaded on every invoice so there are rows that must survive the refused
    // reload.
    ListWindow* w = shownOnAllInvoices();
    const int rows = w->dataset()->recordCount();
    QVERIFY(rows > 0);
    // The start is moved past the period's end; the test relies on every demo invoice being dated
    // earlier. Exactly one warning must name that date, and the loaded rows stay as they were.
    typeDate(efactura::invoicePeriod(*w)->from(), QDate(2026, 12, 31));
    press(w, "Afiseaza");
    QCOMPARE(fx->ui->texts("warning").size(), 1);
    QVERIFY2(fx->ui->lastText().contains("31.12.2026"), qPrintable(fx->ui->lastText()));
    QCOMPARE(w->dataset()->recordCount(), rows);
}

// Number, date, customer, value, state and errors of every invoice of the period; the state and
// the customer narrow the list.
void EFacturaWindowTest::listShowsTheInvoicesOfThePeriodWithTheirState() {
    ListWindow* w = shownOnAllInvoices();
    // Only the first seven visible columns are checked, in this order; any column after them is
    // free.
    QCOMPARE(test::visibleColumns(w).mid(0, 7),
             QStringList({"nr_doc", "data_doc", "partener", "valoare", "moneda", "stare", "erori"}));
    Dataset* ds = w->dataset();
    QStringList shown;
    // Builds "number state" pairs in grid order and compares them with the view aggregated in
    // data_doc, nr_doc order, so both the row set and its order must match. The non-empty check
    // keeps an empty view from making the comparison pass trivially.
    for (int r = 0; r < ds->recordCount(); ++r)
        shown << ds->fieldValue(r, ds->fieldIndex("nr_doc")).toString() + " " +
                     ds->fieldValue(r, ds->fieldIndex("stare")).toString();
    const QString expected = fx->db
                                 .scalar("select string_agg(nr_doc || ' ' || stare, '|' order by data_doc, "
                                         "nr_doc) from ruvazur.efactura_lista")
                                 .toString();
    QVERIFY(!expected.isEmpty());
    QCOMPARE(shown.join('|'), expected);

    const QString nr = demoInvoice();
    select(w, {nr});
    press(w, "Genereaza XML");
    // After one invoice is generated, choosing "generat" in the state filter must leave only it.
    // The test therefore relies on no other demo invoice already being in that state.
    efactura::invoicePeriod(*w)->state()->setCurrentText("generat");
    QCOMPARE(test::values(ds, "nr_doc"), QStringList{nr});
    // Setting an empty text clears the state filter, so the search box is then tried over every
    // state.
    efactura::invoicePeriod(*w)->state()->setCurrentText(QString());
    // The customer's name starts with six letters, so the typed prefix is plain letters. Typing it
    // in lower case checks that the search ignores case, and every remaining row must start with
    // that prefix.
    const QString partner =
        fx->db
            .scalar("select min(partener) from doc where tip_doc = 'FactCI' and partener ~ "
                    "'^[A-Za-z]{6}'")
            .toString();
    QTest::keyClicks(w->searchEdit(), partner.left(6).toLower());
    const QStringList partners = test::values(ds, "partener");
    QVERIFY(!partners.isEmpty());
    for (const QString& p : partners)
        QVERIFY2(p.startsWith(partner.left(6), Qt::CaseInsensitive), qPrintable(p));
}

// Generating many invoices moves the progress bar once per invoice, stores each e-invoice and
// shows its new state.
void EFacturaWindowTest::generateStoresTheXmlAndShowsItsState() {
    ListWindow* w = shownOnAllInvoices();
    const QStringList numbers{demoInvoice(0), demoInvoice(1), demoInvoice(2)};
    select(w, numbers);
    QList<int> steps;
    QProgressBar* progress = efactura::generationProgress(*w);
    // Records every value the bar takes. For three invoices it must go 0, then once per invoice up
    // to 3, and be hidden once generation ends.
    connect(progress, &QProgressBar::valueChanged, this, [&](int v) { steps << v; });
    press(w, "Genereaza XML");
    QCOMPARE(steps, (QList<int>{0, 1, 2, 3}));
    QVERIFY(progress->isHidden());
    // The only message is the single summary naming how many invoices got XML.
    QCOMPARE(fx->ui->texts(), QStringList{"S-a generat XML pentru 3 facturi."});
    for (const QString& nr : numbers) {
        // Each selected invoice must now have a ruvazur.efactura row with state generat, a
        // non-null xml and generat_de equal to the session's issuer. The list, as it stands after
        // the press, must show the new state and still hold every row of the view.
        QCOMPARE(
            fx->db
                .scalar(
                    "select stare || '/' || (xml is not null) || '/' || generat_de from ruvazur.efactura" +
                    where(nr))
                .toString(),
            QString("generat/true/ZELTO"));
        QVERIFY(w->dataset()->locate({{"nr_doc", nr}}));
        QCOMPARE(w->dataset()->value("stare").toString(), QString("generat"));
    }
    QCOMPARE(w->dataset()->recordCount(),
             fx->db.scalar("select count(*) from ruvazur.efactura_lista").toInt());
}

// Each fault the checks look for is refused in words naming the invoice and what to fix; no XML
// is kept, the errors show in the list, and once the data is put right the invoice generates.
// Every row runs on a database of its own; "kept" holds what the fault changed. %1 is the invoice.
void EFacturaWindowTest::refusedInvoiceKeepsItsErrorsAndNoXml_data() {
    // fault is SQL run before the window opens, words is the text expected both in the warning and
    // in the erori column, and fix is SQL that restores the data. Each may hold several statements
    // separated by ';'. The run step fills %1 with the invoice number.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("fix");
    // Template for the set of one column over the invoice's lines. %2 is replaced here with the
    // column name; %1 is left for the run step to fill.
    const QString lines = "(select %2 from doc_poz where tip_doc = 'FactCI' and nr_doc = '%1')";
    QTest::newRow("customer without county")
        << "create table kept as select partener, judet_ro from partener;"
           "update partener set judet_ro = null where partener = (select partener from doc where "
           "tip_doc = 'FactCI' and nr_doc = '%1')"
        << "judet"
        << "update partener p set judet_ro = k.judet_ro from kept k where k.partener = p.partener";
    QTest::newRow("company without county")
        << "create table kept as select judet from eu; update eu set judet = null"
        << "judet"
        << "update eu set judet = (select judet from kept)";
    // The issuer's fiscal code is set to the value that the partner tests list as having a wrong
    // check digit.
    QTest::newRow("company's fiscal code fails its check")
        << "create table kept as select cod_cci from eu; update eu set cod_cci = 'RO18547291'"
        << "Codul fiscal"
        << "update eu set cod_cci = (select cod_cci from kept)";
    // Deleting the unit mappings of the units used on the invoice's lines leaves them without a
    // code. The fix puts back every kept row, and "on conflict do nothing" skips the rows that
    // were never deleted.
    QTest::newRow("unit without code")
        << "create table kept as select * from ruvazur.um_efactura;"
           "delete from ruvazur.um_efactura where um in " +
               QString(lines).replace("%2", "um")
        << "cod UN/ECE"
        << "insert into ruvazur.um_efactura select * from kept on conflict do nothing";
    QTest::newRow("article without VAT category")
        << "create table kept as select articol, tip_tratare_tva from articol;"
           "update articol set tip_tratare_tva = null where articol in " +
               QString(lines).replace("%2", "articol")
        << "categorie TVA"
        << "update articol a set tip_tratare_tva = k.tip_tratare_tva from kept k where k.articol = a.articol";
    // The prices are kept keyed by scv, so the fix can put each price back on its own line.
    QTest::newRow("line without price")
        << "create table kept as select scv, pret from doc_poz where tip_doc = 'FactCI' and nr_doc = '%1';"
           "update doc_poz set pret = null where tip_doc = 'FactCI' and nr_doc = '%1'"
        << "nu are pret"
        << "update doc_poz p set pret = k.pret from kept k where p.tip_doc = 'FactCI' and p.nr_doc = '%1' "
           "and p.scv = k.scv";
}

void EFacturaWindowTest::refusedInvoiceKeepsItsErrorsAndNoXml() {
    QFETCH(QString, fault);
    QFETCH(QString, words);
    QFETCH(QString, fix);
    // Uses the fourth invoice by date and drops any e-invoice the demo stored for it, so the later
    // "no XML" count is not confused by a demo row.
    const QString nr = demoInvoice(3);
    forget(nr);
    // Replaces %1 in a copy of the text, splits it on ';' and runs each statement in order. Order
    // matters: every fault creates the kept table before changing the data it saves.
    const auto run = [&](const QString& statements) {
        for (const QString& sql : QString(statements).replace("%1", nr).split(';'))
            fx->db.exec(sql);
    };
    run(fault);
    ListWindow* w = shownOnAllInvoices();
    select(w, {nr});
    press(w, "Genereaza XML");
    // The refusal must be a single warning. It names the invoice as "Factura <nr> din
    // <dd.MM.yyyy>" and contains the row's words, with case ignored.
    QCOMPARE(fx->ui->messages.size(), 1);
    QCOMPARE(fx->ui->messages.first().kind, QString("warning"));
    const QString date =
        fx->db.scalar("select data_doc from doc" + where(nr)).toDate().toString("dd.MM.yyyy");
    QVERIFY2(fx->ui->lastText().contains("Factura " + nr + " din " + date), qPrintable(fx->ui->lastText()));
    QVERIFY2(fx->ui->lastText().contains(words, Qt::CaseInsensitive), qPrintable(fx->ui->lastText()));
    // No xml may be stored for the refused invoice, and the list's erori column for it must carry
    // the same words.
    QCOMPARE(
        fx->db.scalar("select count(*) from ruvazur.efactura" + where(nr) + " and xml is not null").toInt(),
        0);
    QVERIFY(w->dataset()->locate({{"nr_doc", nr}}));
    QVERIFY2(w->dataset()->value("erori").toString().contains(words, Qt::CaseInsensitive),
             qPrintable(w->dataset()->value("erori").toString()));

    // After the fix, the messages are cleared so first() is the new outcome. The invoice must then
    // generate with an info message, state generat, stored xml and erori now null in the list.
    run(fix);
    fx->ui->clear();
    press(w, "Genereaza XML");
    QCOMPARE(fx->ui->messages.first().kind, QString("info"));
    QCOMPARE(fx->db.scalar("select stare || '/' || (xml is not null) from ruvazur.efactura" + where(nr))
                 .toString(),
             QString("generat/true"));
    QVERIFY(w->dataset()->value("erori").isNull());
}

// Invoices past their five working days and not accepted are red; an invoice changed after its
// e-invoice was produced is yellow; the others keep the grid's colours.
void EFacturaWindowTest::changedAndOverdueInvoicesStandOut() {
    // The recent invoice is dated today and the untouched one yesterday. The old one keeps its
    // demo date, which the test relies on being past the five working days.
    const QString recent = demoInvoice(0), old = demoInvoice(1), untouched = demoInvoice(2);
    fx->db.exec("update doc set data_doc = current_date" + where(recent));
    fx->db.exec("update doc set data_doc = current_date - 1" + where(untouched));
    ListWindow* w = shownOnAllInvoices();
    select(w, {recent});
    press(w, "Genereaza XML");
    // Raising a quantity after generation makes the invoice differ from its e-invoice. Afiseaza
    // reloads the list so the change can show.
    fx->db.exec("update doc_poz set cant = cant + 1 where tip_doc = 'FactCI' and nr_doc = '" + recent + "'");
    press(w, "Afiseaza");
    // Gives the background colour of the first cell of the invoice's row, mapping the dataset row
    // to the grid model's row first. A number that is not found gives black, which is a valid
    // colour and so fails the plain check.
    const auto colour = [w](const QString& nr) {
        Dataset* ds = w->dataset();
        if (!ds->locate({{"nr_doc", nr}}))
            return QColor(Qt::black);
        const int row = w->grid()->model()->modelRow(ds->currentRow());
        return w->grid()->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
    };
    const QColor changed = colour(recent), overdue = colour(old), plain = colour(untouched);
    // An invalid colour means the model gives no background, so the grid's own colours apply. Both
    // marked rows must have one, and the two must differ.
    QVERIFY(changed.isValid() && overdue.isValid());
    QVERIFY(!plain.isValid());
    QVERIFY(changed != overdue);
    QVERIFY(w->dataset()->locate({{"nr_doc", recent}}));
    // The list's modificat column carries the "changed since produced" flag behind the yellow.
    QVERIFY(w->dataset()->value("modificat").toBool());
    // Produced again, it is no longer marked.
    select(w, {recent});
    press(w, "Genereaza XML");
    QVERIFY(!colour(recent).isValid());
}

// The stored e-invoice goes where the user chooses; an invoice without one, or changed since, is
// refused before any file dialog, and a place that cannot be written is named.
void EFacturaWindowTest::saveWritesTheStoredXml() {
    // The directory and everything written into it are removed when the test returns.
    QTemporaryDir dir;
    const QString nr = demoInvoice();
    forget(nr);
    ListWindow* w = shownOnAllInvoices();
    select(w, {nr});
    // One file answer is queued. Because the refusal comes before any dialog, the answer stays
    // unused and no file appears.
    fx->ui->fileAnswers << dir.filePath("nimic.xml");
    press(w, "Salveaza XML");
    QVERIFY2(fx->ui->lastText().contains("Factura " + nr), qPrintable(fx->ui->lastText()));
    QCOMPARE(fx->ui->fileAnswers.size(), 1);
    QVERIFY(!QFile::exists(dir.filePath("nimic.xml")));

    // Two answers are queued. The first path lies in folders that do not exist, so the save fails
    // with an error naming them; the next press takes the second answer.
    press(w, "Genereaza XML");
    fx->ui->fileAnswers = {dir.filePath("lipsa/dosar/f.xml"), dir.filePath("factura.xml")};
    press(w, "Salveaza XML");
    QCOMPARE(fx->ui->messages.last().kind, QString("error"));
    QVERIFY2(fx->ui->lastText().contains("lipsa"), qPrintable(fx->ui->lastText()));
    press(w, "Salveaza XML");
    // The written file must equal the stored xml byte for byte, in UTF-8.
    const QByteArray stored =
        fx->db.scalar("select xml from ruvazur.efactura" + where(nr)).toString().toUtf8();
    QVERIFY(!stored.isEmpty());
    QCOMPARE(fileBytes(dir.filePath("factura.xml")), stored);

    // An invoice changed since its XML was produced does not leave with the old XML.
    fx->db.exec("update doc_poz set cant = cant + 1 where tip_doc = 'FactCI' and nr_doc = '" + nr + "'");
    // The quantity change above makes the stored XML stale, so saving is refused with a message
    // containing "modificata" and the chosen file is never created.
    fx->ui->fileAnswers = {dir.filePath("vechi.xml")};
    press(w, "Salveaza XML");
    QVERIFY2(fx->ui->lastText().contains("modificata"), qPrintable(fx->ui->lastText()));
    QVERIFY(!QFile::exists(dir.filePath("vechi.xml")));
}

// An e-invoice written elsewhere, in EUR with two VAT categories, is shown with its parties,
// lines, VAT breakdown and totals as the file states them, and its text does not overlap.
void EFacturaWindowTest::viewShowsTheDocumentAnotherProgramWrote() {
    QTemporaryDir dir;
    QStringList runs;
    // Replaces the report output: each run records its report's default name and exports a PDF
    // into the temporary directory instead of being shown.
    core::setReportOutput([&](const report::ReportEngine& engine, const QString&) {
        runs << engine.project().defaultReportName();
        engine.exportPdf(dir.filePath("factura.pdf"));
    });
    const QString nr = demoInvoice();
    forget(nr);
    QFile sample(qEnvironmentVariable("RUVAZUR_SOURCE_DIR") +
                 "/tests/efactura_window/data/factura_eur_doua_cote.xml");
    QVERIFY(sample.open(QIODevice::ReadOnly));
    // The xml is inserted through a separate named connection with a prepared query and bound
    // values. The handle is reset before removeDatabase, because Qt expects no QSqlDatabase copy
    // of a connection to remain while it is removed.
    QSqlDatabase db = fx->db.connect("sample");
    {
        QSqlQuery q(db);
        q.prepare(
            "insert into ruvazur.efactura (data_doc, tip_doc, nr_doc, stare, xml) select data_doc, tip_doc, "
            "nr_doc, 'generat', :xml from doc where tip_doc = 'FactCI' and nr_doc = :nr");
        q.bindValue(":xml", QString::fromUtf8(sample.readAll()));
        q.bindValue(":nr", nr);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    db = {};
    QSqlDatabase::removeDatabase("sample");
    ListWindow* w = shownOnAllInvoices();
    select(w, {nr});
    press(w, "Vizualizeaza");
    // Viewing must run exactly one report and show no message.
    QCOMPARE(runs.size(), 1);
    QVERIFY2(fx->ui->texts().isEmpty(), qPrintable(fx->ui->texts().join('\n')));
    // The text of all pages is joined and simplified, so line breaks and repeated spaces in the
    // PDF do not matter for the contains checks that follow; amounts are looked for with a decimal
    // comma.
    const QString text = pdfprobe::pages(dir.filePath("factura.pdf")).join('\n').simplified();
    for (const char* expected : {"Carpatica Auto Service SRL",
                                 "RO18547290",
                                 "J12/1544/2006",
                                 "RO-CJ",
                                 "Dunărea Expediții SRL",
                                 "SECTOR6",
                                 "RO-B",
                                 "RO49AAAA1B31007593840000",
                                 "Plăcuțe frână față",
                                 "Manoperă înlocuire plăcuțe",
                                 "HUR",
                                 "1,5",
                                 "45,25",
                                 "90,50",
                                 "VATEX-EU-F",
                                 "150,50",
                                 "28,60",
                                 "162,50",
                                 "191,10",
                                 "142,23 RON",
                                 "CRP0457",
                                 "09.12.2026",
                                 "24.12.2026"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // Positioned words are checked for overlapping boxes; at most five overlaps are printed on
    // failure.
    const QStringList overlaps = pdfprobe::overlaps(pdfprobe::words(dir.filePath("factura.pdf")));
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.mid(0, 5).join('\n')));
}

// The generator's own e-invoice opens as a document too; a stored text that is no invoice is
// refused in words naming the invoice.
void EFacturaWindowTest::viewShowsAGeneratedInvoice() {
    QTemporaryDir dir;
    core::setReportOutput(
        [&](const report::ReportEngine& engine, const QString&) { engine.exportPdf(dir.filePath("f.pdf")); });
    ListWindow* w = shownOnAllInvoices();
    const QString nr = demoInvoice();
    select(w, {nr});
    press(w, "Genereaza XML");
    // Clears the generation's message so the view itself must add none.
    fx->ui->clear();
    press(w, "Vizualizeaza");
    QVERIFY2(fx->ui->texts().isEmpty(), qPrintable(fx->ui->texts().join('\n')));
    QVERIFY(pdfprobe::pages(dir.filePath("f.pdf")).join(' ').contains(nr));

    // The stored text is replaced by an HTML document that is no invoice. The earlier PDF is
    // removed, so its absence proves the refused view wrote nothing.
    fx->db.exec("update ruvazur.efactura set xml = '<html><body>nu</body></html>'" + where(nr));
    QFile::remove(dir.filePath("f.pdf"));
    press(w, "Vizualizeaza");
    QVERIFY2(fx->ui->lastText().contains("Factura " + nr), qPrintable(fx->ui->lastText()));
    QVERIFY(!QFile::exists(dir.filePath("f.pdf")));
}

// JOHN finds the window in the main menu under its English caption and reads it in English.
void EFacturaWindowTest::menuOpensItInEnglishForJohn() {
    // The fixture built by init is dropped first and replaced with one for the other user. The
    // translation is then installed before the menu, which reads that session's language and
    // rights, is built.
    fx.reset();
    fx = std::make_unique<test::CoreFixture>("JOHN");
    core::installTranslation();
    core::TfrmMenuService menu; // reads the issuer's language and rights
    // The English caption must appear exactly once anywhere in the menu tree.
    const QList<QTreeWidgetItem*> found =
        menu.tree()->findItems("e-Invoices", Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    menu.activateItem(found.first());
    // Activating the item opens the registered window, fetched here by its registered name.
    auto* w = platform::windows().get<ListWindow>("TfrmEFactura");
    QVERIFY(w && w->isVisible());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The buttons are found by object name, which stays the Romanian caption, while the text they
    // show is the English one.
    QCOMPARE(w->findChild<QPushButton*>("Genereaza XML")->text(), QString("Generate XML"));
    QCOMPARE(w->findChild<QPushButton*>("Trimite")->text(), QString("Send"));
    QCOMPARE(w->pages()->tabText(1), QString("Received invoices"));
    QCOMPARE(w->grid()->model()->caption(w->dataset()->fieldIndex("stare")), QString("e-Invoice state"));
    QCOMPARE(fx->ui->texts(), QStringList());
    // Removes the translator installed for this user, so later windows are not shown in English.
    platform::Window::setTranslator({});
}

QTEST_MAIN(EFacturaWindowTest)
#include "EFacturaWindowTest.moc"
