#include "core/report/LocalReport.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Picker.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"
#include "report/PdfProbe.h"
#include "service/orders/OrderWindows.h"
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
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        service::registerOrderWindows();
        qputenv("RUVAZUR_REPORTS_DIR", qgetenv("RUVAZUR_SOURCE_DIR") + "/reports/rpt_zelto");
    }
    void cleanup() {
        core::setReportOutput({});
        fixture.reset();
    }

    void choiceAndSearch_data();
    void choiceAndSearch();
    void choiceEmptiesTheSearch();
    void newOrderAndItsLists();
    void closingWithUnsavedRowsIsRefused_data();
    void closingWithUnsavedRowsIsRefused();
    void pickedOrderCarriesCustomerAndLocation();
    void printsTheCurrentOrder();
    void printGoesToThePreview();

private:
    TfrmCom_int_Service* window() { return windows().get<TfrmCom_int_Service>("TfrmCom_int_Service"); }
    std::unique_ptr<test::CoreFixture> fixture;
};

void OrdersTest::choiceAndSearch_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QStringList open{"10003", "10046", "10047", "10048", "10049", "10050", "10051", "10052", "10053",
                           "10054", "10055", "10056", "10057", "10058", "10059", "10060", "2010"};
    QTest::newRow("open orders on first show") << false << "com_int"
                                               << "" << open;
    QTest::newRow("open orders starting with 1005")
        << false << "com_int"
        << "1005" << QStringList{"10050", "10051", "10052", "10053", "10054",
                                 "10055", "10056", "10057", "10058", "10059"};
    QTest::newRow("all orders starting with 1000, typed with blanks")
        << true << "com_int"
        << "  1000 "
        << QStringList{"10001", "10002", "10003", "10004", "10005", "10006", "10007", "10008", "10009"};
    QTest::newRow("a percent sign is matched literally") << true << "den_comanda"
                                                         << "100%" << QStringList{"2010"};
    QTest::newRow("no wildcard in typed text") << true << "den_comanda"
                                               << "Rep%" << QStringList{};
    QTest::newRow("work point") << false << "eu_punct_lucru"
                                << "Atelier" << QStringList{"2010"};
}

void OrdersTest::choiceAndSearch() {
    QFETCH(bool, all);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    fixture->db.exec("insert into com_int (com_int, den_comanda, eu_punct_lucru, data_incep) "
                     "values ('2010', '100% garantie', 'Atelier Florești', current_date)");
    TfrmCom_int_Service* w = window();
    w->show();
    QVERIFY(w->openOrdersChoice()->isChecked());
    if (all)
        w->allOrdersChoice()->setChecked(true);
    w->searchColumn()->setCurrentText(column);
    w->searchEdit()->setText(text);
    QCOMPARE(codes(w->orders()), expected);
    QCOMPARE(w->counterLabel()->text(),
             QString("Inreg.%1 din %2").arg(w->orders()->recNo()).arg(expected.size()));
    // Emptying the search box goes back to the chosen orders, not to every order.
    w->searchEdit()->clear();
    const int every = fixture->db.scalar("select count(*) from com_int").toInt();
    QCOMPARE(w->orders()->recordCount(), all ? every : 17);
}

void OrdersTest::choiceEmptiesTheSearch() {
    TfrmCom_int_Service* w = window();
    w->show();
    QCOMPARE(w->focusWidget(), w->searchEdit());
    w->searchEdit()->setText("10003");
    QCOMPARE(codes(w->orders()), QStringList{"10003"});
    w->allOrdersChoice()->setChecked(true);
    QVERIFY(w->searchEdit()->text().isEmpty());
    QCOMPARE(w->orders()->recordCount(), fixture->db.scalar("select count(*) from com_int").toInt());
    // The lists follow the current order.
    QVERIFY(w->orders()->locate({{"com_int", "10030"}}));
    QCOMPARE(w->requestedWorks()->recordCount(), 2);
    QCOMPARE(w->recommendedWorks()->recordCount(), 1);
    QCOMPARE(w->customerParts()->recordCount(), 1);
}

