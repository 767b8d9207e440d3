/*
 * Tests the service orders window. Its order list is filtered by an open or all orders choice plus
 * a search column and text, and its three lists follow the current order. Each test gets a fresh
 * CoreFixture database in init and takes the window from the registry, so the window's state comes
 * only from that test's calls. The tests also check that closing with unsaved rows is refused,
 * that cell buttons open picker windows, and that the current order prints to a PDF, to the
 * preview, or to an error when the report project is absent.
 */
#include "ProgramWindows.h"
#include "core/report/LocalReport.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Picker.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"
#include "report/PdfProbe.h"
#include "service/orders/TfrmCom_int_Service.h"
#include "support/CoreFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;
using service::TfrmCom_int_Service;

namespace {

// Collects com_int from every loaded row in the dataset's order, so comparing it with a list
// sorted by com_int also checks the window's sort; no rows gives an empty list.
QStringList codes(Dataset* ds) {
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->fieldValue(r, ds->fieldIndex("com_int")).toString();
    return out;
}

} // namespace

class OrdersTest : public QObject {
    Q_OBJECT
private slots:
    // Registering once lets windows().get find this window and lets isRegistered tell ownPickers
    // which picker windows exist.
    void initTestCase() { program::registerWindows(); }
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        // Set again before every test because printGoesToThePreview points it at an empty folder,
        // which would otherwise break printing in later tests.
        qputenv("RUVAZUR_REPORTS_DIR", qgetenv("RUVAZUR_SOURCE_DIR") + "/reports/rpt_zelto");
    }
    void cleanup() {
        // The hook set in printsTheCurrentOrder captures that test's locals by reference, so it
        // must not outlive the test; an empty hook sends printing back to the preview.
        core::setReportOutput({});
        fixture.reset();
    }

    void choiceAndSearch_data();
    void choiceAndSearch();
    void choiceEmptiesTheSearch();
    void newOrderAndItsLists();
    void closingWithUnsavedRowsIsRefused_data();
    void closingWithUnsavedRowsIsRefused();
    void ownPickers_data();
    void ownPickers();
    void printsTheCurrentOrder();
    void printGoesToThePreview();

private:
    TfrmCom_int_Service* window() { return windows().get<TfrmCom_int_Service>("TfrmCom_int_Service"); }
    std::unique_ptr<test::CoreFixture> fixture;
};

// Each expected value is an SQL condition run against the fixture database, so the kept codes
// follow the data. For example, typed "100\%" (backslash, percent) becomes like '100\%%', a
// literal percent then the wildcard, and "  1000 " is trimmed to like '1000%'.
void OrdersTest::choiceAndSearch_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // the orders kept, as a condition on com_int
    QTest::newRow("open orders on first show") << false << "com_int"
                                               << ""
                                               << "data_sf is null";
    QTest::newRow("open orders starting with 1005") << false << "com_int"
                                                    << "1005"
                                                    << "data_sf is null and com_int like '1005%'";
    QTest::newRow("all orders starting with 1000, typed with blanks") << true << "com_int"
                                                                      << "  1000 "
                                                                      << "com_int like '1000%'";
    QTest::newRow("a typed percent sign is a wildcard") << true << "den_comanda"
                                                        << "%garantie"
                                                        << "den_comanda like '%garantie%'";
    QTest::newRow("an escaped percent sign is itself") << true << "den_comanda"
                                                       << "100\\%"
                                                       << "den_comanda like '100\\%%'";
    QTest::newRow("a trailing backslash is itself") << true << "den_comanda"
                                                    << "100\\"
                                                    << "den_comanda like '100\\\\%'";
    QTest::newRow("work point") << false << "eu_punct_lucru"
                                << "Atelier"
                                << "data_sf is null and eu_punct_lucru like 'Atelier%'";
}

