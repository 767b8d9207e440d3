#include "vehicles/history/VehicleHistory.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DateBox.h"
#include "support/CoreFixture.h"
#include "support/ListWindows.h"
#include "vehicles/Windows.h"
#include "vehicles/history/OdometerChart.h"

#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSqlQuery>
#include <QTest>

using namespace platform;

namespace {

// The history as the card's "Istoric Auto" opens it.
ListWindow* historyFromCard(const QString& idAuto) {
    ListWindow* cards = test::shown("TfrmFisa_Auto");
    if (!cards->dataset()->locate({{"id_auto", idAuto}}))
        return nullptr;
    cards->findChild<QPushButton*>("Istoric Auto")->click();
    auto* history = windows().get<ListWindow>("TfrmIstoricAuto");
    return history && history->isVisible() ? history : nullptr;
}

// (visit, document, article) of every row shown, in order.
QStringList shownLines(Dataset* ds) {
    QStringList out;
    for (int r = 0; r < ds->loadedCount(); ++r)
        out << QString("%1|%2|%3")
                   .arg(ds->fieldValue(r, ds->fieldIndex("vizita")).toString(),
                        ds->fieldValue(r, ds->fieldIndex("nr_doc")).toString(),
                        ds->fieldValue(r, ds->fieldIndex("articol")).toString());
    return out;
}

// The group headers' visits from top to bottom.
QStringList groupVisits(DataGrid* grid) {
    QStringList out;
    DatasetModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->rowKind(r) == DatasetModel::GroupHeader)
            out << grid->dataset()
                       ->fieldValue(m->groupRows(r).first, grid->dataset()->fieldIndex("vizita"))
                       .toString();
    return out;
}

