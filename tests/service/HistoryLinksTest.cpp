#include "EstimateFixture.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "service/estimate/TfrmDevize_Auto.h"
#include "service/orders/TfrmCom_int_Service.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::ListWindow;

namespace {

// The vehicles of the history's rows.
QStringList historyVehicles() {
    auto* history = platform::windows().get<ListWindow>("TfrmIstoricAuto");
    QStringList out;
    if (!history || !history->isVisible())
        return out;
    platform::Dataset* ds = history->dataset();
    ds->fetchAll();
    for (int r = 0; r < ds->loadedCount(); ++r)
        if (!out.contains(ds->fieldValue(r, ds->fieldIndex("id_auto")).toString()))
            out << ds->fieldValue(r, ds->fieldIndex("id_auto")).toString();
    return out;
}

} // namespace

// The estimate's header and the service orders open the history on their own vehicle; opened
// again from another document, the history follows it.
class HistoryLinksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx = std::make_unique<test::EstimateFixture>(); }
    void cleanup() {
        platform::windows().destroyAll();
        fx.reset();
    }

    void fromEstimateAndOrder() {
        service::TfrmDevize_Auto* estimate = fx->open("10002");
        estimate->findChild<QPushButton*>("Istoric Auto")->click();
        const QString first = fx->scalar("select id_auto from com_int where com_int = '10002'").toString();
        QCOMPARE(historyVehicles(), QStringList{first});

        auto* orders = platform::windows().get<service::TfrmCom_int_Service>("TfrmCom_int_Service");
        orders->show();
        orders->allOrdersChoice()->click();
        QVERIFY(orders->orders()->locate({{"com_int", "10014"}}));
        orders->findChild<QPushButton*>("Istoric Auto")->click();
        const QString second = fx->scalar("select id_auto from com_int where com_int = '10014'").toString();
        QVERIFY(second != first);
        QCOMPARE(historyVehicles(), QStringList{second});

        // An order without a vehicle (the shop's own) says so and leaves the history as it is.
        QVERIFY(orders->orders()->locate({{"com_int", "REGIE-2026"}}));
        orders->findChild<QPushButton*>("Istoric Auto")->click();
        QCOMPARE(fx->ui->lastText(), QString("Documentul nu are un vehicul."));
        QCOMPARE(historyVehicles(), QStringList{second});
    }

private:
    std::unique_ptr<test::EstimateFixture> fx;
};

QTEST_MAIN(HistoryLinksTest)
#include "HistoryLinksTest.moc"