void OrdersTest::choiceAndSearch() {
    QFETCH(bool, all);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Order 2010 has no data_sf, so it is open, and it gives the percent, backslash and work point
    // rows a match.
    fixture->db.exec("insert into com_int (com_int, den_comanda, eu_punct_lucru, data_incep) "
                     "values ('2010', '100% garantie', 'Atelier Florești', current_date)");
    const QString kept =
        fixture->db.scalar("select string_agg(com_int, '|' order by com_int) from com_int where " + expected)
            .toString();
    // string_agg over no rows yields null, read as an empty string; splitting that would give one
    // empty code, so it is turned into an empty list.
    const QStringList keptCodes = kept.isEmpty() ? QStringList() : kept.split('|');
    TfrmCom_int_Service* w = window();
    w->show();
    // The first show starts on open orders, so rows that leave all false need no click.
    QVERIFY(w->openOrdersChoice()->isChecked());
    if (all)
        w->allOrdersChoice()->setChecked(true);
    w->searchColumn()->setCurrentText(column);
    w->searchEdit()->setText(text);
    QCOMPARE(codes(w->orders()), keptCodes);
    // The counter reads "Inreg.<current record> din <count>", for example "Inreg.1 din 3" with
    // three orders kept.
    QCOMPARE(w->counterLabel()->text(),
             QString("Inreg.%1 din %2").arg(w->orders()->recNo()).arg(keptCodes.size()));
    // Emptying the search box goes back to the chosen orders, not to every order.
    w->searchEdit()->clear();
    // The count is taken from the database for the chosen set, so it proves the search was dropped
    // without dropping the choice.
    QCOMPARE(w->orders()->recordCount(),
             fixture->db
                 .scalar(all ? "select count(*) from com_int"
                             : "select count(*) from com_int where data_sf is null")
                 .toInt());
}

void OrdersTest::choiceEmptiesTheSearch() {
    TfrmCom_int_Service* w = window();
    w->show();
    // The search box takes the focus when the window is shown, so the user can type at once.
    QCOMPARE(w->focusWidget(), w->searchEdit());
    w->searchEdit()->setText("10003");
    QCOMPARE(codes(w->orders()), QStringList{"10003"});
    w->allOrdersChoice()->setChecked(true);
    // Changing the choice clears the typed search, and the list shows every order.
    QVERIFY(w->searchEdit()->text().isEmpty());
    QCOMPARE(w->orders()->recordCount(), fixture->db.scalar("select count(*) from com_int").toInt());
    // The lists follow the current order.
    QVERIFY(w->orders()->locate({{"com_int", "10030"}}));
    const auto rows = [&](const QString& table) {
        return fixture->db.scalar("select count(*) from " + table + " where com_int = '10030'").toInt();
    };
    // Guards against the next comparisons passing as 0 equals 0 when the fixture has no requested
    // works for 10030.
    QVERIFY(rows("cisa_lucrare_solicitata") > 0);
    QCOMPARE(w->requestedWorks()->recordCount(), rows("cisa_lucrare_solicitata"));
    QCOMPARE(w->recommendedWorks()->recordCount(), rows("cisa_lucrare_recomandata"));
    QCOMPARE(w->customerParts()->recordCount(), rows("cisa_piese_client"));
}

void OrdersTest::newOrderAndItsLists() {
    core::session().workPoint = QString("Atelier Florești");
    TfrmCom_int_Service* w = window();
    w->show();
    w->ordersNavigator()->press(RecordNavigator::Insert);
    Dataset* orders = w->orders();
    // A new order takes the session's work point and Lei as its currency before anything is typed.
    QCOMPARE(orders->value("eu_punct_lucru").toString(), QString("Atelier Florești"));
    QCOMPARE(orders->value("moneda").toString(), QString("Lei"));
    // The grid limits typed order codes to 12 characters.
    QCOMPARE(w->ordersGrid()->maxLength("com_int"), 12);
    QVERIFY(orders->setValue("com_int", "C-900"));
    QVERIFY(orders->setValue("den_comanda", "Revizie anuala"));
    QVERIFY(orders->post());
    QCOMPARE(
        fixture->db.scalar("select eu_punct_lucru || '/' || moneda from com_int where com_int = 'C-900'"),
        QVariant("Atelier Florești/Lei"));

    // A new row of a list belongs to the current order; its number is typed.
    Dataset* parts = w->customerParts();
    QVERIFY(parts->append());
    QCOMPARE(parts->value("com_int").toString(), QString("C-900"));
    QVERIFY(parts->setValue("articol", fixture->db.scalar("select min(articol) from articol").toString()));
    // Without scv the post is refused and the required field is named to the user.
    QVERIFY(!parts->post());
    QCOMPARE(fixture->ui->lastText(), QString("Campul scv este obligatoriu."));
    QVERIFY(parts->setValue("scv", 1));
    QVERIFY(parts->setValue("cant_n", "2.5"));
    QVERIFY(parts->post());
    QCOMPARE(fixture->db.scalar("select cant_n::text from cisa_piese_client where com_int = 'C-900'"),
             QVariant("2.50000"));

    // An issuer without a work point leaves it empty.
    core::session().workPoint.reset();
    QVERIFY(orders->append());
    QCOMPARE(orders->value("eu_punct_lucru").toString(), QString());
    // Cancelling drops the appended order so nothing more is written.
    orders->cancel();
}

