/*
 * Qt Test suite that drives the partner list's menu items, the partner editor and the partner code
 * lists against a seeded demo session, then checks both what the windows show and what reached the
 * database. Each test gets a fresh fixture from init, and cleanup clears the report output hook,
 * destroys every window and releases the fixture, so no window, dataset or captured local survives
 * into the next test. Modal windows are answered by handlers registered on the fixture's UI before
 * the action that opens them; a handler inspects the dialog while it shows and returns its result.
 * Expected amounts are read from the demo data with SQL and formatted by money rather than written
 * as literals.
 */
#include "PartnerTestSupport.h"
#include "company/Windows.h"
#include "core/data/TdmZelto.h"
#include "core/grid/GridExportBar.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/report/LocalReport.h"
#include "core/session/Session.h"
#include "core/startup/Startup.h"
#include "partners/TfrmPartener.h"
#include "partners/TfrmPartenerForma.h"
#include "partners/Windows.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/DisplayFormat.h"
#include "platform/widgets/RecordNavigator.h"
#include "registry/Windows.h"
#include "report/PdfProbe.h"
#include "report/ReportEngine.h"
#include "support/CoreFixture.h"
#include "support/ListWindows.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace platform;
using partners::TfrmPartener;
using partners::TfrmPartenerForma;
using test::choose;
using test::list;
using test::partnerEditor;
using test::partnerList;
using test::sqlText;
using test::values;

namespace {

// An amount as the views show it, in the workstation's number format.
QString money(double amount) {
    // The pattern groups thousands and always keeps two decimals, with a leading minus for
    // negatives, so the result can be compared directly with grid cells and footer texts.
    return formatValue(amount, ",0.00;-,0.00");
}

} // namespace

// The balance, ledger and products of a partner, and the partners' own lists, opened from the
// partner list and the partner editor.
class ViewsTest : public QObject {
    Q_OBJECT
private slots:
    // Registration happens once for the whole run, before the first test slot.
    void initTestCase() { test::registerPartnerWindows(); }
    // Every test starts from a new session, so rows inserted or functions replaced by one test are
    // gone for the next.
    void init() { fixture = test::zeltoSession(); }
    void cleanup() {
        // Resetting the hook first matters because viewsExportAndPrint installs a lambda that
        // captures its locals by reference; a later print would otherwise call into a finished
        // test's stack.
        core::setReportOutput({});
        // Windows go before the fixture is released, since their datasets were opened through it.
        windows().destroyAll();
        fixture.reset();
    }

    void menuOffersEveryItem();
    void openDocumentsOfThePartner();
    void revaluation_data();
    void revaluation();
    void ledgerHasARunningBalance();
    void ledgersOfTwoSessionsDoNotMix();
    void ledgerOfAFailedRoutineIsEmpty();
    void productsSoldAreStockArticlesOnly();
    void viewsExportAndPrint();
    void editorPicksFromThePartnerLists_data();
    void editorPicksFromThePartnerLists();
    void pricePoliciesAreAppendedNeverDeleted();
    void codeListsNewRowsAndGuards_data();
    void codeListsNewRowsAndGuards();
    void delayCommissionsAreMaintainedBesideTheList();
    void legalPersonCorrection_data();
    void legalPersonCorrection();
    void legalPersonCorrectionStopsAtAFailedUpdate();
    void legalPersonCorrectionReportsAFailedRoutine();

private:
    // Opens a menu item of the partner list on the partner; a modal window is inspected by
    // `inspect` while it shows.
    void openFromList(const QString& item, const QString& partner, const QString& window,
                      std::function<void(ListWindow*)> inspect = {}) {
        // The list is searched for the partner first, so the menu item acts on that partner's row.
        partnerList()->show();
        partnerList()->setSearch(partner);
        partnerList()->search();
        // The handler must exist before openMenuItem, because the window is modal and is inspected
        // only while it shows; it is cast to ListWindow, so `window` must name a list window, and
        // it is always accepted.
        fixture->ui->onModal(window, [inspect](QDialog* d) {
            if (inspect)
                inspect(static_cast<ListWindow*>(d));
            return int(QDialog::Accepted);
        });
        partnerList()->openMenuItem(item);
    }
    // Scalar query results come back as text, which is how the tests compare dates, counts and
    // concatenated columns.
    QString db(const QString& sql) const { return fixture->db.scalar(sql).toString(); }
    // Scalar query results as a number; a null sum gives 0.
    double amount(const QString& sql) const { return fixture->db.scalar(sql).toDouble(); }
    // What was collected of an invoice of the demo.
    static QString collectedSql(const QString& invoice) {
        // A red invoice reversing the invoice names it too, but is no collection.
        return "(select sum(val_mon) from doc where tip_doc <> 'FactCI' and tip_doc_baza = 'FactCI' and "
               "nr_doc_baza = '" +
               invoice + "')";
    }
    // An open invoice in EUR of 90, revalued at the rate of 5.
    void euroInvoice(const QString& partner) {
        // The 2030 rate of 5 is the one the revaluation uses: 90 EUR at 5 gives 450.00 lei,
        // whatever the invoice's own rate of 4.97.
        fixture->db.exec("insert into curs (data_curs, moneda, curs_bnr) values ('2030-01-01', 'EUR', 5)");
        fixture->db.exec(
            "insert into doc (data_doc, tip_doc, nr_doc, partener, moneda, curs, val_mon) values "
            "('2026-11-20', 'FactCI', 'EUR-1', " +
            sqlText(partner) + ", 'EUR', 4.97, 90)");
    }

