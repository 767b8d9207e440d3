/*
 * Checks the service plan list window against the database it writes to. Each test builds a fresh
 * VehicleFixture and registers the service windows on top of the vehicle windows that the
 * fixture's constructor registers. The tests then drive the window's dataset and grid pickers and
 * read the results back with direct SQL. A scripted answer must be queued with onModal before the
 * cell button that opens the picker is pressed. One data-driven case list covers items that must
 * be refused, checking the message, the unchanged table and the row kept in Insert state.
 */
#include "VehicleFixture.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "service/Windows.h"
#include "support/ListWindows.h"

#include <QTest>

using namespace platform;

class ServicePlanTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // A new fixture per test means rows that one test inserts never reach the next one;
        // cleanup destroys it again.
        fixture = std::make_unique<test::VehicleFixture>();
        service::registerWindows();
    }
    void cleanup() { fixture.reset(); }

    // The demo plan is there; a new item picked from the operations and the models is saved and
    // the due rule takes it at once, for the model's vehicles only.
    void newItemFromPickers() {
        ListWindow* plan = test::shown("TfrmPlan_Revizii");
        Dataset* ds = plan->dataset();
        // The window lists only plan items that are not discontinued, so its count must equal that
        // filtered count.
        QCOMPARE(
            ds->recordCount(),
            fixture->db.scalar("select count(*) from ruvazur.plan_revizie where not discontinued").toInt());
        QVERIFY(ds->locate({{"denumire", "Kit distribuție Logan"}}));
        QCOMPARE(ds->value("interval_km").toInt(), 60000);

        QVERIFY(ds->append());
        QVERIFY(ds->setValue("denumire", "Geometrie roți"));
        // The handler is queued first because pressing the cell button opens the operations list
        // as a modal dialog, which the handler answers.
        fixture->ui->onModal("TfrmArticol_Operatii", test::choose({{"articol", "Diagnoză geometrie roți"}}));
        QVERIFY(plan->grid()->pressCellButton("articol"));
        fixture->ui->onModal("TfrmModel_Auto", test::choose({{"marca", "Skoda"}, {"model", "Octavia"}}));
        QVERIFY(plan->grid()->pressCellButton("model"));
        // Picking a model also fills its make, which is later used to check that the item is
        // limited to Octavia vehicles.
        QCOMPARE(ds->value("marca").toString(), QString("Skoda"));
        QVERIFY(ds->setValue("interval_luni", "12"));
        QVERIFY(ds->post());
        // The key is read only after the post, since the row has no id until it is saved.
        const QString id = ds->value("id_plan").toString();
        QVERIFY(!id.isEmpty());
        // The null kilometre interval is turned into '-' so the expected string proves it stayed
        // null rather than zero.
        QCOMPARE(fixture->db.scalar(
                     "select articol || '/' || marca || '/' || model || '/' || interval_luni || '/' || "
                     "coalesce(interval_km::text, '-') from ruvazur.plan_revizie where id_plan = " +
                     id),
                 QVariant("Diagnoză geometrie roți/Skoda/Octavia/12/-"));
        // No due rows for the new item may belong to vehicles of another model.
        QCOMPARE(
            fixture->db.scalar("select count(*) from ruvazur.scadente('2026-12-12') s join fisa_auto f using "
                               "(id_auto) where s.id_plan = " +
                               id + " and f.model <> 'Octavia'"),
            QVariant(0));
        // At least one due row shows the rule applies the item as soon as it is saved.
        QVERIFY(
            fixture->db.scalar("select count(*) from ruvazur.scadente('2026-12-12') where id_plan = " + id)
                .toInt() > 0);
    }

    // An item that names nothing to do, or no interval, is refused in plain words and kept to correct.
    void refusedItems_data() {
        // Each map entry is a column name and the value set on the new row before the post.
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("message");
        QTest::newRow("neither operation nor group")
            << QVariantMap{{"interval_luni", 12}}
            << "Alegeti fie o operatie, fie o grupa de articole (una singura).";
        QTest::newRow("both") << QVariantMap{{"articol", "Diagnoză pre-ITP"},
                                             {"grupa_articol", "Diagnoza"},
                                             {"interval_luni", 12}}
                              << "Alegeti fie o operatie, fie o grupa de articole (una singura).";
        QTest::newRow("no interval") << QVariantMap{{"articol", "Diagnoză pre-ITP"}}
                                     << "Completati intervalul in km sau in luni.";
        QTest::newRow("model without make")
            << QVariantMap{{"articol", "Diagnoză pre-ITP"}, {"interval_km", 1000}, {"model", "Logan"}}
            << "Un model se alege impreuna cu marca lui.";
    }
    void refusedItems() {
        QFETCH(QVariantMap, values);
        QFETCH(QString, message);
        ListWindow* plan = test::shown("TfrmPlan_Revizii");
        Dataset* ds = plan->dataset();
        const QVariant before = fixture->db.scalar("select count(*) from ruvazur.plan_revizie");
        QVERIFY(ds->append());
        QVERIFY(ds->setValue("denumire", "Gresit"));
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY(ds->setValue(it.key(), it.value()));
        // A refused post keeps the row in Insert state, so the user can correct it instead of
        // retyping it.
        QVERIFY(!ds->post());
        QCOMPARE(ds->state(), DatasetState::Insert);
        // On failure, the text that was actually shown is printed.
        QVERIFY2(fixture->ui->lastText().contains(message), qPrintable(fixture->ui->lastText()));
        // The table count is unchanged, so nothing was written.
        QCOMPARE(fixture->db.scalar("select count(*) from ruvazur.plan_revizie"), before);
        ds->cancel();
    }

private:
    std::unique_ptr<test::VehicleFixture> fixture;
};

QTEST_MAIN(ServicePlanTest)
#include "ServicePlanTest.moc"