void OrdersTest::closingWithUnsavedRowsIsRefused_data() {
    QTest::addColumn<int>("dataset");
    QTest::newRow("orders") << 0;
    QTest::newRow("requested works") << 1;
    QTest::newRow("recommended works") << 2;
    QTest::newRow("customer parts") << 3;
}

void OrdersTest::closingWithUnsavedRowsIsRefused() {
    QFETCH(int, dataset);
    TfrmCom_int_Service* w = window();
    w->show();
    QVERIFY(w->orders()->locate({{"com_int", "10050"}}));
    // The index from the data rows picks one of the four datasets in this order; any of them in
    // insert state blocks closing.
    Dataset* ds =
        QList<Dataset*>{w->orders(), w->requestedWorks(), w->recommendedWorks(), w->customerParts()}[dataset];
    QVERIFY(ds->append());
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    // Exactly one warning is shown, asking for Commit or RollBack.
    QCOMPARE(fixture->ui->texts("warning"), QStringList{"Apasati Commit sau RollBack.."});
    ds->cancel();
    // Once the row is cancelled the same close goes through.
    QVERIFY(w->close());
}

void OrdersTest::ownPickers_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("columnName");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("listColumn");
    // The value chosen, another than the row's (%1), read from the database.
    QTest::addColumn<QString>("choice");
    QTest::newRow("vehicle") << "orders"
                             << "id_auto"
                             << "TfrmFisa_Auto"
                             << "id_auto"
                             << "select max(id_auto) from fisa_auto where id_auto <> '%1'";
    QTest::newRow("location") << "orders"
                              << "loc"
                              << "TfrmLoc"
                              << "loc"
                              << "select max(loc) from loc where not discontinued and loc <> '%1'";
    QTest::newRow("currency") << "orders"
                              << "moneda"
                              << "TfrmMoneda"
                              << "moneda"
                              << "select max(moneda) from moneda where not discontinued and moneda <> '%1'";
    QTest::newRow("work point")
        << "orders"
        << "eu_punct_lucru"
        << "TfrmEu_punct_lucru"
        << "eu_punct_lucru"
        << "select max(eu_punct_lucru) from eu_punct_lucru where eu_punct_lucru <> '%1'";
    QTest::newRow("requested work")
        << "requested"
        << "lucrare_service"
        << "TfrmLucrare_service"
        << "lucrare_service"
        << "select max(lucrare_service) from lucrare_service where not discontinued "
           "and lucrare_service <> '%1'";
}

// The "..." of the orders and their lists open the program's windows: OK takes the chosen
// row's code into the row, any other closing leaves the row as it was. (The customer's and the
// part's are the partner and article lists' searches, tested with those windows.)
void OrdersTest::ownPickers() {
    QFETCH(QString, grid);
    QFETCH(QString, columnName);
    QFETCH(QString, window);
    QFETCH(QString, listColumn);
    QFETCH(QString, choice);
    // An open order with requested works and customer's parts.
    const QString order =
        fixture->db
            .scalar("select min(com_int) from com_int c where data_sf is null "
                    "and exists (select 1 from cisa_lucrare_solicitata s where s.com_int = c.com_int) "
                    "and exists (select 1 from cisa_piese_client p where p.com_int = c.com_int)")
            .toString();
    // this-> is needed because the fetched QString named window hides the member function.
    TfrmCom_int_Service* w = this->window();
    w->show();
    QVERIFY(w->orders()->locate({{"com_int", order}}));
    // Any grid name other than "orders" or "requested" means the customer parts grid.
    DataGrid* g = grid == "orders"      ? w->ordersGrid()
                  : grid == "requested" ? w->requestedGrid()
                                        : w->partsGrid();
    Dataset* ds = g->dataset();
    if (!windows().isRegistered(window)) {
        // Until the program has that window, the code is typed and no dead button is shown.
        QVERIFY(!g->hasCellButton(columnName));
        QSKIP("the program has no such window yet");
    }
    QVERIFY(!ds->isEmpty());
    const QVariant before = ds->value(columnName);
    // An empty result means the table has no other value to choose, and the test stops at the next
    // check.
    const QString chosen = fixture->db.scalar(choice.arg(before.toString())).toString();
    QVERIFY(!chosen.isEmpty());
    // No answer is set for this first picker, so it closes without OK: the test checks that the
    // dataset stays in Browse and the value is unchanged.
    QVERIFY(g->pressCellButton(columnName));
    QCOMPARE(fixture->ui->modalShown, QStringList({window}));
    QCOMPARE(ds->state(), DatasetState::Browse);
    QCOMPARE(ds->value(columnName), before);
    // The next modal with this name chooses the row whose listColumn equals the chosen value and
    // closes with OK.
    fixture->ui->onModal(window, test::chooseRow({{listColumn, chosen}}));
    QVERIFY(g->pressCellButton(columnName));
    QCOMPARE(ds->value(columnName).toString(), chosen);
    // The value must survive the post, not only be shown in the edited row.
    QVERIFY(ds->post());
    QCOMPARE(ds->value(columnName).toString(), chosen);
}