    // Owned per test: created in init and reset in cleanup.
    std::unique_ptr<test::CoreFixture> fixture;
};

// The order is compared too, not only the set of items.
void ViewsTest::menuOffersEveryItem() {
    QCOMPARE(partnerList()->menuItems(),
             QStringList({"RestDeIncasatCurent", "FisaClient", "ProduseVandute",
                          "Corectare da_nu_persoana_juridica", "ComisioanePeZileIntarziere"}));
}

// The open invoice partly collected, with its computed columns and totals, at the stored rate.
void ViewsTest::openDocumentsOfThePartner() {
    // Values are collected inside the modal's handler and compared after it closes, because the
    // window and its dataset are only reachable while it shows.
    QStringList seen;
    openFromList("RestDeIncasatCurent", "Hoia Events SRL", "TfrmRestIncPlCrt", [&seen](ListWindow* w) {
        Dataset* ds = w->dataset();
        seen << QString::number(ds->recordCount()) << ds->value("nr_doc").toString()
             << w->grid()->footerText("val_mon") << w->grid()->footerText("rest_mon_com")
             << ds->value("val_mon_inc_lei").toString() << ds->value("luna").toString()
             << ds->value("an_ins_partener").toString() << ds->value("moneda_raportare").toString()
             << w->findChild<QLineEdit*>("MonedaReferinta")->text()
             << w->findChild<QLineEdit*>("CursReferinta")->text();
    });
    const double invoiced = amount("select val_mon from doc where tip_doc = 'FactCI' and nr_doc = 'RUV1018'");
    const double collected = amount(collectedSql("RUV1018"));
    // Guards the demo data: only a partly collected invoice makes the open remainder differ from
    // both the invoiced and the collected amount.
    QVERIFY(collected > 0 && collected < invoiced);
    // The collected value is cast to numeric(18,2) so its text has the two decimals the dataset
    // field shows; reporting currency and rate start as Lei and 1.
    QCOMPARE(seen,
             QStringList({"1", "RUV1018", money(invoiced), money(invoiced - collected),
                          db("select cast(" + collectedSql("RUV1018") + " as numeric(18,2))"), "2026 - 10",
                          db("select extract(year from data_ins) from partener where partener = 'Hoia "
                             "Events SRL'"),
                          "Lei", "Lei", "1"}));
    // Exactly one modal opened, so the menu item shows no other dialog before or after.
    QCOMPARE(fixture->ui->modalShown, QStringList{"TfrmRestIncPlCrt"});
}

