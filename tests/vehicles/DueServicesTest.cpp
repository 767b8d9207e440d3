/*
 * Exercises the due-services list window. The cases cover its rows against the database's scadente
 * function for a chosen range and its initial scroll position. They also cover storing a
 * reminder's state and note with detection of concurrent changes, a new document moving a due
 * date, booking an order from the list, and the e-mail reminder. Each case gets a fresh vehicle
 * fixture and registers the service windows before opening any. The session's day and stored
 * modification time come from the scripted UI clock, so the SQL checks call scadente with that
 * same day.
 */
#include "vehicles/reminders/DueServices.h"
#include "VehicleFixture.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Picker.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "service/Windows.h"
#include "support/ListWindows.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using namespace platform;

using test::press;

class DueServicesTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<test::VehicleFixture>();
        service::registerWindows();
    }
    void cleanup() { fixture.reset(); }

    // The list is the due rule's answer for the range chosen, seen on the session's day.
    void listFollowsTheRange_data() {
        // Each row pairs a day range with a kilometre range; 0 and 0 keep only items with nothing
        // left, that is, already due or overdue.
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("km");
        QTest::newRow("a month or 1000 km") << 30 << 1000;
        QTest::newRow("overdue only") << 0 << 0;
        QTest::newRow("a year") << 365 << 20000;
    }
    void listFollowsTheRange() {
        QFETCH(int, days);
        QFETCH(int, km);
        ListWindow* due = test::shown("TfrmRevizii_Scadente");
        vehicles::DueRange* range = vehicles::dueRange(*due);
        range->days()->setValue(days);
        range->kilometres()->setValue(km);
        press(due, "Afiseaza");
        // Each row becomes "id_auto/id_plan", the same shape the SQL builds with ||, so that both
        // lists can be sorted and compared as strings.
        QStringList rows = test::values(due->dataset(), "id_auto");
        for (int r = 0; r < rows.size(); ++r)
            rows[r] += "/" + due->dataset()->fieldValue(r, due->dataset()->fieldIndex("id_plan")).toString();
        rows.sort();
        // An item is expected when either limit holds: its remaining days are at most days, or its
        // remaining km are at most km, for the clock's day.
        QStringList expected =
            fixture->column(QString("select id_auto || '/' || id_plan from ruvazur.scadente('2026-12-12') "
                                    "where zile_ramase <= %1 or km_ramasi <= %2")
                                .arg(days)
                                .arg(km));
        expected.sort();
        // A non-empty expectation guards against a pass where both lists are simply empty.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(rows, expected);
    }

    // The list opens on its first columns: the vehicle's plate in sight, not the hidden keys'
    // side of the grid.
    void opensOnItsFirstColumns() {
        ListWindow* due = test::shown("TfrmRevizii_Scadente");
        QTableView* view = due->grid()->view();
        // There must be something to scroll; otherwise the check that the scroll value is zero
        // would hold trivially.
        QVERIFY(view->horizontalScrollBar()->maximum() > 0); // wider than the window
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
        // The current cell must lie in a visible column, not among the hidden key columns.
        QVERIFY(!view->isColumnHidden(view->currentIndex().column()));
    }

    // A state and a note are stored with who changed them and when; a state that is not one of
    // the four is refused in plain words and stays to be corrected.
    void stateIsStored() {
        ListWindow* due = test::shown("TfrmRevizii_Scadente");
        Dataset* ds = due->dataset();
        // The first row starts in the default state "de contactat".
        QCOMPARE(ds->value("stare").toString(), QString("de contactat"));
        // A reminder is keyed by vehicle, plan and base date; the date is written in ISO form so
        // it compares as a literal with the date column.
        const QString key = QString("id_auto = '%1' and id_plan = %2 and data_baza = '%3'")
                                .arg(ds->value("id_auto").toString(), ds->value("id_plan").toString(),
                                     ds->value("data_baza").toDate().toString(Qt::ISODate));
        QVERIFY(ds->edit());
        QVERIFY(ds->setValue("stare", "sunat"));
        // A refused post leaves the record in edit, which is why the next setValue works without
        // calling edit again.
        QVERIFY(!ds->post());
        QVERIFY2(fixture->ui->lastText().contains("Starea \"sunat\" nu exista"),
                 qPrintable(fixture->ui->lastText()));
        QVERIFY(ds->setValue("stare", "contactat"));
        QVERIFY(ds->setValue("nota", "Revine marti cu programarea"));
        QVERIFY(ds->post());
        // One concatenated value checks state, note, modifying issuer and time together. The time
        // must be the scripted clock's.
        QCOMPARE(fixture->db.scalar(
                     "select stare || '/' || nota || '/' || emitent_modif || '/' || "
                     "to_char(data_modif, 'DD.MM.YYYY HH24:MI') from ruvazur.revizie_contact where " +
                     key),
                 QVariant("contactat/Revine marti cu programarea/ZELTO/12.12.2026 10:30"));
        // The statement lists the reminders: Down on the last row adds none.
        const int rows = ds->recordCount();
        // Last and then Down in the view: the list must stay in Browse with the same record count,
        // so no record was appended.
        QVERIFY(ds->last());
        QTest::keyClick(due->grid()->view(), Qt::Key_Down);
        QCOMPARE(ds->state(), DatasetState::Browse);
        QCOMPARE(ds->recordCount(), rows);
        // Listed again, the reminder keeps its state.
        press(due, "Afiseaza");
        // After re-listing, the row is found again by keys read back from the stored reminder, so
        // the check does not depend on row order.
        QVERIFY(ds->locate(
            {{"id_auto", fixture->db.scalar("select id_auto from ruvazur.revizie_contact where " + key)},
             {"id_plan", fixture->db.scalar("select id_plan from ruvazur.revizie_contact where " + key)}}));
        QCOMPARE(ds->value("stare").toString(), QString("contactat"));
    }

    // Reading the list stores no reminder. The first change of one stores its row, a later one
    // updates it, and a change someone made meanwhile is reported instead of overwritten.
    void remindersAreStoredWhenChanged() {
        // Counts stored reminder rows straight from the database, independently of the dataset.
        const auto stored = [this] {
            return fixture->db.scalar("select count(*) from ruvazur.revizie_contact").toInt();
        };
        const int before = stored();
        ListWindow* due = test::shown("TfrmRevizii_Scadente");
        Dataset* ds = due->dataset();
        press(due, "Afiseaza");
        QVERIFY(ds->recordCount() > 0);
        // Listing alone must store nothing.
        QCOMPARE(stored(), before);
        // A row in the default state is used, and the count check that follows confirms that its
        // first post inserted a row.
        QVERIFY(ds->locate({{"stare", "de contactat"}}));
        const QString key = QString("id_auto = '%1' and id_plan = %2 and data_baza = '%3'")
                                .arg(ds->value("id_auto").toString(), ds->value("id_plan").toString(),
                                     ds->value("data_baza").toDate().toString(Qt::ISODate));
        // coalesce turns a null note into '-', because in PostgreSQL concatenating a null with ||
        // gives null for the whole value.
        const QString reminder =
            "select stare || '/' || coalesce(nota, '-') from ruvazur.revizie_contact where " + key;
        QVERIFY(ds->edit());
        QVERIFY(ds->setValue("stare", "contactat"));
        QVERIFY(ds->post());
        QCOMPARE(stored(), before + 1);
        QCOMPARE(fixture->db.scalar(reminder), QVariant("contactat/-"));
        QVERIFY(ds->edit());
        QVERIFY(ds->setValue("nota", "Revine luni"));
        QVERIFY(ds->post());
        // The count is unchanged on the second post, so the same row was updated rather than a
        // second one inserted.
        QCOMPARE(stored(), before + 1);
        QCOMPARE(fixture->db.scalar(reminder), QVariant("contactat/Revine luni"));

        // A direct update stands for another user's change made behind the open dataset; the next
        // post must detect it and fail with the conflict message.
        fixture->db.exec("update ruvazur.revizie_contact set stare = 'refuzat' where " + key);
        QVERIFY(ds->edit());
        QVERIFY(ds->setValue("stare", "programat"));
        QVERIFY(!ds->post());
        QVERIFY2(fixture->ui->lastText().contains("modificata sau stearsa de alt utilizator"),
                 qPrintable(fixture->ui->lastText()));
        // cancel drops the pending edit, and the stored row still shows the other user's state
        // with the earlier note.
        ds->cancel();
        QCOMPARE(fixture->db.scalar(reminder), QVariant("refuzat/Revine luni"));
    }

    // A document written after the list was read counts on the next "Afiseaza": the work done
    // today on a listed vehicle takes that item off the list, due again a whole interval on.
    void newDocumentMovesTheDueDate() {
        ListWindow* due = test::shown("TfrmRevizii_Scadente");
        Dataset* ds = due->dataset();
        QSqlQuery item(fixture->check);
        // The item is the earliest-due listed one (days up to 30 or km up to 1000) whose plan has
        // an article and an interval above 5000 km, with no interval counted as 100000. Work done
        // at its estimated km therefore puts the next due beyond the list's 1000 km range.
        QVERIFY(item.exec(
            "select s.id_auto, s.id_plan, p.articol, s.km_estimat from ruvazur.scadente('2026-12-12') s "
            "join ruvazur.plan_revizie p on p.id_plan = s.id_plan "
            "where (s.zile_ramase <= 30 or s.km_ramasi <= 1000) and p.articol is not null "
            "and coalesce(p.interval_km, 100000) > 5000 order by s.data_scadenta, s.id_auto, s.id_plan limit "
            "1"));
        QVERIFY(item.next());
        const QString car = item.value("id_auto").toString();
        const QVariantMap pair{{"id_auto", car}, {"id_plan", item.value("id_plan")}};
        QVERIFY(ds->locate(pair));

        const QString km = item.value("km_estimat").toString();
        // The order, document header, estimate detail and position share one number and the item's
        // estimated km. The position uses the plan's article, so the due rule sees that work done
        // on the clock's day.
        fixture->db.exec(QString("insert into com_int (com_int, id_auto, km_bord, data_incep) "
                                 "values ('T-REV', '%1', %2, '2026-12-12')")
                             .arg(car, km));
        fixture->db.exec("insert into doc (data_doc, tip_doc, nr_doc, com_int) "
                         "values ('2026-12-12', 'DevAuto', 'T-REV', 'T-REV')");
        fixture->db.exec("insert into doc_devauto (data_doc, tip_doc, nr_doc, km_bord) "
                         "values ('2026-12-12', 'DevAuto', 'T-REV', " +
                         km + ")");
        fixture->db.exec("insert into doc_poz (data_doc, tip_doc, nr_doc, scv, articol, cant, pret) "
                         "select '2026-12-12', 'DevAuto', 'T-REV', 1, articol, 1, 100 "
                         "from ruvazur.plan_revizie where id_plan = " +
                         item.value("id_plan").toString());
        press(due, "Afiseaza");
        QVERIFY(ds->recordCount() > 0);
        // Re-listing must drop this pair, while the other items keep the list non-empty.
        QVERIFY(!ds->locate(pair));
        // The rule now takes the clock's day as the item's base date and marks it done.
        QCOMPARE(fixture->db.scalar(
                     QString("select data_baza || '/' || efectuat from ruvazur.scadente('2026-12-12') "
                             "where id_auto = '%1' and id_plan = %2")
                         .arg(car, item.value("id_plan").toString())),
                 QVariant("2026-12-12/true"));
    }

    // "Programeaza": a new order for the vehicle asking for exactly its due works, current in the
    // orders window; the vehicle's reminders are booked with it.
    void bookingMakesAnOrder() {
        ListWindow* due = test::shown("TfrmRevizii_Scadente");
        Dataset* ds = due->dataset();
        const QString car = ds->value("id_auto").toString();
        // The expected works are the vehicle's items due within 30 days or 1000 km, cut to 50
        // characters and ordered by due date and then name. That is the form and order the order's
        // requested works must have.
        const QStringList works = fixture->column(
            QString("select left(denumire, 50) from ruvazur.scadente('2026-12-12') where id_auto = '%1' "
                    "and (zile_ramase <= 30 or km_ramasi <= 1000) order by data_scadenta, denumire")
                .arg(car));
        // With at least two works, both the count and the order of the requested works are put to
        // the test.
        QVERIFY(works.size() >= 2);
        const int ordersBefore = fixture->db.scalar("select count(*) from com_int").toInt();
        press(due, "Programeaza");
        QCOMPARE(fixture->db.scalar("select count(*) from com_int").toInt(), ordersBefore + 1);
        // The new order is taken as the highest purely numeric com_int; the regex keeps other keys
        // out of the bigint cast.
        const QString order =
            fixture->db
                .scalar(QString("select max(com_int::bigint)::text from com_int where com_int ~ '^[0-9]+$'"))
                .toString();
        // The order's vehicle, partner and start must equal the vehicle's id, its owner and the
        // clock's day.
        QCOMPARE(fixture->db.scalar(
                     "select id_auto || '/' || partener || '/' || data_incep from com_int where com_int = '" +
                     order + "'"),
                 fixture->db.scalar(
                     "select id_auto || '/' || proprietar || '/2026-12-12' from fisa_auto where id_auto = '" +
                     car + "'"));
        QCOMPARE(fixture->column("select lucrare_service from cisa_lucrare_solicitata where com_int = '" +
                                 order + "' order by scv"),
                 works);
        // With string_agg over distinct state/order pairs, a single value results only when every
        // reminder of the vehicle was booked with this order.
        QCOMPARE(fixture->db.scalar(
                     "select string_agg(distinct stare || '/' || com_int, ',') from ruvazur.revizie_contact "
                     "where id_auto = '" +
                     car + "'"),
                 QVariant("programat/" + order));
        // The orders window is shown with the new order current, and the list row already shows
        // the booked state without being re-listed.
        QVERIFY(windows().window("TfrmCom_int_Service")->isVisible());
        QCOMPARE(pickerListDataset("TfrmCom_int_Service")->value("com_int").toString(), order);
        QCOMPARE(ds->value("stare").toString(), QString("programat"));
    }

    // "E-mail": the mail program on the user's address (the owner's when the user has none)
    // with the reminder in Romanian; without any address, a message and no mail.
    void mailReminder() {
        ListWindow* due = test::shown("TfrmRevizii_Scadente");
        Dataset* ds = due->dataset();
        int row = -1;
        // Picks the first row whose owner has an address, so that the owner fallback is available
        // whenever the user has none.
        for (int r = 0; r < ds->recordCount() && row < 0; ++r)
            if (!ds->fieldValue(r, ds->fieldIndex("email_proprietar")).toString().isEmpty())
                row = r;
        QVERIFY(row >= 0);
        QVERIFY(ds->moveTo(row));
        const QString user = ds->value("email_utilizator").toString();
        const QString address = user.isEmpty() ? ds->value("email_proprietar").toString() : user;
        press(due, "E-mail");
        QCOMPARE(fixture->ui->shellCalls.size(), 1);
        QCOMPARE(fixture->ui->shellCalls[0].first, QString("open"));
        const QString target = fixture->ui->shellCalls[0].second;
        // The target starts with the Mailto scheme, the address and '?', followed by the query
        // holding subject and body.
        QVERIFY(target.startsWith("Mailto:" + address + "?"));
        // Everything after the first '?' is parsed as a query, and FullyDecoded undoes the
        // percent-encoding so the plain text can be compared.
        const QUrlQuery query(target.mid(target.indexOf('?') + 1));
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded),
                 "Revizie scadenta " + ds->value("nr_auto").toString());
        const QString body = query.queryItemValue("body", QUrl::FullyDecoded);
        // The body must name the item and its due date written as day.month.year.
        QVERIFY2(body.contains(ds->value("denumire").toString() + ", scadenta la " +
                               ds->value("data_scadenta").toDate().toString("dd.MM.yyyy")),
                 qPrintable(body));

        // Clearing every partner and contact address removes both sources; re-listing makes the
        // rows lose them too.
        fixture->db.exec("update partener set email_adr = null");
        fixture->db.exec("update partener_contact set email_adr = null");
        press(due, "Afiseaza");
        press(due, "E-mail");
        // There is still one shell call: the second E-mail opened no mail and only showed the
        // message.
        QCOMPARE(fixture->ui->shellCalls.size(), 1);
        QCOMPARE(fixture->ui->lastText(),
                 QString("Nici utilizatorul, nici proprietarul nu au adresa de e-mail."));
    }

private:
    std::unique_ptr<test::VehicleFixture> fixture;
};

QTEST_MAIN(DueServicesTest)
#include "DueServicesTest.moc"
