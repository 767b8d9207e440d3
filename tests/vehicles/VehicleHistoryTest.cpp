#include "vehicles/history/VehicleHistory.h"
#include "VehicleFixture.h"
#include "core/report/LocalReport.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DateBox.h"
#include "report/PdfProbe.h"
#include "support/ListWindows.h"
#include "vehicles/history/OdometerChart.h"

#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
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

// "Tipareste Istoric" pressed, the sheet kept as a PDF: its pages' text (none, and the message
// shown said, when nothing was printed).
QStringList printedSheet(ListWindow* history, const test::ScriptedUi& ui) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("istoric.pdf");
    bool printed = false;
    core::setReportOutput([&](const report::ReportEngine& engine, const QString& name) {
        engine.exportPdf(pdf, name);
        printed = true;
    });
    history->findChild<QPushButton*>("Tipareste Istoric")->click();
    core::setReportOutput({});
    if (!printed)
        qWarning("%s", qPrintable(ui.lastText()));
    QStringList pages;
    for (const QString& page : printed ? pdfprobe::pages(pdf) : QStringList())
        pages << page.normalized(QString::NormalizationForm_KC); // "ﬁ" as the font draws it is "fi"
    return pages;
}

int occurrences(const QString& text, const QRegularExpression& pattern) {
    int n = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

} // namespace

class VehicleHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<test::VehicleFixture>(); }
    void cleanup() { fixture.reset(); }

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
        QCOMPARE(lines, fixture->column(expected));
        // The vehicle's visits are its orders; the demo gives this one several years of them.
        const QStringList orders = fixture->column(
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
        const QStringList withThermostat = fixture->column(
            QString("select distinct c.com_int from com_int c join doc d on d.com_int = c.com_int "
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

    // A vehicle without readings gets a sentence instead of an empty chart; the next one its chart,
    // and the grid's dates and documents whole, however narrow the former vehicle's were.
    void chartAndColumnsFollowTheVehicle() {
        QCOMPARE(
            fixture->db.scalar("select count(*) from ruvazur.citire_km where id_auto = 'FA00001'").toInt(),
            0);
        ListWindow* history = historyFromCard("FA00001");
        QVERIFY(history);
        vehicles::OdometerChart* chart = vehicles::historyPanel(*history)->chart();
        QVERIFY(chart->noReadingsLabel()->isVisibleTo(history));
        QVERIFY(!chart->view()->isVisibleTo(history));

        QVERIFY(historyFromCard(
            fixture->db.scalar("select id_auto from com_int where com_int = '10002'").toString()));
        QVERIFY(!chart->noReadingsLabel()->isVisibleTo(history));
        QVERIFY(chart->view()->isVisibleTo(history));
        QTableView* view = history->grid()->view();
        DatasetModel* model = history->grid()->model();
        for (const char* column : {"data_doc", "document"}) {
            const int c = history->dataset()->fieldIndex(column);
            for (int r = 0; r < model->rowCount(); ++r) {
                if (model->rowKind(r) == DatasetModel::GroupHeader)
                    continue;
                const QString shown = model->index(r, c).data().toString();
                QVERIFY2(view->columnWidth(c) > view->fontMetrics().horizontalAdvance(shown),
                         qPrintable(shown));
            }
        }
    }

    // The customer's sheet: the card, then every visit of the period chosen in the window, newest
    // first, with its documents, odometer, values and lines, on one page.
    void customerSheet() {
        const QString car =
            fixture->db.scalar("select id_auto from com_int where com_int = '10002'").toString();
        ListWindow* history = historyFromCard(car);
        QVERIFY(history);
        vehicles::historyPanel(*history)->fromDate()->setDate(QDate(2024, 1, 1));
        history->findChild<QPushButton*>("Filtreaza")->click();
        const QStringList pages = printedSheet(history, *fixture->ui);
        QCOMPARE(pages.size(), 1);
        const QString text = pages[0];
        const auto card = [&](const QString& column) {
            return fixture->db
                .scalar(QString("select %1 from fisa_auto where id_auto = '%2'").arg(column, car))
                .toString();
        };
        for (const QString& expected :
             {QString("ISTORICUL LUCRĂRILOR AUTOVEHICULULUI"), card("nr_auto"), card("serie_caroserie"),
              card("proprietar"), QString("Perioada: 01.01.2024 - 12.12.2026"), QString("Pagina 1 din 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        QVERIFY(!text.contains("Nu înca"));

        // Every order of the period in the window's order, newest first, and none before it.
        const QString visits =
            "select com_int from com_int where id_auto = '%1' and data_incep %2 '2024-01-01' "
            "order by data_incep desc, com_int desc";
        const QStringList orders = fixture->column(visits.arg(car, ">="));
        QVERIFY(orders.size() >= 2);
        const QStringList before = fixture->column(visits.arg(car, "<"));
        QVERIFY(!before.isEmpty());
        for (const QString& order : before)
            QVERIFY2(!text.contains("comanda " + order), qPrintable(order));
        qsizetype at = 0;
        for (const QString& order : orders) {
            const qsizetype found = text.indexOf("comanda " + order, at);
            QVERIFY2(found > at, qPrintable(order));
            at = found;
        }
        // The order 10002's estimate with its value and odometer, and its lines.
        const QLocale ro(QLocale::Romanian);
        QSqlQuery estimate(fixture->check);
        QVERIFY(estimate.exec(
            "select d.nr_doc, d.val_mon, coalesce(dv.km_bord, c.km_bord) from doc d "
            "join com_int c on c.com_int = d.com_int left join doc_devauto dv on dv.data_doc = d.data_doc "
            "and dv.tip_doc = d.tip_doc and dv.nr_doc = d.nr_doc where d.com_int = '10002' and d.tip_doc = "
            "'DevAuto'"));
        QVERIFY(estimate.next());
        const QRegularExpression estimateRow(
            QString("Deviz %1\\s+%2\\s.*\\s%3\\n")
                .arg(QRegularExpression::escape(estimate.value(0).toString()),
                     QRegularExpression::escape(ro.toString(estimate.value(2).toLongLong())),
                     QRegularExpression::escape(ro.toString(estimate.value(1).toDouble(), 'f', 2))));
        QVERIFY2(estimateRow.match(text).hasMatch(), qPrintable(estimateRow.pattern()));
        for (const QString& line :
             fixture->column("select p.articol from doc_poz p join doc d using (data_doc, tip_doc, nr_doc) "
                             "where d.com_int = '10002' and d.tip_doc = 'DevAuto'"))
            QVERIFY2(text.contains(line), qPrintable(line));
    }

    // A history longer than the page keeps the newest visits whole and names what is left out;
    // a visit too long alone is cut at a line. Nothing is left out unsaid.
    void longHistoryOnOnePage_data() {
        QTest::addColumn<int>("visits");
        QTest::addColumn<int>("newestLines");
        QTest::addColumn<int>("olderLines");
        QTest::addColumn<bool>("newestCut");
        QTest::newRow("forty short visits") << 40 << 3 << 3 << false;
        QTest::newRow("one visit too long") << 1 << 120 << 0 << true;
        QTest::newRow("a long visit before older ones") << 3 << 120 << 2 << true;
    }
    void longHistoryOnOnePage() {
        QFETCH(int, visits);
        QFETCH(int, newestLines);
        QFETCH(int, olderLines);
        QFETCH(bool, newestCut);
        fixture->db.exec(
            "insert into fisa_auto (id_auto, marca, model, tip_motor, tip_caroserie, nr_auto, proprietar) "
            "select 'FA-LUNG', marca, model, tip_motor, tip_caroserie, 'CJ-88-LNG', proprietar from "
            "fisa_auto "
            "where id_auto = 'FA00001'");
        fixture->db.exec(
            QString("insert into com_int (com_int, id_auto, km_bord, data_incep) select "
                    "'LG' || lpad(n::text, 2, '0'), 'FA-LUNG', n * 1000, date '2020-01-01' + n * 20 "
                    "from generate_series(1, %1) n")
                .arg(visits));
        fixture->db.exec(
            QString("insert into cisa_lucrare_solicitata (com_int, scv, lucrare_service) "
                    "select c.com_int, s, 'Lucrare ' || s from com_int c, generate_series(1, %1) s "
                    "where c.id_auto = 'FA-LUNG' and s <= case c.com_int when 'LG%2' then %1 else %3 end")
                .arg(newestLines)
                .arg(visits, 2, 10, QChar('0'))
                .arg(olderLines));
        ListWindow* history = historyFromCard("FA-LUNG");
        QVERIFY(history);
        const QStringList pages = printedSheet(history, *fixture->ui);
        QCOMPARE(pages.size(), 1);
        const QString text = pages[0];

        const int printedVisits = occurrences(text, QRegularExpression("- comanda LG\\d\\d"));
        const int printedLines = occurrences(text, QRegularExpression("Solicitat: Lucrare \\d+"));
        QVERIFY(text.contains(QString("comanda LG%1").arg(visits, 2, 10, QChar('0'))));
        const QRegularExpressionMatch cut =
            QRegularExpression("Vizita din (\\S+) mai are (\\d+) linii netipărite").match(text);
        QCOMPARE(cut.hasMatch(), newestCut);
        const QRegularExpressionMatch older =
            QRegularExpression("Nu încap pe pagină (\\d+) vizite mai vechi, din (\\S+) până în").match(text);
        QCOMPARE(older.hasMatch(), visits > 1);
        const int leftOut = older.captured(1).toInt();
        QCOMPARE(printedVisits + leftOut, visits);
        QCOMPARE(printedLines + cut.captured(2).toInt() + leftOut * olderLines,
                 newestLines + (visits - 1) * olderLines);
        if (older.hasMatch())
            QCOMPARE(older.captured(2), QDate(2020, 1, 21).toString("dd.MM.yyyy"));
    }

private:
    std::unique_ptr<test::VehicleFixture> fixture;
};

QTEST_MAIN(VehicleHistoryTest)
#include "VehicleHistoryTest.moc"