// Each row gives the typed currency and rate, the message expected (empty when accepted) and the
// reporting settings stored afterwards as "currency|rate".
void ViewsTest::revaluation_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    // A comma decimal is accepted and stored with a point, so "4,5" becomes 4.5.
    QTest::newRow("Romanian decimals") << "EUR"
                                       << "4,5" << QString() << "EUR|4.5";
    // A blank currency counts as missing; every rejected row leaves the stored default Lei|1
    // untouched.
    QTest::newRow("no currency") << " "
                                 << "4,5"
                                 << "Completati moneda de referinta !"
                                 << "Lei|1";
    QTest::newRow("zero") << "EUR"
                          << "0"
                          << "Completati cursul de referinta pozitiv !"
                          << "Lei|1";
    QTest::newRow("negative") << "EUR"
                              << "-2"
                              << "Completati cursul de referinta pozitiv !"
                              << "Lei|1";
    // An empty rate is rejected with the same message as zero or a negative one.
    QTest::newRow("empty") << "EUR" << QString() << "Completati cursul de referinta pozitiv !"
                           << "Lei|1";
    // Text that is not a number gets the parse message naming the field, not the positive-rate
    // one.
    QTest::newRow("not a number") << "EUR"
                                  << "patru"
                                  << "\"patru\" nu este un numar. Campul CursReferinta asteapta un numar, de "
                                     "exemplu 1234,56 sau 1.234,56."
                                  << "Lei|1";
}