QStringList column(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s", qPrintable(sql));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class VehicleHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        vehicles::registerWindows();
        db = fixture->db.connect("history_check");
    }
    void cleanup() {
        windows().destroyAll();
        db = {};
        QSqlDatabase::removeDatabase("history_check");
        fixture.reset();
    }

    // Every requested work and every line of the vehicle's estimates, vouchers and invoices,
    // read here from the documents themselves, grouped per order with the newest order first.
    void visitsAndLinesMatchTheDocuments() {
        const QString car =
            fixture->db.scalar("select id_auto from com_int where com_int = '10002'").toString();
        const QString expected =
            QString("select vizita || '|' || nr_doc || '|' || articol from ("
                    " select c.com_int vizita, c.data_incep d, 0 o, c.com_int nr_doc, s.scv, "
                    "s.lucrare_service articol"
                    "  from com_int c join cisa_lucrare_solicitata s on s.com_int = c.com_int where "
                    "c.id_auto = '%1'"
                    " union all select c.com_int, c.data_incep, case d.tip_doc when 'DevAuto' then 1 when "
                    "'BC' then 2 else 3 end,"
                    "  d.nr_doc, p.scv, p.articol from com_int c join doc d on d.com_int = c.com_int"
                    "  join doc_poz p using (data_doc, tip_doc, nr_doc)"
                    "  where c.id_auto = '%1' and d.tip_doc in ('DevAuto', 'BC', 'FactCI')) x"
                    " order by d desc, vizita desc, o, nr_doc, scv")
                .arg(car);
        ListWindow* history = historyFromCard(car);
        QVERIFY(history);
        Dataset* ds = history->dataset();
        ds->fetchAll();
        const QStringList lines = shownLines(ds);
        QCOMPARE(lines, column(db, expected));
        // The vehicle's visits are its orders; the demo gives this one several years of them.
        const QStringList orders = column(
            db,
            QString("select com_int from com_int where id_auto = '%1' order by data_incep desc").arg(car));
        QVERIFY(orders.size() >= 3);
        QCOMPARE(groupVisits(history->grid()), orders);
        // The order 10002 has its estimate, voucher and invoice; their lines are there, kinds told.
        QVERIFY(lines.filter(QRegularExpression("^10002\\|BC")).size() > 0);
        QVERIFY(lines.filter(QRegularExpression("^10002\\|RUV")).size() > 0);
        QCOMPARE(vehicles::historyPanel(*history)->vehicleLabel("nr_auto")->text(),
                 fixture->db.scalar(QString("select nr_auto from fisa_auto where id_auto = '%1'").arg(car))
                     .toString());

        // A new plate is the same vehicle: the same history under the new number.
        fixture->db.exec(QString("update fisa_auto set nr_auto = 'CJ-99-NOU' where id_auto = '%1'").arg(car));
        QVERIFY(historyFromCard(car));
        ds->fetchAll();
        QCOMPARE(shownLines(ds), lines);
        QCOMPARE(vehicles::historyPanel(*history)->vehicleLabel("nr_auto")->text(), QString("CJ-99-NOU"));
    }

    // A text keeps the whole visits naming it anywhere; the period keeps the visits begun in it.
    void filters() {
        const QString car =
            fixture->db.scalar("select id_auto from com_int where com_int = '10002'").toString();
        ListWindow* history = historyFromCard(car);
        QVERIFY(history);
        vehicles::HistoryPanel* panel = vehicles::historyPanel(*history);
        Dataset* ds = history->dataset();

        panel->textFilter()->setText("  TERMOSTAT ");
        QTest::keyClick(panel->textFilter(), Qt::Key_Return);
        ds->fetchAll();
        const QStringList withThermostat =
            column(db, QString("select distinct c.com_int from com_int c join doc d on d.com_int = c.com_int "
                               "join doc_poz p using (data_doc, tip_doc, nr_doc) where c.id_auto = '%1' "
                               "and p.articol ilike '%%termostat%%' order by 1")
                           .arg(car));
        QVERIFY(!withThermostat.isEmpty());
        QStringList visits = groupVisits(history->grid());
        visits.sort();
        QCOMPARE(visits, withThermostat);
        QVERIFY(ds->recordCount() >
                fixture->db
                    .scalar("select count(*) from doc_poz p join articol a using (articol) "
                            "where p.articol ilike '%termostat%' and p.nr_doc in ('10002', 'RUV1001')")
                    .toInt());

        // Wildcards are letters here: nothing is named "%".
        panel->textFilter()->setText("%");
        panel->findChild<QPushButton*>("Filtreaza")->click();
        QVERIFY(ds->isEmpty());

        panel->textFilter()->clear();
        const QDate last =
            fixture->db.scalar(QString("select max(data_incep) from com_int where id_auto = '%1'").arg(car))
                .toDate();
        panel->fromDate()->setDate(last);
        panel->findChild<QPushButton*>("Filtreaza")->click();
        QCOMPARE(groupVisits(history->grid()).size(), 1);

        // A period ending before it begins is refused and the rows stay.
        const int rows = ds->recordCount();
        panel->toDate()->setDate(last.addDays(-1));
        panel->findChild<QPushButton*>("Filtreaza")->click();
        QCOMPARE(fixture->ui->lastText(), QString("Data de inceput a perioadei este dupa data de sfarsit."));
        QCOMPARE(ds->recordCount(), rows);
    }

    // One point per reading; the reading lower than the one before it marked; the average a day
    // from the trusted readings, the last twelve months counting twice.
    void odometerChart() {
        fixture->db.exec(
            "insert into fisa_auto (id_auto, marca, model, tip_motor, tip_caroserie, nr_auto, proprietar) "
            "select 'FA-KM', marca, model, tip_motor, tip_caroserie, 'CJ-77-KMM', proprietar from fisa_auto "
            "where id_auto = 'FA00001'");
        fixture->db.exec("insert into com_int (com_int, id_auto, km_bord, data_incep) values "
                         "('KM1', 'FA-KM', 10000, '2025-01-01'), ('KM2', 'FA-KM', 20000, '2025-07-01'), "
                         "('KM3', 'FA-KM', 15000, '2026-01-01'), ('KM4', 'FA-KM', 30000, '2026-06-01')");
        ListWindow* history = historyFromCard("FA-KM");
        QVERIFY(history);
        vehicles::OdometerChart* chart = vehicles::historyPanel(*history)->chart();
        QCOMPARE(chart->readingsSeries()->count(), 4);
        QCOMPARE(chart->backwardsSeries()->count(), 1);
        QCOMPARE(chart->backwardsSeries()->at(0).y(), 15000.0);
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(chart->backwardsSeries()->at(0).x())).date(),
                 QDate(2026, 1, 1));
        // 20000 km in 516 days overall, 15000 km in the 151 days since the reading after the
        // suspect one: (2 x 99.34 + 38.76) / 3.
        QCOMPARE(chart->averageLabel()->text().replace(',', '.'), QString("79.1"));
    }

private:
    std::unique_ptr<test::CoreFixture> fixture;
    QSqlDatabase db;
};

QTEST_MAIN(VehicleHistoryTest)
#include "VehicleHistoryTest.moc"
