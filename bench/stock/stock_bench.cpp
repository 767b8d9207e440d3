// The article imports and the stock picker on a demo database, each against a baseline measured
// in the same run:
//  1. import of a 100,000-row, 10-column producer-code workbook into a_upd_codp through the
//     window's "Importa Fisier Excel" (reading, headers, table, bulk copy) against the floor of
//     any import: the workbook's parts read and inflated, then PostgreSQL's COPY of the same
//     rows as CSV through libpq (goal <= 3x), with the reading alone apart;
//  2. memory of that import: the sheet as held, and the heap the whole import took, against the
//     size of the same rows as CSV (one sheet, not a copy per stage);
//  3. the warehouse stock picker's first screen for a warehouse of 50,000 stocked articles
//     (open and paint the registered TfrmStoc_curent_ma) against libpq alone delivering the
//     first 200 rows of the same statement (goal <= 1.3x).
// Run through bench/stock/run.sh, or: bench_stock HOST PORT DATABASE (offscreen).

#include "BenchSupport.h"
#include "WorkbookWriter.h"
#include "articles/Windows.h"
#include "articles/imports/TfrmImportExcelCodLaProducator.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"
#include "platform/lists/ListWindow.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>

namespace {

// Data rows of the producer workbook, not counting the header row; the CSV built beside it holds
// the same number of lines.
const int kRows = 100000;
// Articles the picker's warehouse must hold; prepareWarehouse skips its inserts once the stock
// view already counts at least this many for MB.
const int kStocked = 50000;
// Timed runs per figure, so each median is the middle of three values; the picker makes one extra
// run that is dropped.
const int kRuns = 3;

// Every dialog answered by the bench: the workbook to import, messages kept quiet.
class BenchUi : public platform::UiServices {
public:
    // Returned by openFileName, so the window's import opens this workbook without asking anyone.
    QString file;
    // Every message the window gave during one import; benchImport requires it to be exactly the
    // success message and clears it after each run.
    QStringList said;
    void info(const QString& t) override { said << t; }
    void warning(const QString& t) override { said << t; }
    void error(const QString& t) override { said << t; }
    void longText(const QString&, const QString& t) override { said << t; }
    // Every confirmation is accepted, so the import never stops on a question.
    bool question(const QString&) override { return true; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return file; }
    int shellExecute(const QString&, const QString&) override { return 33; }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void setBusy(bool) override {}
    void processEvents() override { QCoreApplication::processEvents(); }

protected:
    int runModal(QDialog*) override { return 0; }
};

// Builds one sheet with a header row and kRows data rows, and appends the same rows to csv as
// header-less lines in the header's column order, for the COPY floor. Row 0 gives code F26400000
// and price 10; prices repeat every 9973 rows and dates every 300 days.
QList<workbooks::SheetSpec> producerWorkbook(QByteArray* csv) {
    workbooks::SheetSpec s{"Lista", {}};
    s.rows << QVariantList{"Articol",   "Cod-Art",    "Detaliu text", "Pret (%)", "UM",
                           "Cant. min", "Data lista", "Furnizor",     "Cod EAN",  "Observatii"};
    const QDate listed(2026, 3, 2);
    for (int i = 0; i < kRows; ++i) {
        const QString code = QString("F%1").arg(26400000 + i);
        const QString name = QString("Piesa furnizor %1 pentru Dacia Logan").arg(i);
        // i % 9973 runs from 0 to 9972, so the price stays between 10 and about 1434.6.
        const double price = 10 + (i % 9973) / 7.0;
        s.rows << QVariantList{name,
                               code,
                               "Articol atelier " + QString::number(i),
                               price,
                               "buc",
                               i % 12 + 1,
                               listed.addDays(i % 300),
                               "Bosch România SRL",
                               5940000000000.0 + i,
                               i % 5 == 0 ? QVariant("stoc limitat") : QVariant()};
        // The four-argument arg fills %1 to %4, and each following single arg replaces the lowest
        // marker left, so %5 to %8 in turn. The price keeps 15 significant digits.
        csv->append(
            QString("%1,%2,%3,%4,buc,%5,%6,Bosch România SRL,%7,%8\n")
                .arg(name, code, "Articol atelier " + QString::number(i), QString::number(price, 'g', 15))
                .arg(i % 12 + 1)
                .arg(listed.addDays(i % 300).toString("yyyy-MM-dd"))
                .arg(qint64(5940000000000) + i)
                .arg(i % 5 == 0 ? "stoc limitat" : "")
                .toUtf8());
    }
    return {s};
}

// Bytes in allocated chunks as glibc's mallinfo2 reports them; it does not trim, so callers call
// malloc_trim first.
double heapInUse() {
    return double(mallinfo2().uordblks);
}

// Runs one statement and exits on any other status. COPY_IN is accepted too, which leaves the
// connection in copy mode for PQputCopyData.
void pgExec(PGconn* c, const char* sql) {
    PGresult* r = PQexec(c, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK &&
        PQresultStatus(r) != PGRES_COPY_IN) {
        std::fprintf(stderr, "%s: %s", sql, PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(r);
}

// The reading side of the floor: the file read and every part of the package inflated.
double inflateMs(const QString& path) {
    QElapsedTimer t;
    t.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::exit(1);
    // Reading the file from disk is part of the timed work.
    const QByteArray bytes = file.readAll();
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          std::size_t(bytes.size()));
    orcus::zip_archive archive(&stream);
    archive.load();
    // One buffer is reused for every entry and each read replaces its contents, so the parts are
    // not kept.
    std::vector<unsigned char> part;
    for (std::size_t i = 0; i < archive.get_file_entry_count(); ++i)
        archive.read_file_entry(archive.get_file_entry_name(i), part);
    return t.nsecsElapsed() / 1e6;
}

// Times kRuns imports through the registered window, the workbook reading alone, and the floor of
// inflating the package plus COPY of the CSV. It then prints the medians, the import-to-floor
// ratio against its goal, and memory figures, and exits when an import reports anything but
// success.
void benchImport(PGconn* pg) {
    QTemporaryDir dir;
    QByteArray csv;
    const QString path = dir.filePath("coduri.xlsx");
    workbooks::writeXlsx(path, producerWorkbook(&csv));
    std::printf("workbook: %d rows x 10 columns, %.1f MB xlsx, %.1f MB as CSV\n", kRows,
                QFile(path).size() / 1e6, csv.size() / 1e6);

    std::vector<double> read, import, inflate, copy;
    std::size_t sheetBytes = 0;
    double heap = 0;
    // Ownership passes to installUiServices; the raw pointer is kept so the file can be set and
    // the messages read while it stays installed.
    auto* ui = new BenchUi;
    ui->file = path;
    platform::installUiServices(std::unique_ptr<platform::UiServices>(ui));
    // Fetched once and reused, so every run imports through the same window instance.
    auto* w =
        platform::windows().get<articles::TfrmImportExcelCodLaProducator>("TfrmImportExcelCodLaProducator");
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        {
            const platform::Workbook book = platform::Workbook::read(path);
            sheetBytes = book.sheet().memoryBytes();
        }
        read.push_back(t.nsecsElapsed() / 1e6);

        // Returns freed memory first, so the baseline and the growth measure only what is still
        // held.
        malloc_trim(0);
        const double before = heapInUse();
        t.restart();
        w->importFile();
        import.push_back(t.nsecsElapsed() / 1e6);
        if (run == 0) // later runs give back the previous run's sheet as they take the new one
            heap = heapInUse() - before;
        // A run counts only if the window said exactly one thing, and that thing is the success
        // message.
        if (ui->said != QStringList{"Fisierul Excel a fost importat!"}) {
            std::fprintf(stderr, "import said: %s\n", qPrintable(ui->said.join(" / ")));
            std::exit(1);
        }
        ui->said.clear();

        malloc_trim(0); // the floor starts from a trimmed heap as the import did
        inflate.push_back(inflateMs(path));
        t.restart();
        // The table is dropped and recreated each run inside the timing. Every COPY therefore
        // loads into an empty table with one text column per CSV field.
        pgExec(pg, "drop table if exists bench_copy");
        pgExec(pg,
               "create table bench_copy (articol text, codart text, detaliu_text text, pret_ text, um text, "
               "cant__min text, data_lista text, furnizor text, cod_ean text, observatii text)");
        pgExec(pg, "copy bench_copy from stdin (format csv)");
        // Sends the CSV in 1 MiB chunks, the last being whatever remains; for example, 2.5 MiB
        // goes as 1, 1 and 0.5 MiB.
        for (qsizetype at = 0; at < csv.size(); at += 1 << 20)
            PQputCopyData(pg, csv.constData() + at, int(qMin<qsizetype>(1 << 20, csv.size() - at)));
        PQputCopyEnd(pg, nullptr);
        // Collects the COPY's final status and any later results until none is left, so the
        // connection is idle for the next statement.
        while (PGresult* r = PQgetResult(pg))
            PQclear(r);
        copy.push_back(t.nsecsElapsed() / 1e6);
    }
    // Counted on the program's own connection, once all runs are done.
    const long long loaded =
        core::sql::firstRow(core::dmZelto().pgConn(), "select count(*) as n from a_upd_codp")
            .value("n")
            .toLongLong();
    pgExec(pg, "drop table if exists bench_copy");
    const double mi = bench::median(import), mc = bench::median(copy), mr = bench::median(read),
                 mz = bench::median(inflate);
    std::printf("import through the window: median %.0f ms (%lld rows in a_upd_codp)\n", mi, loaded);
    std::printf("  of which reading the workbook: median %.0f ms\n", mr);
    std::printf("floor: the parts inflated, median %.0f ms, and COPY of the same CSV, median %.0f ms\n", mz,
                mc);
    // The floor is the sum of the inflate and COPY medians; the goal is met when the import takes
    // at most three times that.
    std::printf("ratio import / floor: %.2f (goal <= 3) %s\n", mi / (mz + mc),
                bench::judge(mi <= 3 * (mz + mc)));
    // Covers child processes that have ended and been waited for. ru_maxrss is in kilobytes on
    // Linux, so dividing by 1e3 gives MB.
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("memory: the program keeps the sheet, %.1f MB (heap grew %.1f MB), for %.1f MB of CSV (ratio "
                "%.2f); the reading child peaked at %.1f MB resident\n",
                sheetBytes / 1e6, heap / 1e6, csv.size() / 1e6, heap / csv.size(), children.ru_maxrss / 1e3);
}

// A warehouse "MB" holding kStocked articles, made once.
void prepareWarehouse(PGconn* pg) {
    // The view's row count for MB decides whether the data is already there; at kStocked or more,
    // nothing is inserted.
    PGresult* r = PQexec(pg, "select count(*) from view_stoc_curent_ma where magazie_sursa = 'MB'");
    const int have = std::atoi(PQgetvalue(r, 0, 0));
    PQclear(r);
    if (have >= kStocked)
        return;
    std::printf("preparing warehouse MB with %d stocked articles...\n", kStocked);
    // The four inserts share one transaction, so either all of them are committed or none is.
    pgExec(pg, "begin");
    pgExec(pg, "insert into magazie (magazie, den_magazie, eu_punct_lucru, tip_mag, jurnal) values ('MB', "
               "'Depozit benchmark', 'Sediu Cluj', 'Depozit', 'JS') on conflict do nothing");
    // on conflict do nothing lets a rerun keep a warehouse and articles that are already present.
    pgExec(
        pg,
        "insert into articol (articol, cod_art, um, grupa_articol, proc_tva, pret_vanz_lei, "
        "pret_intrare_lei, "
        "moneda, da_nu_stocabil, da_nu_operatie, emitent, data_ins) select 'Piesa stoc ' || "
        "lpad(i::text, 6, '0'), 'PS' || i, 'buc', 'Piese auto', 21, 50 + i % 400, 40 + i % 300, 'Lei', true, "
        "false, 'ZELTO', now() from generate_series(1, 50000) i on conflict do nothing");
    pgExec(
        pg,
        "insert into doc (data_doc, tip_doc, nr_doc, emitent, partener, magazie_dest, moneda, curs) values "
        "(current_date, 'NIR', 'BENCH1', 'ZELTO', 'Bardi Auto SRL', 'MB', 'Lei', 1) on conflict do nothing");
    pgExec(pg,
           "insert into doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, cant_sold) select "
           "current_date, 'NIR', 'BENCH1', i, 'Piesa stoc ' || lpad(i::text, 6, '0'), 'buc', 1 + i % 20, "
           "40 + i % 300, 1 + i % 20 from generate_series(1, 50000) i");
    pgExec(pg, "commit");
    // Refreshes planner statistics so the picker's statement is planned for the new row counts.
    pgExec(pg, "analyze articol");
    pgExec(pg, "analyze doc_poz");
    pgExec(pg, "analyze doc");
}

// Times the picker's first screen, from reopening its dataset for MB until the grid is painted,
// against libpq streaming the same statement until 200 rows arrive. The first of kRuns + 1 runs is
// discarded.
void benchPicker(PGconn* pg) {
    prepareWarehouse(pg);
    auto* w = platform::windows().get<platform::ListWindow>("TfrmStoc_curent_ma");
    platform::Dataset* ds = w->dataset();
    // numberedSql gives the dataset's statement with numbered parameters for libpq; the names it
    // collects are not used.
    const std::string sql = [&] {
        QStringList names;
        return platform::numberedSql(ds->sql(), &names).toStdString();
    }();
    std::vector<double> ours, libpq;
    for (int run = 0; run < kRuns + 1; ++run) {
        QElapsedTimer t;
        t.start();
        // Closing first makes each open run the statement again with the parameter just set.
        ds->close();
        ds->setParam("magazie", "MB");
        ds->open();
        w->show();
        bench::paint(w->grid());
        const double ms = t.nsecsElapsed() / 1e6;
        w->hide();
        t.restart();
        int rows = 0;
        // Three values are bound in order to the numbered parameters, with the warehouse as the
        // second. The callback returns false at the 200th row, which cancels the rest.
        bench::pgStream(pg, sql, {"", "MB", ""}, [&](PGresult*) { return ++rows < 200; });
        const double base = t.nsecsElapsed() / 1e6;
        if (run > 0) { // the first run warms the server's caches
            ours.push_back(ms);
            libpq.push_back(base);
        }
    }
    const double mo = bench::median(ours), ml = bench::median(libpq);
    std::printf("stock picker, warehouse of %d articles: first screen median %.0f ms, libpq first 200 rows "
                "median %.0f ms, ratio %.2f (goal <= 1.3) %s\n",
                kStocked, mo, ml, mo / ml, bench::judge(mo <= 1.3 * ml));
}

} // namespace

// The program's session is configured before its windows are registered. Arguments after DATABASE
// choose picker or import; with none, both run, the picker first.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_stock HOST PORT DATABASE [import] [picker]\n");
        return 2;
    }
    bench::useDatabase(argv[1], argv[2], argv[3]);
    articles::registerWindows();
    PGconn* pg = bench::pgConnect(argv[1], argv[2], argv[3]);
    const QStringList what = app.arguments().mid(4);
    if (what.isEmpty() || what.contains("picker"))
        benchPicker(pg);
    if (what.isEmpty() || what.contains("import"))
        benchImport(pg);
    PQfinish(pg);
    // Exit code 1 when any judged goal was missed, 0 otherwise.
    return bench::verdict();
}
