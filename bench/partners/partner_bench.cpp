// The partner list's search on a scale database (50,000 partners), in the real TfrmPartener:
//  1. the first screen of a search (the statement run, its first page read into the list and
//     the grid painted) against the same statement with the same pattern through libpq alone,
//     single-row mode, until the same first page has arrived (goal <= 1.3x);
//  2. a selective "Mijloc" search (a piece of a name found a few times among 50,000) until its
//     rows are painted (goal < 20 ms), shown beside libpq, with the server's plan, and the
//     server's own time for the same statement when the trigram index is not used.
// Runs alternate ours / libpq; medians of RUNS (default 15), the ratio as the median of the
// pairs' ratios.
//   bench_partners HOST PORT DATABASE [RUNS]    (offscreen; bench/partners/run.sh prepares one)

#include "BenchSupport.h"
#include "core/data/TdmZelto.h"
#include "core/startup/Startup.h"
#include "partners/TfrmPartener.h"
#include "partners/Windows.h"
#include "platform/data/Dataset.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "registry/Windows.h"

#include <QApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using partners::TfrmPartener;

namespace {

// The statement as sent, its pattern as the first parameter, until `page` rows (or all) have
// arrived. Returns the rows read.
int firstPage(PGconn* c, const std::string& sql, const std::string& pattern, int page) {
    int rows = 0;
    bench::pgStream(c, sql, {pattern}, [&](PGresult*) { return ++rows < page; });
    return rows;
}

void printPlan(PGconn* c, const std::string& sql, const std::string& pattern, const char* settings) {
    PQclear(PQexec(c, settings));
    const std::string explain = "EXPLAIN (ANALYZE, TIMING OFF) " + sql;
    const char* params[] = {pattern.c_str()};
    PGresult* r = PQexecParams(c, explain.c_str(), 1, nullptr, params, nullptr, nullptr, 0);
    for (int i = 0; i < PQntuples(r); ++i)
        std::printf("    %s\n", PQgetvalue(r, i, 0));
    PQclear(r);
    PQclear(PQexec(c, "RESET ALL"));
}

struct Case {
    const char* what;
    QString text;
    TfrmPartener::Position position;
    double ratioGoal; // 0: none
    double msGoal;    // 0: none
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto [host, port, database, runs] = bench::args(argc, argv);

    bench::useDatabase(host, port, database);
    core::loadIssuerSession(core::dmZelto().dsEmitent("ZELTO"));
    partners::registerWindows();
    registry::registerWindows();

    PGconn* pg = bench::pgConnect(host, port, database);
    PGresult* count = PQexec(pg, "select count(*) from partener");
    std::printf("%s partners, %d runs each, medians\n", PQgetvalue(count, 0, 0), runs);
    PQclear(count);

    auto* list = platform::windows().get<TfrmPartener>("TfrmPartener");
    list->resize(1180, 640);
    list->show();
    QApplication::processEvents();
    platform::Dataset* ds = list->dataset();

    const QList<Case> cases{
        {"every active partner (Mijloc, empty text)", "", TfrmPartener::Position::Mijloc, 1.3, 0},
        {"names starting \"scala pop\" (Inceput)", "scala pop", TfrmPartener::Position::Inceput, 1.3, 0},
        {"selective \"2345\" (Mijloc)", "2345", TfrmPartener::Position::Mijloc, 0, 20},
    };
    for (const Case& c : cases) {
        list->setSearch(c.text, c.position);
        list->search(); // warm: the statement, the columns, the caches
        bench::paint(list->grid());
        QString sql = ds->sql();
        const std::string statement = sql.replace(":pattern", "$1").toStdString();
        const std::string pattern = ds->param("pattern").toString().toStdString();
        std::vector<double> ours, rowsIn, base;
        int shown = 0, read = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            list->setSearch(c.text, c.position);
            list->search();
            rowsIn.push_back(t.nsecsElapsed() / 1e6);
            bench::paint(list->grid());
            ours.push_back(t.nsecsElapsed() / 1e6);
            shown = ds->loadedCount();
            t.restart();
            read = firstPage(pg, statement, pattern, shown);
            base.push_back(t.nsecsElapsed() / 1e6);
        }
        // The ratio of each pair of neighbouring runs, so that the machine's drift cancels out.
        std::vector<double> ratios;
        for (size_t i = 0; i < ours.size(); ++i)
            ratios.push_back(ours[i] / base[i]);
        const double o = bench::median(ours), b = bench::median(base), ratio = bench::median(ratios);
        std::printf(
            "%-44s ours %6.2f ms  libpq %6.2f ms  ratio %4.2f (pairs)  %d rows on the first page (libpq %d)",
            c.what, o, b, ratio, shown, read);
        if (c.ratioGoal > 0)
            std::printf("  goal <= %.1fx %s", c.ratioGoal, bench::judge(ratio <= c.ratioGoal));
        if (c.msGoal > 0)
            std::printf("  goal < %.0f ms %s", c.msGoal, bench::judge(o < c.msGoal));
        std::printf("\n    of which the rows in the list before the paint: %.2f ms\n", bench::median(rowsIn));
        if (c.msGoal > 0) {
            std::printf("  plan:\n");
            printPlan(pg, statement, pattern, "RESET ALL");
            std::printf("  the same without the trigram index:\n");
            printPlan(pg, statement, pattern, "SET enable_bitmapscan = off");
        }
        std::fflush(stdout);
    }
    PQfinish(pg);
    return bench::verdict();
}
