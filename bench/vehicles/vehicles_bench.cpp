// The vehicle history and the due list on a scale database (100,000 vehicles, about 1,000,000
// documents), in the real windows:
//  1. TfrmIstoricAuto on a vehicle with 200 documents: from the opener's call until its first
//     screen (grid, vehicle header and odometer chart) is painted; goal <= 50 ms. Beside it the
//     window's statements (its lines until the rows the grid holds, the card, and the readings
//     with the average) through libpq alone.
//  2. TfrmRevizii_Scadente over every vehicle: from "Afiseaza" until the rows are painted; goals
//     <= 1 s and <= 1.3x the same statement through libpq alone until the same rows have arrived.
// Runs alternate ours / libpq; medians of RUNS, the ratio as the median of the pairs' ratios.
// Exits 1 when a goal is missed.
//   bench_vehicles HOST PORT DATABASE ID_AUTO [RUNS]   (offscreen; bench/vehicles/run.sh prepares one)

#include "BenchSupport.h"
#include "core/data/TdmZelto.h"
#include "core/startup/Startup.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "vehicles/Windows.h"
#include "vehicles/history/VehicleHistory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <cstdio>
#include <string>
#include <vector>

using platform::ListWindow;

namespace {

// A window's statement for libpq: its named parameters as $1.. with their bound values as text.
struct Statement {
    std::string sql;
    std::vector<std::string> params;
};

Statement positional(const platform::Dataset& ds, const QStringList& names) {
    QString sql = ds.sql();
    Statement s;
    for (int i = 0; i < names.size(); ++i) {
        sql.replace(QRegularExpression(":" + names[i] + "\\b"), QString("$%1").arg(i + 1));
        const QVariant v = ds.param(names[i]);
        s.params.push_back(
            (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString()).toStdString());
    }
    s.sql = sql.toStdString();
    return s;
}

// Every row of a statement read, or its first `rows` when rows > 0; returns the rows read.
int read(PGconn* c, const Statement& s, int rows = 0) {
    int n = 0;
    bench::pgStream(c, s.sql, s.params, [&](PGresult* r) {
        for (int f = 0; f < PQnfields(r); ++f)
            (void)PQgetvalue(r, 0, f);
        ++n;
        return rows <= 0 || n < rows;
    });
    return n;
}

QString scalar(PGconn* c, const char* sql, const std::string& param = {}) {
    const char* values[] = {param.c_str()};
    PGresult* r = PQexecParams(c, sql, param.empty() ? 0 : 1, nullptr, values, nullptr, nullptr, 0);
    const QString value = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    return value;
}

struct Figures {
    std::vector<double> ours, base, ratios;
    void add(double o, double b) {
        ours.push_back(o);
        base.push_back(b);
        ratios.push_back(o / b);
    }
};

bool report(const char* what, const Figures& f, double msGoal, double ratioGoal) {
    const double o = bench::median(f.ours), b = bench::median(f.base), ratio = bench::median(f.ratios);
    const bool msOk = o <= msGoal, ratioOk = ratioGoal <= 0 || ratio <= ratioGoal;
    std::printf("%-48s ours %8.1f ms  libpq %8.1f ms  ratio %4.2f (pairs)  goal <= %.0f ms %s", what, o, b,
                ratio, msGoal, msOk ? "ok" : "MISSED");
    if (ratioGoal > 0)
        std::printf(", <= %.1fx %s", ratioGoal, ratioOk ? "ok" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
    return msOk && ratioOk;
}

bool history(PGconn* pg, const QString& idAuto, int runs) {
    auto show = [&] {
        vehicles::showVehicleHistory(idAuto);
        auto* w = platform::windows().get<ListWindow>("TfrmIstoricAuto");
        bench::paint(w);
        return w;
    };
    ListWindow* w = show(); // warm: the window, the statements, the caches
    const Statement lines = positional(*w->dataset(), {"pIdAuto", "pDeLa", "pPanaLa", "pText"});
    const std::vector<std::string> id{idAuto.toStdString()};
    const Statement header[] = {{"select * from fisa_auto where id_auto = $1", id},
                                {"select * from ruvazur.citiri_auto($1) order by data_citire, km_bord", id}};
    const QString documents = scalar(pg,
                                     "select count(*) from doc d join com_int c using (com_int) "
                                     "where c.id_auto = $1",
                                     id[0]);
    Figures f;
    int shown = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        show();
        const double ours = t.nsecsElapsed() / 1e6;
        shown = w->dataset()->loadedCount();
        t.restart();
        read(pg, lines, shown);
        for (const Statement& s : header)
            read(pg, s);
        f.add(ours, t.nsecsElapsed() / 1e6);
    }
    std::printf("vehicle %s: %s documents, %d history rows in the grid\n", qPrintable(idAuto),
                qPrintable(documents), shown);
    return report("TfrmIstoricAuto, first screen", f, 50, 0);
}

bool dueList(PGconn* pg, int runs) {
    platform::windows().show("TfrmRevizii_Scadente");
    auto* w = platform::windows().get<ListWindow>("TfrmRevizii_Scadente");
    w->resize(1280, 640);
    auto* show = w->findChild<QPushButton*>("Afiseaza");
    show->click(); // warm
    bench::paint(w->grid());
    const Statement due = positional(*w->dataset(), {"pLa", "pZile", "pKm"});
    Figures f;
    int shown = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        show->click();
        bench::paint(w->grid());
        const double ours = t.nsecsElapsed() / 1e6;
        shown = w->dataset()->loadedCount();
        t.restart();
        read(pg, due, shown);
        f.add(ours, t.nsecsElapsed() / 1e6);
    }
    std::printf("due list over %s vehicles, %s days or %s km: %d rows in the grid\n",
                qPrintable(scalar(pg, "select count(*) from fisa_auto")), due.params[1].c_str(),
                due.params[2].c_str(), shown);
    return report("TfrmRevizii_Scadente, rows shown", f, 1000, 1.3);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s HOST PORT DATABASE ID_AUTO [RUNS]\n", argv[0]);
        return 2;
    }
    const QString host = argv[1], port = argv[2], database = argv[3], idAuto = argv[4];
    const int runs = argc > 5 ? std::max(3, std::atoi(argv[5])) : 15;
    bench::useDatabase(host, port, database);
    core::loadIssuerSession(core::dmZelto().dsEmitent("ZELTO"));
    vehicles::registerWindows();
    PGconn* pg = bench::pgConnect(host, port, database);
    std::printf("%d runs each, medians\n", runs);
    const bool historyOk = history(pg, idAuto, runs);
    const bool dueOk = dueList(pg, runs);
    PQfinish(pg);
    return historyOk && dueOk ? 0 : 1;
}