void OrdersTest::newOrderAndItsLists() {
    core::session().workPoint = QString("Atelier Florești");
    TfrmCom_int_Service* w = window();
    w->show();
    w->ordersNavigator()->press(RecordNavigator::Insert);
    Dataset* orders = w->orders();
    QCOMPARE(orders->value("eu_punct_lucru").toString(), QString("Atelier Florești"));
    QCOMPARE(orders->value("moneda").toString(), QString("Lei"));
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
    Dataset* ds =
        QList<Dataset*>{w->orders(), w->requestedWorks(), w->recommendedWorks(), w->customerParts()}[dataset];
    QVERIFY(ds->append());
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QCOMPARE(fixture->ui->texts("warning"), QStringList{"Apasati Commit sau RollBack.."});
    ds->cancel();
    QVERIFY(w->close());
}

void OrdersTest::pickedOrderCarriesCustomerAndLocation() {
    fixture->db.exec("update com_int set loc = 'Atelier mecanica' where com_int = '10046'");
    Dataset estimate("conZELTO");
    estimate.setSql("select * from doc where tip_doc = 'DevAuto' order by nr_doc");
    estimate.setUpdateTable("doc", {"data_doc", "tip_doc", "nr_doc"});
    QVERIFY(estimate.open());
    const PickCopy copy{{"com_int", "com_int"}, {"partener", "partener"}, {"loc", "loc"}};
    // Cancel changes nothing.
    QVERIFY(!pickInto("TfrmCom_int_Service", estimate, copy));
    QCOMPARE(estimate.state(), DatasetState::Browse);
    fixture->ui->onModal("TfrmCom_int_Service", [](QDialog* d) {
        auto* w = static_cast<TfrmCom_int_Service*>(d);
        w->searchEdit()->setText("10046");
        return int(QDialog::Accepted);
    });
    QVERIFY(pickInto("TfrmCom_int_Service", estimate, copy));
    QCOMPARE(estimate.value("com_int").toString(), QString("10046"));
    QCOMPARE(estimate.value("partener"),
             fixture->db.scalar("select partener from com_int where com_int = '10046'"));
    QCOMPARE(estimate.value("loc").toString(), QString("Atelier mecanica"));
    estimate.cancel();
}

void OrdersTest::printsTheCurrentOrder() {
    fixture->db.exec(
        "insert into cisa_lucrare_recomandata (com_int, scv, lucrare_service, obs, da_nu_acceptata) "
        "values ('10030', 2, 'Înlocuire discuri frână', 'Uzură peste limită', false)");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("comanda.pdf");
    int pages = 0;
    core::setReportOutput([&](const report::ReportEngine& engine, const QString& name) {
        pages = engine.exportPdf(pdf, name);
    });
    TfrmCom_int_Service* w = window();
    w->show();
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
    QVERIFY(!w->printList()->isOpen());
    QVERIFY(!w->refusedRecommendations()->isOpen());
    QCOMPARE(fixture->ui->busyDepth, 0);
}

void OrdersTest::printGoesToThePreview() {
    TfrmCom_int_Service* w = window();
    w->show();
    w->printOrder();
    QCOMPARE(fixture->ui->modalShown, QStringList{"QPrintPreviewDialog"});
    // A project that is not there is reported and nothing is shown.
    fixture->ui->clear();
    QTemporaryDir empty;
    qputenv("RUVAZUR_REPORTS_DIR", empty.path().toUtf8());
    w->printOrder();
    QCOMPARE(fixture->ui->modalShown, QStringList());
    QCOMPARE(fixture->ui->texts("error").size(), 1);
    QVERIFY(fixture->ui->lastText().contains("Rv_List_com_int_service.rav"));
    QCOMPARE(fixture->ui->busyDepth, 0);
}

QTEST_MAIN(OrdersTest)
#include "OrdersTest.moc"
