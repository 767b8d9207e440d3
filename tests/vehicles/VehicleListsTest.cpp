/*
 * Exercises the vehicle list windows that registerVehicleLists sets up, against the fixture
 * database. The tests cover four things: switching the colour list between active and withdrawn
 * rows, refusing to close a list while a row is being inserted, how pickInto copies a chosen code
 * into another dataset, and the menu opening the three lists. Qt Test calls init before each test
 * function and cleanup after it. Each test therefore starts with a fresh CoreFixture and freshly
 * registered lists.
 */
#include "vehicles/lists/VehicleLists.h"
#include "core/menu/TfrmMenuService.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Picker.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTest>

using namespace platform;

namespace {
// Looks a list window up in the window registry by its form name.
ListWindow* list(const QString& name) {
    return windows().get<ListWindow>(name);
}

// Collects one column's text from each record, first to last. An empty dataset gives an empty list
// because first() fails. The recNo check ends the walk right after the last record is read.
QStringList column(Dataset* ds, const QString& name) {
    QStringList out;
    for (bool ok = ds->first(); ok && !ds->eof(); ok = ds->next()) {
        out << ds->value(name).toString();
        if (ds->recNo() == ds->recordCount())
            break;
    }
    return out;
}
} // namespace

class VehicleListsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        vehicles::registerVehicleLists();
    }
    void cleanup() { fixture.reset(); }

    void colourListShowsActiveThenWithdrawnRows() {
        // Withdraws the lowest colour code. The size check below then needs exactly one other
        // withdrawn colour in the fixture data, two in all.
        fixture->db.exec("update auto_culoare set discontinued = true where cod_culoare = "
                         "(select min(cod_culoare) from auto_culoare)");
        // Orders the expected codes by code, then name, as the comparison needs. Their first is
        // the code just withdrawn, since it is the minimum.
        const QStringList withdrawn = fixture->db
                                          .scalar("select string_agg(cod_culoare, ',' order by cod_culoare, "
                                                  "den_culoare) from auto_culoare where discontinued")
                                          .toString()
                                          .split(',');
        QCOMPARE(withdrawn.size(), 2);
        ListWindow* w = list("TfrmAuto_Culoare");
        w->show();
        // On first show the counter reads record 1 of the dataset's count, e.g. "Inreg.1 din 12"
        // for 12 active rows.
        QCOMPARE(w->counterLabel()->text(), QString("Inreg.1 din %1").arg(w->dataset()->recordCount()));
        QVERIFY(!column(w->dataset(), "cod_culoare").contains(withdrawn.first()));
        // queryInactive switches to the withdrawn-rows statement. The column must then equal the
        // expected codes exactly, order included.
        w->queryInactive();
        QCOMPARE(column(w->dataset(), "cod_culoare"), withdrawn);
        // Showing again only refreshes the current statement: still the withdrawn rows.
        w->hide();
        w->show();
        QCOMPARE(column(w->dataset(), "cod_culoare"), withdrawn);
        // query goes back to the active statement, so the withdrawn code drops out again.
        w->query();
        QVERIFY(!column(w->dataset(), "cod_culoare").contains(withdrawn.first()));
    }

    void closingDuringAnInsertIsRefused() {
        ListWindow* w = list("TfrmCombustibil");
        w->show();
        // append leaves the dataset inserting, and while that is pending the close below must be
        // refused with the warning.
        QVERIFY(w->dataset()->append());
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(fixture->ui->texts("warning"), QStringList{"Apasati Commit sau RollBack.."});
        // Once the insert is cancelled the dataset is no longer pending, so the same close now
        // succeeds.
        w->dataset()->cancel();
        QVERIFY(w->close());
    }

    void pickerProtocol() {
        // A standalone dataset on the vehicle card table, keyed by id_auto, which pickInto writes
        // into.
        Dataset card("pgConn");
        card.setSql("select * from fisa_auto order by id_auto");
        card.setUpdateTable("fisa_auto", {"id_auto"});
        QVERIFY(card.open());
        const QString before = card.value("cod_culoare").toString();
        // Cancelled: nothing changes and the row stays in browse.
        QVERIFY(!pickInto("TfrmAuto_Culoare", card, {{"cod_culoare", "cod_culoare"}}));
        QCOMPARE(card.state(), DatasetState::Browse);
        // OK: the row goes into edit and takes the chosen code.
        fixture->ui->onModal("TfrmAuto_Culoare", [](QDialog* d) {
            // The dialog handed to the handler is the colour list window itself. Moving to its
            // last row makes that row's code the one picked.
            auto* w = static_cast<ListWindow*>(d);
            w->dataset()->last();
            return int(QDialog::Accepted);
        });
        QVERIFY(pickInto("TfrmAuto_Culoare", card, {{"cod_culoare", "cod_culoare"}}));
        QCOMPARE(card.state(), DatasetState::Edit);
        // The copied code equals the current row of the registered colour list, so pickInto reads
        // from that window's dataset.
        QCOMPARE(card.value("cod_culoare"), list("TfrmAuto_Culoare")->dataset()->value("cod_culoare"));
        // Saves the picked code so the next pick starts again from a browsing row.
        QVERIFY(card.post());
        // OK on an empty list copies empty values.
        fixture->ui->onModal("TfrmAuto_Culoare", [](QDialog* d) {
            auto* w = static_cast<ListWindow*>(d);
            // A search filter on a code no row has leaves the list empty before OK is returned.
            w->dataset()->setFilterGroup("search", {FilterCondition::equals("cod_culoare", "nimic")});
            return int(QDialog::Accepted);
        });
        QVERIFY(pickInto("TfrmAuto_Culoare", card, {{"cod_culoare", "cod_culoare"}}));
        QVERIFY(card.value("cod_culoare").isNull());
        // Discards the null code so the card row is left unchanged.
        card.cancel();
        Q_UNUSED(before);
        // A picker that is not there yet does nothing.
        QVERIFY(!pickInto("TfrmNuExista", card, {{"cod_culoare", "cod_culoare"}}));
    }

    void menuOpensTheThreeLists() {
        // Menu keys are captions; each should open and show the list form of the matching name
        // with its dataset open.
        core::TfrmMenuService menu;
        for (const char* key : {"Tip Caroserie", "Combustibil", "Culoare"})
            menu.dispatch(key);
        for (const char* name : {"TfrmTip_Caroserie", "TfrmCombustibil", "TfrmAuto_Culoare"}) {
            QVERIFY2(list(name) && list(name)->isVisible(), name);
            QVERIFY(list(name)->dataset()->isOpen());
        }
        // Body types: "Query" re-reads every row, there is no "QueryInactive".
        QVERIFY(list("TfrmTip_Caroserie")->descriptor().inactiveSql.isEmpty());
    }

private:
    std::unique_ptr<test::CoreFixture> fixture;
};

QTEST_MAIN(VehicleListsTest)
#include "VehicleListsTest.moc"
