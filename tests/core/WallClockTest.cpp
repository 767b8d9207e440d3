// Timestamps without a time zone are wall-clock readings: a grid shows, saves and exports exactly
// the reading the database holds, also in the hour a Bucharest clock skips in spring and the one
// it repeats in autumn.
#include "core/data/TdmZelto.h"
#include "core/grid/GridExport.h"
#include "platform/data/Dataset.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "support/CoreFixture.h"
#include "support/GridTyping.h"
#include "support/LocalZone.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace core;
using platform::DataGrid;
using platform::Dataset;

namespace {

// The reading as stored, as the grid shows it with its display format, and as a spreadsheet
// reads the exported cell back.
struct Reading {
    const char* stored;
    const char* shown;
    const char* exported;
};

const QList<Reading> kReadings = {
    {"2026-01-15 09:05:00", "15.01.2026 09:05:00", "2026-01-15 09:05:00"},
    {"2026-07-15 23:59:59", "15.07.2026 23:59:59", "2026-07-15 23:59:59"},
    {"2026-03-29 02:59:59", "29.03.2026 02:59:59", "2026-03-29 02:59:59"},
    {"2026-03-29 03:30:00", "29.03.2026 03:30:00", "2026-03-29 03:30:00"}, // skipped in spring
    {"2026-03-29 04:00:00", "29.03.2026 04:00:00", "2026-03-29 04:00:00"},
    {"2026-10-25 03:30:00", "25.10.2026 03:30:00", "2026-10-25 03:30:00"}, // repeated in autumn
    {"1999-12-31 23:00:00", "31.12.1999 23:00:00", "1999-12-31 23:00:00"},
};

} // namespace

class WallClockTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::CoreFixture> fx;
    std::unique_ptr<test::LocalZone> zone;
    std::unique_ptr<Dataset> ds;
    std::unique_ptr<DataGrid> grid;

    QString stored(int id) {
        return fx->db.scalar(QString("select la::text from t_programare where id = %1").arg(id)).toString();
    }

private slots:
    void init() {
        zone = std::make_unique<test::LocalZone>("Europe/Bucharest");
        fx = std::make_unique<test::CoreFixture>();
        fx->db.exec("create table t_programare (id int primary key, la timestamp, nota text)");
        for (int i = 0; i < kReadings.size(); ++i)
            fx->db.exec(
                QString("insert into t_programare values (%1, '%2', '')").arg(i).arg(kReadings[i].stored));
        ds = std::make_unique<Dataset>(TdmZelto::kPgConn);
        ds->setSql("select id, la, nota from t_programare order by id");
        ds->setUpdateTable("t_programare", {"id"});
        ds->setDisplayFormat("la", "dd.MM.yyyy HH:mm:ss");
        QVERIFY(ds->open());
        grid = std::make_unique<DataGrid>();
        grid->setDataset(ds.get());
        grid->show();
    }
    void cleanup() {
        grid.reset();
        ds.reset();
        fx.reset();
        zone.reset();
    }

    // Shown as stored, and saved back unchanged when another cell of the row is typed into.
    void shownAndSavedAsStored() {
        const int la = ds->fieldIndex("la");
        QCOMPARE(ds->loadedCount(), int(kReadings.size()));
        for (int r = 0; r < kReadings.size(); ++r) {
            QCOMPARE(grid->model()->index(r, la).data().toString(), QString(kReadings[r].shown));
            QVERIFY(ds->locate({{"id", r}}));
            test::typeIntoCell(*grid, "nota", "verificat");
            QVERIFY2(ds->post(), qPrintable(fx->ui->lastText()));
            QCOMPARE(stored(r), QString(kReadings[r].stored));
        }
    }

    // A reading typed into the grid is stored as typed.
    void typedReadingIsStored() {
        QVERIFY(ds->locate({{"id", 0}}));
        test::typeIntoCell(*grid, "la", "25.10.2026 03:45");
        QVERIFY2(ds->post(), qPrintable(fx->ui->lastText()));
        QCOMPARE(stored(0), QString("2026-10-25 03:45:00"));
        QCOMPARE(grid->model()->index(ds->currentRow(), ds->fieldIndex("la")).data().toString(),
                 QString("25.10.2026 03:45:00"));
    }

    // The spreadsheet holds the reading itself, whatever the workstation's zone.
    void exportedAsStored() {
        QTemporaryDir dir;
        const QString path = dir.filePath("programari.xlsx");
        exportGrid(*grid, ExportFormat::Excel, path, true);
        const platform::Workbook book = platform::Workbook::read(path);
        const platform::Sheet& s = book.sheet();
        for (int r = 0; r < kReadings.size(); ++r)
            QCOMPARE(s.text(r + 1, 1), QString(kReadings[r].exported));
    }
};

QTEST_MAIN(WallClockTest)
#include "WallClockTest.moc"