// "Cauta" stores the reporting currency and rate, and the documents are revalued at them.
void ViewsTest::revaluation() {
    QFETCH(QString, currency);
    QFETCH(QString, rate);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    const QString partner = "Apuseni Tur SRL";
    // Inserted before the list opens, so the EUR invoice is among the partner's open documents.
    euroInvoice(partner);
    QStringList revalued;
    openFromList("RestDeIncasatCurent", partner, "TfrmRestIncPlCrt", [&](ListWindow* w) {
        w->findChild<QLineEdit*>("MonedaReferinta")->setText(currency);
        w->findChild<QLineEdit*>("CursReferinta")->setText(rate);
        w->findChild<QPushButton*>("Cauta")->click();
        // Locating the EUR document matters because the partner may have other open documents.
        QVERIFY(w->dataset()->locate({{"nr_doc", "EUR-1"}}));
        revalued << w->dataset()->value("rest_mon_com_reev_lei").toString()
                 << w->dataset()->value("rest_mon_com_mon_raportare").toString();
    });
    // Accepted input shows no message at all; rejected input shows exactly one.
    QCOMPARE(fixture->ui->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    // string_agg joins every row of data_list, so a second stored row would show up after a
    // semicolon.
    QCOMPARE(db("select string_agg(concat_ws('|', moneda_raportare, curs_raportare), ';') from data_list"),
             stored);
    // Accepted: 90 EUR at the rate of 5 is 450.00 lei, and 450 / 4.5 = 100.00 in the EUR reporting
    // currency. Rejected: the reporting currency stays lei at rate 1, so both columns are 450.00.
    QCOMPARE(revalued, QStringList({"450.00", message.isEmpty() ? "100.00" : "450.00"}));
    // The busy indicator is released even when the input is refused.
    QCOMPARE(fixture->ui->busyDepth, 0);
}

// The database's ledger of the partner: invoices and collections with the balance after each.
void ViewsTest::ledgerHasARunningBalance() {
    QStringList rows;
    openFromList("FisaClient", "Transilvania Logistic SRL", "TfrmFisaClientS", [&rows](ListWindow* w) {
        Dataset* ds = w->dataset();
        const DatasetModel* m = w->grid()->model();
        // The document number is read raw, while the amounts go through the model so they carry
        // the grid's display format; an empty cell leaves two adjacent spaces in the row text.
        for (int r = 0; r < ds->recordCount(); ++r)
            rows << QString("%1 %2 %3 %4")
                        .arg(ds->fieldValue(r, ds->fieldIndex("nr_doc")).toString(),
                             m->datasetData(r, ds->fieldIndex("val_mon")).toString(),
                             m->datasetData(r, ds->fieldIndex("val_mon_inc")).toString(),
                             m->datasetData(r, ds->fieldIndex("sold")).toString());
        rows << w->grid()->footerText("val_mon") << w->grid()->footerText("val_mon_inc");
    });
    const double first = amount("select val_mon from doc where tip_doc = 'FactCI' and nr_doc = 'RUV1011'");
    const double second = amount("select val_mon from doc where tip_doc = 'FactCI' and nr_doc = 'RUV1019'");
    const double collected = amount(collectedSql("RUV1019"));
    // EF3 is the red invoice reversing RUV1019.
    const double red = amount("select val_mon from doc where tip_doc = 'FactCI' and nr_doc = 'EF3'");
    // Trace of the balance: after RUV1011 it is first, after RUV1019 first + second, the
    // collection of RUV1019 takes it to first + second - collected, and EF3 adds its own val_mon.
    // The collection row carries the number of the invoice it pays. Footers total the invoiced
    // column as first + second + red and the collected column as collected.
    QCOMPARE(rows, QStringList({"RUV1011 " + money(first) + "  " + money(first),
                                "RUV1019 " + money(second) + "  " + money(first + second),
                                "RUV1019  " + money(collected) + " " + money(first + second - collected),
                                "EF3 " + money(red) + "  " + money(first + second - collected + red),
                                money(first + second + red), money(collected)}));
}

// Each session reads the ledger it made: another user making another partner's ledger
// meanwhile neither empties nor joins it.
void ViewsTest::ledgersOfTwoSessionsDoNotMix() {
    QStringList seen;
    openFromList("FisaClient", "Transilvania Logistic SRL", "TfrmFisaClientS", [&](ListWindow* w) {
        // Runs the ledger routine for another partner in the fixture's own connection while the
        // window is still open, then refreshes the window's dataset.
        fixture->db.exec("select o_fisa_client('Hoia Events SRL')");
        QVERIFY(w->dataset()->refresh());
        seen = values(w->dataset(), "nr_doc");
    });
    // The refreshed window still shows its own four rows, none of Hoia's.
    QCOMPARE(seen, (QStringList{"RUV1011", "RUV1019", "RUV1019", "EF3"}));
    // The other session's ledger is Hoia's alone.
    QVERIFY(db("select count(*) from fisa_client").toInt() > 0);
    // Collection rows are matched by their collection number through coalesce, so every row left
    // in this connection's ledger must belong to Hoia.
    QCOMPARE(db("select count(*) from fisa_client f where not exists (select 1 from doc d where d.nr_doc = "
                "coalesce(f.nr_doc_inc, f.nr_doc) and d.partener = 'Hoia Events SRL')"),
             QString("0"));
    // The schema-qualified table stays empty: the ledger rows of either session are not written to
    // the shared public table.
    QCOMPARE(db("select count(*) from public.fisa_client"), QString("0"));
}

// A routine that fails shows its error and no ledger, never the one made before.
void ViewsTest::ledgerOfAFailedRoutineIsEmpty() {
    // -1 tells apart a handler that never ran from a ledger with no rows.
    int rows = -1;
    const auto count = [&rows](ListWindow* w) { rows = w->dataset()->recordCount(); };
    openFromList("FisaClient", "Transilvania Logistic SRL", "TfrmFisaClientS", count);
    // The first run leaves a ledger in the session, so the empty result below shows it is not
    // reused.
    QCOMPARE(rows, 4); // with the red invoice EF3 of the demo
    // Replacing the routine with one that always raises makes the next open fail at the database.
    fixture->db.exec("create or replace function o_fisa_client(ppartener text, out nr integer) language "
                     "plpgsql as $$ begin raise exception 'fisa blocata'; end $$");
    openFromList("FisaClient", "Hoia Events SRL", "TfrmFisaClientS", count);
    // The failed run shows neither the previous partner's ledger nor any rows.
    QCOMPARE(rows, 0);
    QVERIFY(fixture->ui->lastText().contains("fisa blocata"));
}

// Only stock-keeping articles, from the customer's vouchers and invoices.
void ViewsTest::productsSoldAreStockArticlesOnly() {
    const QString partner = "Hoia Events SRL";
    // A non-stock article is added to every invoice of the partner, so excluding it is tested on
    // documents that also hold stock articles.
    fixture->db.exec("insert into articol (articol, um, pret_vanz_lei, proc_tva, da_nu_stocabil) values "
                     "('Kit promotional', 'buc', 10, 21, false)");
    fixture->db.exec(
        "insert into doc_poz (data_doc, tip_doc, nr_doc, scv, articol, cant, pret) select data_doc, "
        "tip_doc, nr_doc, 99, 'Kit promotional', 1, 10 from doc where tip_doc = 'FactCI' and partener = " +
        sqlText(partner));
    QStringList kinds;
    int stocked = -1;
    openFromList("ProduseVandute", partner, "TfrmProduseVandute", [&](ListWindow* w) {
        kinds = values(w->dataset(), "tip_doc");
        // removeDuplicates keeps the first occurrence, so the expected list also fixes that
        // vouchers come before invoices in the dataset.
        kinds.removeDuplicates();
        stocked = w->dataset()->recordCount();
        QVERIFY(!values(w->dataset(), "articol").contains("Kit promotional"));
        // Every row belongs to the chosen partner.
        QCOMPARE(values(w->dataset(), "partener").filter(partner).size(), w->dataset()->recordCount());
    });
    QCOMPARE(kinds, QStringList({"BC", "FactCI"}));
    // The expected count is taken from the same view joined to stock articles only, so the window
    // neither drops nor adds rows.
    QCOMPARE(stocked, db("select count(*) from view_uj_fisamag f join articol a using (articol) where "
                         "a.da_nu_stocabil and f.partener = " +
                         sqlText(partner))
                          .toInt());
    // A positive count keeps the comparison above from passing on two empty results.
    QVERIFY(stocked > 0);
}

// "E&xportGrid" and "&Deschide" as in the partner list; "Print" prints the grid as shown.
void ViewsTest::viewsExportAndPrint() {
    QTemporaryDir dir;
    // The queued answer to the save dialog has no extension; the file is then expected as
    // fisa.csv.
    fixture->ui->fileAnswers << dir.filePath("fisa");
    // The export dialog opens nested inside the ledger modal; its handler picks CSV and runs the
    // export itself before returning the dialog's result.
    fixture->ui->onModal("Tfrm_Export_Grid", [](QDialog* d) {
        auto* dialog = static_cast<core::Tfrm_Export_Grid*>(d);
        dialog->setFormat(core::ExportFormat::Csv);
        dialog->exportGrid();
        return dialog->result();
    });
    QString printed;
    // Instead of showing a report, printing renders it to a PDF and keeps the pages' text, so the
    // test can see what was printed.
    core::setReportOutput([&](const report::ReportEngine& engine, const QString& name) {
        engine.exportPdf(dir.filePath("fisa.pdf"), name);
        printed = pdfprobe::pages(dir.filePath("fisa.pdf")).join('\n');
    });
    QByteArray exported;
    openFromList("FisaClient", "Transilvania Logistic SRL", "TfrmFisaClientS", [&](ListWindow* w) {
        auto* bar = w->findChild<core::GridExportBar*>();
        QCOMPARE(bar->exportButton()->text(), QString("E&xportGrid"));
        QCOMPARE(bar->openButton()->text(), QString("&Deschide"));
        // The file is read while the modal is still open, right after the export.
        bar->exportButton()->click();
        QFile file(dir.filePath("fisa.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        exported = file.readAll();
        // Opening the export goes through the shell, recorded by the fixture rather than launched.
        bar->openButton()->click();
        w->findChild<QPushButton*>("Print")->click();
    });
    // The sum of the partner's invoices is the ledger's invoiced footer, which the CSV holds as a
    // quoted, formatted value.
    const double balance = amount("select sum(val_mon) from doc where tip_doc = 'FactCI' and partener = "
                                  "'Transilvania Logistic SRL'");
    QVERIFY(exported.contains(("\"" + money(balance) + "\"").toUtf8()));
    // value(0) yields an empty pair when nothing was launched, so the comparison fails instead of
    // reading out of range.
    QCOMPARE(fixture->ui->shellCalls.value(0).second, dir.filePath("fisa.csv"));
    QVERIFY2(printed.contains("FisaClient") && printed.contains("RUV1019"), qPrintable(printed));
}

// A non-empty map names the code to locate in the list; an empty one takes the list's last row,
// and its expected code is then filled in by the handler.
void ViewsTest::editorPicksFromThePartnerLists_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QVariantMap>("chosen");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("volume commission")
        << "TfrmComis_volum_vinz_client" << QVariantMap{{"comis_volum_vinz_client", "Volum mediu"}}
        << "comis_volum_vinz_client"
        << "Volum mediu";
    QTest::newRow("price policy") << "TfrmPolitica_Pret" << QVariantMap{{"politica_pret", "fidel"}}
                                  << "politica_pret"
                                  << "fidel";
    QTest::newRow("transfer kind") << "TfrmTip_transfer_marfa" << QVariantMap() << "tip_transfer_marfa"
                                   << "";
    QTest::newRow("delivery mode") << "TfrmModLivrareMarfa" << QVariantMap() << "mod_livrare_marfa_default"
                                   << "";
}

// The editor's "..." of its coded fields open the lists and take the chosen code.
void ViewsTest::editorPicksFromThePartnerLists() {
    QFETCH(QString, window);
    QFETCH(QVariantMap, chosen);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    const QString partner = "Transilvania Logistic SRL";
    partnerEditor()->load(partner);
    // Starts as the expected code and is overwritten by the handler when the row has no code to
    // locate.
    QString code = expected;
    fixture->ui->onModal(window, [&](QDialog* d) {
        Dataset* ds = static_cast<ListWindow*>(d)->dataset();
        if (!chosen.isEmpty())
            return ds->locate(chosen) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        ds->last();
        // The first field of the row is taken as the code.
        code = ds->fieldValue(ds->currentRow(), 0).toString();
        return int(QDialog::Accepted);
    });
    // Each pick button is named after the list window it opens.
    auto* pick = partnerEditor()->findChild<QToolButton*>("pick_" + window);
    QVERIFY(pick && !pick->isHidden());
    pick->click();
    QVERIFY(!code.isEmpty());
    // The picked code reaches the database only once the editor's record is posted.
    QVERIFY(partnerEditor()->dataset()->post());
    QCOMPARE(db(QString("select %1 from partener where partener = %2").arg(column, sqlText(partner))), code);
}

// New ones go at the end; none is deleted; an unsaved change keeps the window open.
void ViewsTest::pricePoliciesAreAppendedNeverDeleted() {
    ListWindow* w = test::shown("TfrmPolitica_Pret");
    // No delete is offered at all.
    QVERIFY(w->navigator()->button(RecordNavigator::Delete)->isHidden());
    w->navigator()->press(RecordNavigator::Insert);
    // Insert appends: the new row is the last one, not inserted at the cursor.
    QCOMPARE(w->dataset()->currentRow(), w->dataset()->recordCount() - 1);
    QVERIFY(w->dataset()->setValue("politica_pret", "flote10"));
    // Closing with an unposted row warns and keeps the window open.
    w->close();
    QVERIFY(w->isVisible());
    QCOMPARE(fixture->ui->texts("warning"), QStringList{"Tastati Commit sau RollBack..."});
    QVERIFY(w->dataset()->setValue("politica_pret_den", "Flote peste 10 autoturisme"));
    // On failure the shown messages are printed with the test result.
    QVERIFY2(w->dataset()->post(), qPrintable(fixture->ui->texts().join('\n')));
    w->close();
    QVERIFY(!w->isVisible());
    // A new policy is stored as not discontinued.
    QCOMPARE(
        db("select concat_ws('|', politica_pret_den, discontinued) from politica_pret where politica_pret = "
           "'flote10'"),
        QString("Flote peste 10 autoturisme|f"));
}

// Each row gives a code list and the warning shown when it is closed with an unposted row; an
// empty guard means it closes without a word.
void ViewsTest::codeListsNewRowsAndGuards_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("guard");
    QTest::newRow("volume commissions") << "TfrmComis_volum_vinz_client"
                                        << "Tastati Comit sau RollBack..";
    QTest::newRow("delivery modes") << "TfrmModLivrareMarfa" << QString();
}

void ViewsTest::codeListsNewRowsAndGuards() {
    QFETCH(QString, window);
    QFETCH(QString, guard);
    ListWindow* w = test::shown(window);
    // These lists are opened with an OK button.
    QVERIFY(w->okButton());
    w->navigator()->press(RecordNavigator::Insert);
    // A new row starts with discontinued set to false.
    QCOMPARE(w->dataset()->value("discontinued"), QVariant(false));
    w->close();
    QCOMPARE(fixture->ui->texts("warning"), guard.isEmpty() ? QStringList{} : QStringList{guard});
    // The window stays open only when a warning was shown.
    QCOMPARE(w->isVisible(), !guard.isEmpty());
}

// Not modal, beside the partner list: the rates are edited there, with a filter row.
void ViewsTest::delayCommissionsAreMaintainedBesideTheList() {
    partnerList()->show();
    partnerList()->openMenuItem("ComisioanePeZileIntarziere");
    // This item shows no modal window; the list opens beside the partner list.
    QVERIFY(fixture->ui->modalShown.isEmpty());
    auto* w = list("TfrmComisNrZileInt");
    QVERIFY(w->isVisible());
    QVERIFY(w->grid()->isFilterRowVisible());
    w->navigator()->press(RecordNavigator::Insert);
    QVERIFY(w->dataset()->setValue("nr_zile_int", "120"));
    // A comma decimal is accepted here as in the revaluation and stored as 0.5.
    QVERIFY(w->dataset()->setValue("proc_comis", "0,5"));
    QVERIFY(w->dataset()->post());
    QCOMPARE(
        db("select concat_ws('|', proc_comis, discontinued) from comis_nr_zile_int where nr_zile_int = 120"),
        QString("0.5|f"));
}

// Each row gives the answer to the question, the partners selected and those expected to be
// corrected; answering no corrects nothing, even with a selection.
void ViewsTest::legalPersonCorrection_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("corrected");
    QTest::newRow("both") << true << QStringList({"Nagy Gheorghe", "Szabó Raluca"})
                          << QStringList({"Nagy Gheorghe", "Szabó Raluca"});
    QTest::newRow("one") << true << QStringList{"Szabó Raluca"} << QStringList{"Szabó Raluca"};
    QTest::newRow("none selected") << true << QStringList() << QStringList();
    QTest::newRow("answered no") << false << QStringList({"Nagy Gheorghe"}) << QStringList();
}

