/*
 * Checks the vehicle card window and the models window, each built on a fresh CoreFixture with the
 * vehicle windows registered. The tests locate rows through the dataset and answer pickers with
 * onModal handlers queued before the grid button is pressed. Saves, refusals and warnings are
 * checked through the dataset state, the fixture's recorded texts and direct queries. Covered
 * cases are picking a model, required and emptied cells, refusing to close with unsaved rows,
 * keeping the current row on refresh, and the help link.
 */
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/Picker.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"
#include "support/CoreFixture.h"
#include "support/GridTyping.h"
#include "vehicles/Windows.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace platform;

namespace {
// Fetches an already registered window by its name from the shared registry.
ListWindow* list(const QString& name) {
    return windows().get<ListWindow>(name);
}

// Returns the four columns that together identify a model, in the order the expected lists use.
QStringList modelOf(Dataset* ds) {
    QStringList out;
    for (const char* column : {"marca", "model", "tip_motor", "tip_caroserie"})
        out << ds->value(column).toString();
    return out;
}
} // namespace

class VehicleCardsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        vehicles::registerWindows();
    }
    void cleanup() { fixture.reset(); }

    void modelPickerReplacesAllFour_data() {
        QTest::addColumn<QString>("column");
        // One row per model column shows that the button on any of the four opens the same picker
        // and replaces all four.
        for (const char* c : {"marca", "model", "tip_motor", "tip_caroserie"})
            QTest::newRow(c) << c;
    }
    void modelPickerReplacesAllFour() {
        QFETCH(QString, column);
        // A model differing from another only in engine type is a choice of its own.
        fixture->db.exec(
            "insert into model_auto (marca, model, tip_motor, tip_caroserie, auto_gr_clasificare) "
            "select marca, model, '1.5 dCi 95', tip_caroserie, auto_gr_clasificare from model_auto "
            "where marca = 'Dacia' and model = 'Logan' and tip_motor = '1.5 dCi 90'");
        ListWindow* cards = list("TfrmFisa_Auto");
        cards->show();
        QVERIFY(cards->dataset()->locate({{"id_auto", "FA00001"}}));
        // The handler selects the copied row by model and engine and accepts, which returns that
        // row to the card.
        fixture->ui->onModal("TfrmModel_Auto", [](QDialog* d) {
            auto* models = static_cast<ListWindow*>(d);
            models->dataset()->locate({{"model", "Logan"}, {"tip_motor", "1.5 dCi 95"}});
            return int(QDialog::Accepted);
        });
        QVERIFY(cards->grid()->pressCellButton(column));
        // Picking puts the card into Edit without saving; the post below stores it.
        QCOMPARE(cards->dataset()->state(), DatasetState::Edit);
        QCOMPARE(modelOf(cards->dataset()), (QStringList{"Dacia", "Logan", "1.5 dCi 95", "Berlina"}));
        QVERIFY(cards->dataset()->post());
        QCOMPARE(fixture->db.scalar("select tip_motor from fisa_auto where id_auto = 'FA00001'"),
                 QVariant("1.5 dCi 95"));
        // The colour comes from the colour list; the owner is typed until the partner list is there.
        fixture->ui->onModal("TfrmAuto_Culoare", [](QDialog* d) {
            // The last colour is chosen, and the check compares it with the same list's current
            // row rather than a fixed code.
            static_cast<ListWindow*>(d)->dataset()->last();
            return int(QDialog::Accepted);
        });
        QVERIFY(cards->grid()->pressCellButton("cod_culoare"));
        QCOMPARE(cards->dataset()->value("cod_culoare"),
                 list("TfrmAuto_Culoare")->dataset()->value("cod_culoare"));
        cards->dataset()->cancel();
        // The owner column has no picker button, so pressing it returns false.
        QVERIFY(!cards->grid()->pressCellButton("proprietar"));
    }

    void requiredColumns_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        // With nothing missing, the save succeeds and no warning is shown.
        QTest::newRow("only the required columns") << ""
                                                   << "";
        QTest::newRow("no owner") << "proprietar"
                                  << "Campul proprietar este obligatoriu.";
        QTest::newRow("no registration number") << "nr_auto"
                                                << "Campul nr_auto este obligatoriu.";
    }
    void requiredColumns() {
        QFETCH(QString, missing);
        QFETCH(QString, message);
        ListWindow* cards = list("TfrmFisa_Auto");
        cards->show();
        Dataset* ds = cards->dataset();
        QVERIFY(ds->append());
        const QVariantMap values{{"id_auto", "FA09999"},
                                 {"marca", "Dacia"},
                                 {"model", "Logan"},
                                 {"tip_motor", "1.0 SCe 65"},
                                 {"tip_caroserie", "Berlina"},
                                 {"nr_auto", "CJ-01-NOU"},
                                 {"proprietar", fixture->db.scalar("select min(partener) from partener")}};
        for (auto it = values.begin(); it != values.end(); ++it)
            if (it.key() != missing)
                QVERIFY(ds->setValue(it.key(), it.value()));
        // The post succeeds exactly when no required column was left out.
        QCOMPARE(ds->post(), missing.isEmpty());
        QCOMPARE(fixture->ui->texts("warning"), message.isEmpty() ? QStringList() : QStringList{message});
        if (missing.isEmpty()) {
            // Columns never set are stored as null, not as empty text.
            QCOMPARE(
                fixture->db.scalar("select count(*) from fisa_auto where id_auto = 'FA09999' and utilizator "
                                   "is null and cod_culoare is null and obs is null"),
                QVariant(1));
            // The counter shows the current record number and the new table total.
            QCOMPARE(cards->counterLabel()->text(),
                     QString("Inreg.%1 din %2")
                         .arg(ds->recNo())
                         .arg(fixture->db.scalar("select count(*) from fisa_auto").toInt()));
        } else {
            // The unsaved card keeps the window open.
            QVERIFY(!cards->close());
            QCOMPARE(fixture->ui->lastText(), QString("Apasati Commit sau RollBack.."));
            // After cancelling, the same close goes through.
            ds->cancel();
            QVERIFY(cards->close());
        }
    }

    // A cell emptied in the grid holds no value: a required one refuses the save, another
    // is stored as null, never as an empty text.
    void emptiedCell_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // The required number is refused, so the stored value keeps the one written before the
        // edit.
        QTest::newRow("registration number") << "nr_auto"
                                             << "Campul nr_auto este obligatoriu."
                                             << "CJ-10-ABC";
        // The optional serial is saved, and an emptied cell becomes null.
        QTest::newRow("engine serial") << "serie_motor"
                                       << ""
                                       << "(null)";
    }
    void emptiedCell() {
        QFETCH(QString, column);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        // Known non-empty values make the emptying visible in the stored result.
        fixture->db.exec("update fisa_auto set nr_auto = 'CJ-10-ABC', serie_motor = 'K9K-1' where id_auto = "
                         "'FA00001'");
        ListWindow* cards = list("TfrmFisa_Auto");
        cards->show();
        QVERIFY(cards->dataset()->locate({{"id_auto", "FA00001"}}));
        // Typing an empty text into the cell is enough to start an edit.
        test::typeIntoCell(*cards->grid(), column, "");
        QCOMPARE(cards->dataset()->state(), DatasetState::Edit);
        // The save is pressed on the navigator, as a user would.
        cards->navigator()->button(RecordNavigator::Post)->click();
        QCOMPARE(fixture->ui->texts("warning"), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused save leaves the card in Edit; a successful one returns it to Browse.
        QCOMPARE(cards->dataset()->state(), message.isEmpty() ? DatasetState::Browse : DatasetState::Edit);
        // Mapping null to '(null)' tells a null value apart from an empty string.
        QCOMPARE(fixture->db
                     .scalar(QString("select coalesce(%1, '(null)') from fisa_auto where id_auto = "
                                     "'FA00001'")
                                 .arg(column))
                     .toString(),
                 stored);
        // This drops a refused edit and does nothing after a save, so the next test starts clean.
        cards->dataset()->cancel();
    }

    void modelsWindow() {
        ListWindow* models = list("TfrmModel_Auto");
        models->show();
        Dataset* ds = models->dataset();
        // A freshly shown list stands on its first record.
        QCOMPARE(
            models->counterLabel()->text(),
            QString("Inreg.1 din %1").arg(fixture->db.scalar("select count(*) from model_auto").toInt()));
        // The caption is the name shown to the user, which differs from the field name.
        QCOMPARE(ds->field("consum_100_km_extra_urban").caption, QString("Consum100kmExUrban"));
        // "Query" refreshes and stays on the row (whose place among equal make and model may change).
        QVERIFY(ds->locate({{"model", "Duster"}, {"tip_motor", "1.5 dCi 115 4x4"}}));
        fixture->db.exec(
            "update model_auto set obs = 'verificat' where model = 'Duster' and tip_motor = '1.5 dCi "
            "115 4x4'");
        models->query();
        // The refreshed row is the same vehicle model and carries the value changed behind the
        // window's back.
        QCOMPARE(ds->value("tip_motor").toString(), QString("1.5 dCi 115 4x4"));
        QCOMPARE(ds->value("obs").toString(), QString("verificat"));
        // All four tyre columns pick from the one tyre list.
        fixture->ui->onModal("TfrmAuto_Dimensiune_Anvelopa", [](QDialog* d) {
            static_cast<ListWindow*>(d)->dataset()->locate({{"auto_dimensiune_anvelopa", "205/55 R16"}});
            return int(QDialog::Accepted);
        });
        QVERIFY(models->grid()->pressCellButton("anvelopa_spate_alta"));
        QCOMPARE(ds->value("anvelopa_spate_alta").toString(), QString("205/55 R16"));
        ds->cancel();
        // Closing with an unsaved new model keeps the window open.
        QVERIFY(ds->append());
        QVERIFY(!models->close());
        QVERIFY(models->isVisible());
        QCOMPARE(fixture->ui->texts("warning"), QStringList{"Apasati Commit sau RollBack.."});
        ds->cancel();
        QVERIFY(models->close());
        // The help page.
        models->findChild<LinkLabel*>()->open();
        QCOMPARE(fixture->ui->shellCalls.last().second.endsWith("/help_zelto/frmParcModelAuto.htm"), true);
    }

private:
    std::unique_ptr<test::CoreFixture> fixture;
};

QTEST_MAIN(VehicleCardsTest)
#include "VehicleCardsTest.moc"
