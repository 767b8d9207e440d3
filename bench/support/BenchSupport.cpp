/*
 * Shared helpers for the benchmarks: medians and timing, heap measurement, goal tracking, waiting
 * for a widget's paint, quiet UI services, and libpq connection and single-row streaming. Goals
 * are tracked through a file-level flag that judge sets and verdict reads, so every goal must be
 * judged before verdict gives the exit code. line calls judge itself when it is given a goal.
 * pgStream cancels once its callback declines a row, then drains every remaining result so the
 * connection is idle for the next statement.
 */
#include "BenchSupport.h"

#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/ui/QtUiServices.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Sorts a copy and takes the element at size/2: of 3 values the middle one, of 4 the upper of
    // the two middle ones. At least one value is needed.
    return values[values.size() / 2];
}

Args args(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s HOST PORT DATABASE [RUNS]\n", argv[0]);
        std::exit(2);
    }
    Args a{argv[1], argv[2], argv[3]};
    if (argc > 4)
        a.runs = std::max(3, std::atoi(argv[4]));
    return a;
}

double msOf(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

size_t heapInUse() {
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    // Counts allocated chunks plus mmapped blocks, since glibc serves large allocations outside
    // the arenas.
    return m.uordblks + m.hblkhd;
}

namespace {
// Set once any goal is missed and never cleared, so verdict reports a miss from any earlier
// figure.
bool g_missed = false;
} // namespace

const char* judge(bool met) {
    g_missed = g_missed || !met;
    return met ? "ok" : "MISSED";
}

int verdict() {
    return g_missed ? 1 : 0;
}

void line(const char* what, double ours, double base, const char* unit, double goal) {
    const double ratio = ours / base;
    std::printf("%-58s %10.1f %-3s baseline %10.1f %-3s ratio %5.2f", what, ours, unit, base, unit, ratio);
    // With a goal of 0 the ratio is printed but not judged, so it cannot make verdict fail.
    if (goal > 0)
        std::printf(" (goal <= %.1f) %s", goal, judge(ratio <= goal));
    std::printf("\n");
    std::fflush(stdout);
}

namespace {
// Records whether a Paint event reached the watched object; returning false lets the widget still
// paint.
struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        painted = painted || e->type() == QEvent::Paint;
        return false;
    }
};
} // namespace

void paint(platform::DataGrid* grid) {
    // The viewport is watched because the table view's cells are painted on it.
    paint(grid->view()->viewport());
}

void paint(QWidget* widget) {
    PaintWatch watch;
    widget->installEventFilter(&watch);
    widget->update();
    // Spins the event loop until the paint arrives; it does not return if the widget is never
    // painted.
    while (!watch.painted)
        QApplication::processEvents();
    widget->removeEventFilter(&watch);
}

void QuietUi::warning(const QString& text) {
    std::fprintf(stderr, "warning: %s\n", qPrintable(text));
}

void QuietUi::error(const QString& text) {
    std::fprintf(stderr, "error: %s\n", qPrintable(text));
}

QDateTime QuietUi::now() const {
    return QDateTime::currentDateTime();
}

int QuietUi::runModal(QDialog* window) {
    // Without a modal handler, every modal window counts as rejected.
    return modal ? modal(window) : int(QDialog::Rejected);
}

void useDatabase(const QString& host, const QString& port, const QString& database) {
    // Installs the Qt UI services, which a benchmark may later replace, then points the session
    // and the program's data module at the database.
    platform::installUiServices(std::make_unique<platform::QtUiServices>());
    core::Session& s = core::session();
    s.server = host;
    s.port = port;
    s.database = database;
    s.issuer = "ZELTO";
    core::dmZelto().configure(host, database, port);
}

PGconn* pgConnect(const QString& host, const QString& port, const QString& database) {
    const std::string info = QString("host=%1 port=%2 dbname=%3 user=zelto password=vaprik")
                                 .arg(host, port, database)
                                 .toStdString();
    PGconn* c = PQconnectdb(info.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq: %s", PQerrorMessage(c));
        std::exit(1);
    }
    return c;
}

void pgStream(PGconn* c, const std::string& sql, const std::vector<std::string>& params,
              const std::function<bool(PGresult*)>& row) {
    std::vector<const char*> values;
    for (const std::string& p : params)
        values.push_back(p.c_str());
    PQsendQueryParams(c, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    // Single-row mode must be set right after sending and before the first PQgetResult.
    PQsetSingleRowMode(c);
    bool wanted = true;
    // Results are read until none is left, so the connection is free for the next statement even
    // after a cancel.
    while (PGresult* r = PQgetResult(c)) {
        if (wanted && PQresultStatus(r) == PGRES_FATAL_ERROR) { // after a cancel it is the cancel
            std::fprintf(stderr, "libpq: %s", PQresultErrorMessage(r));
            std::exit(1);
        }
        if (wanted && PQresultStatus(r) == PGRES_SINGLE_TUPLE && !row(r)) {
            // From here on wanted is false, so the remaining rows are cleared without being passed
            // to row.
            wanted = false;
            PGcancel* cancel = PQgetCancel(c);
            char err[256];
            PQcancel(cancel, err, sizeof err);
            PQfreeCancel(cancel);
        }
        PQclear(r);
    }
}

// The clock stops when the rows-th row arrives: with rows 200, the callback continues for rows 1
// to 199 and stops at 200. If fewer rows come, elapsed stays 0 and the whole statement's time is
// returned.
double firstRowsMs(PGconn* c, const std::string& sql, const std::vector<std::string>& params, int rows) {
    QElapsedTimer t;
    t.start();
    int seen = 0;
    double elapsed = 0;
    pgStream(c, sql, params, [&](PGresult*) {
        if (++seen < rows)
            return true;
        elapsed = t.nsecsElapsed() / 1e6;
        return false;
    });
    return elapsed > 0 ? elapsed : t.nsecsElapsed() / 1e6;
}

} // namespace bench