// The period starts at the accounting close date; "Cauta" proposes the partners, "Modifica"
// corrects the selected ones after the question and proposes again.
void ViewsTest::legalPersonCorrection() {
    QFETCH(bool, yes);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, corrected);
    // Set before the window opens, since the start date is taken when it opens.
    core::session().accountingCloseDate = QDate(2026, 11, 1);
    partnerList()->show();
    partnerList()->openMenuItem("Corectare da_nu_persoana_juridica");
    QVERIFY(fixture->ui->modalShown.isEmpty());
    auto* w = list("TfrmCorectareDaNuPersoanaJuridica");
    QVERIFY(w->isVisible());
    QCOMPARE(w->findChild<platform::DateBox*>("DataInceput")->date(), QDate(2026, 11, 1));
    QCOMPARE(w->findChild<platform::DateBox*>("DataSfarsit")->date(), QDate(2026, 12, 12));
    // Nothing is read until Cauta is pressed.
    QVERIFY(!w->dataset()->isOpen());
    w->findChild<QPushButton*>("Cauta")->click();
    QCOMPARE(values(w->dataset(), "partener"), QStringList({"Nagy Gheorghe", "Szabó Raluca"}));
    QCOMPARE(fixture->ui->busyDepth, 0);

    // Row indices follow the dataset's order, so the selection matches the names whatever the grid
    // shows.
    QList<int> rows;
    for (const QString& partner : selected)
        rows << values(w->dataset(), "partener").indexOf(partner);
    w->grid()->selectRows(rows);
    // The answer is queued before the click that asks the question.
    fixture->ui->questionAnswers << yes;
    w->findChild<QPushButton*>("Modifica")->click();
    QCOMPARE(fixture->ui->texts("question"),
             QStringList{"Sigur doriti updatarea da_nu_persoana_juridica la randurile selectate?"});
    // With yes the success message shows even when no rows were selected.
    QCOMPARE(fixture->ui->texts("info"),
             yes ? QStringList{"S-a updatat da_nu_persoana_juridica pentru partenerii "
                               "selectati!"}
                 : QStringList{});
    // Corrected partners have the flag cleared; coalesce turns an empty result into "" to match an
    // empty join.
    QCOMPARE(
        db("select coalesce(string_agg(partener, ',' order by partener), '') from partener where partener in "
           "('Nagy Gheorghe', 'Szabó Raluca') and not da_nu_persoana_juridica"),
        corrected.join(','));
    // The grid shows the partners as they are now: the corrected ones are proposed no more.
    QStringList left{"Nagy Gheorghe", "Szabó Raluca"};
    // After Modifica the search runs again, so only the partners still flagged remain.
    for (const QString& partner : corrected)
        left.removeAll(partner);
    QCOMPARE(values(w->dataset(), "partener"), left);
    QCOMPARE(fixture->ui->busyDepth, 0);
}

