// The customer ledger of the partner with the most documents on a scale database, opened in the
// real TfrmFisaClientS as the partner list opens it (the database routine prepares the ledger,
// the window reads it, totals it and paints it), against the same two statements through libpq
// alone (the routine, then every row of the ledger).
// Runs alternate ours / libpq; medians of RUNS (default 15), the ratio as the median of the
// pairs' ratios.
//   bench_ledger HOST PORT DATABASE [RUNS]    (offscreen; bench/partners/run.sh ledger prepares one)

#include "BenchSupport.h"
#include "core/data/TdmZelto.h"
#include "core/startup/Startup.h"
#include "partners/Windows.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string firstValue(PGconn* c, const char* sql) {
    PGresult* r = PQexec(c, sql);
    const std::string value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
}

// The routine, then the ledger's rows to the last. Returns the rows read.
int ledgerThroughLibpq(PGconn* c, const std::string& statement, const std::string& partner) {
    int rows = 0;
    bench::pgStream(c, "SELECT o_fisa_client($1)", {partner}, [](PGresult*) { return true; });
    bench::pgStream(c, statement, {}, [&](PGresult*) {
        ++rows;
        return true;
    });
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto [host, port, database, runs] = bench::args(argc, argv);

    bench::useDatabase(host, port, database);
    core::loadIssuerSession(core::dmZelto().dsEmitent("ZELTO"));
    partners::registerWindows();

    PGconn* pg = bench::pgConnect(host, port, database);
    const std::string partner =
        firstValue(pg, "select partener from doc group by partener order by count(*) desc, partener limit 1");
    std::printf(
        "%s: %s documents, %s invoices and collections; %d runs each, medians\n", partner.c_str(),
        firstValue(pg, ("select count(*) from doc where partener = '" + partner + "'").c_str()).c_str(),
        firstValue(pg, ("select count(*) from doc where partener = '" + partner +
                        "' and tip_doc in ('FactCI', 'ChitCI', 'ExtrCI')")
                           .c_str())
            .c_str(),
        runs);

    auto* window = platform::windows().get<platform::ListWindow>("TfrmFisaClientS");
    window->resize(1180, 640);
    platform::Dataset* ds = window->dataset();
    const std::string statement = ds->sql().toStdString(); // the session's ledger, as the window reads it
    const auto open = [&] {
        window->hide();
        window->setProperty("partener", QString::fromStdString(partner));
        window->show();
        bench::paint(window->grid());
    };
    open(); // warm: the statements, the columns, the caches

    std::vector<double> ours, base, ratios;
    int shown = 0, read = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        open();
        ours.push_back(t.nsecsElapsed() / 1e6);
        shown = ds->loadedCount();
        t.restart();
        read = ledgerThroughLibpq(pg, statement, partner);
        base.push_back(t.nsecsElapsed() / 1e6);
        ratios.push_back(ours.back() / base.back());
    }
    std::printf(
        "ledger opened and painted: ours %7.2f ms  libpq %7.2f ms  ratio %4.2f (pairs)  %d rows (libpq %d)\n",
        bench::median(ours), bench::median(base), bench::median(ratios), shown, read);
    std::printf("  footer: invoiced %s, collected %s\n", qPrintable(window->grid()->footerText("val_mon")),
                qPrintable(window->grid()->footerText("val_mon_inc")));
    PQfinish(pg);
    return 0;
}