void OrdersTest::printsTheCurrentOrder() {
    // A refused recommendation (da_nu_acceptata false) gives the refused works section a row to
    // print.
    fixture->db.exec(
        "insert into cisa_lucrare_recomandata (com_int, scv, lucrare_service, obs, da_nu_acceptata) "
        "values ('10030', 2, 'Înlocuire discuri frână', 'Uzură peste limită', false)");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("comanda.pdf");
    int pages = 0;
    // The hook replaces the preview: the report is written to the PDF and its page count is kept
    // for the check below.
    core::setReportOutput([&](const report::ReportEngine& engine, const QString& name) {
        pages = engine.exportPdf(pdf, name);
    });
    TfrmCom_int_Service* w = window();
    w->show();
    // All orders are shown so that locating 10030 does not depend on whether it is still open.
    w->allOrdersChoice()->setChecked(true);
    QVERIFY(w->orders()->locate({{"com_int", "10030"}}));
    w->printOrder();
    QCOMPARE(fixture->ui->texts("error"), QStringList());
    QCOMPARE(pages, 1);
    const QString text = pdfprobe::pages(pdf).join('\n');
    const QString customer =
        fixture->db.scalar("select partener from com_int where com_int = '10030'").toString();
    const QString plate = fixture->db
                              .scalar("select nr_auto from fisa_auto join com_int using (id_auto) "
                                      "where com_int = '10030'")
                              .toString();
    // The checks below read requested[0] and requested[1], so order 10030 needs at least two
    // requested works in the fixture.
    const QStringList requested = fixture->db
                                      .scalar("select string_agg(lucrare_service, '|' order by scv) "
                                              "from cisa_lucrare_solicitata where com_int = '10030'")
                                      .toString()
                                      .split('|');
    const QString part =
        fixture->db.scalar("select articol from cisa_piese_client where com_int = '10030'").toString();
    const QString company = fixture->db.scalar("select eu from eu").toString();
    for (const QString& expected :
         QStringList{"COMANDĂ DE LUCRU / FIȘĂ DE RECEPȚIE", "Nr. 10030", customer, plate, company,
                     "LUCRĂRI SOLICITATE DE CLIENT", requested[0], requested[1], "PIESE ADUSE DE CLIENT",
                     part, "LUCRĂRI RECOMANDATE ȘI REFUZATE DE CLIENT", "Înlocuire discuri frână",
                     "Comanda de lucru nr. 10030", "Pagina 1 din 1"})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    // Only the current order out of the print list.
    QVERIFY(!text.contains("Nr. 10031"));
    // Printing closes the datasets it opened for the report and ends every busy indicator it
    // started.
    QVERIFY(!w->printList()->isOpen());
    QVERIFY(!w->refusedRecommendations()->isOpen());
    QCOMPARE(fixture->ui->busyDepth, 0);
}

void OrdersTest::printGoesToThePreview() {
    TfrmCom_int_Service* w = window();
    w->show();
    // With no output hook set, printing shows the print preview as a modal.
    w->printOrder();
    QCOMPARE(fixture->ui->modalShown, QStringList{"QPrintPreviewDialog"});
    // A project that is not there is reported and nothing is shown.
    fixture->ui->clear();
    QTemporaryDir empty;
    qputenv("RUVAZUR_REPORTS_DIR", empty.path().toUtf8());
    w->printOrder();
    QCOMPARE(fixture->ui->modalShown, QStringList());
    QCOMPARE(fixture->ui->texts("error").size(), 1);
    // The error names the missing report project file, and no preview is opened.
    QVERIFY(fixture->ui->lastText().contains("Rv_List_com_int_service.rav"));
    QCOMPARE(fixture->ui->busyDepth, 0);
}

QTEST_MAIN(OrdersTest)
#include "OrdersTest.moc"