// The partners before a failed update stay corrected; the message names the one that failed.
void ViewsTest::legalPersonCorrectionStopsAtAFailedUpdate() {
    // The trigger lets every update through except the one for Szabó Raluca.
    fixture->db.exec(
        "create function keep_pj() returns trigger language plpgsql as "
        "$$ begin if new.partener = 'Szabó Raluca' then raise exception 'partener blocat'; end if; "
        "return new; end $$");
    fixture->db.exec(
        "create trigger keep_pj before update on partener for each row execute function keep_pj()");
    // Flagging Pop Maria makes her a third candidate, placed before the blocked partner.
    fixture->db.exec("update partener set da_nu_persoana_juridica = true where partener = 'Pop Maria'");
    partnerList()->show();
    partnerList()->openMenuItem("Corectare da_nu_persoana_juridica");
    auto* w = list("TfrmCorectareDaNuPersoanaJuridica");
    // An early start date widens the period so all three partners are proposed.
    w->findChild<platform::DateBox*>("DataInceput")->setDate(QDate(2020, 1, 1));
    w->findChild<QPushButton*>("Cauta")->click();
    QCOMPARE(values(w->dataset(), "partener"), QStringList({"Nagy Gheorghe", "Pop Maria", "Szabó Raluca"}));
    w->grid()->selectRows({0, 1, 2});
    w->findChild<QPushButton*>("Modifica")->click();
    const QStringList texts = fixture->ui->texts();
    // Question, success message and error, in that order: the success message still shows although
    // the last update failed.
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[1], QString("S-a updatat da_nu_persoana_juridica pentru partenerii selectati!"));
    QVERIFY2(texts[2].startsWith("Eroare:  Szabó Raluca ") && texts[2].contains("partener blocat"),
             qPrintable(texts[2]));
    // Updates made before the failure are kept, not rolled back.
    QCOMPARE(db("select string_agg(partener, ',' order by partener) from partener where partener in "
                "('Pop Maria', 'Nagy Gheorghe', 'Szabó Raluca') and not da_nu_persoana_juridica"),
             QString("Nagy Gheorghe,Pop Maria"));
    // The refreshed grid proposes only the partner whose update failed.
    QCOMPARE(values(w->dataset(), "partener"), QStringList{"Szabó Raluca"});
}

void ViewsTest::legalPersonCorrectionReportsAFailedRoutine() {
    partnerList()->show();
    partnerList()->openMenuItem("Corectare da_nu_persoana_juridica");
    auto* w = list("TfrmCorectareDaNuPersoanaJuridica");
    // With this start date the search routine fails and its error is shown.
    w->findChild<platform::DateBox*>("DataInceput")->setDate(QDate(2027, 1, 1));
    w->findChild<QPushButton*>("Cauta")->click();
    QVERIFY(fixture->ui->lastText().startsWith("Eroare "));
    // The dataset is open even though the routine failed.
    QVERIFY(w->dataset()->isOpen()); // read all the same
}

// QTEST_MAIN creates the application object and runs the slots in declaration order, each between
// init and cleanup.
QTEST_MAIN(ViewsTest)
#include "ViewsTest.moc"
