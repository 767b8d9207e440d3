// Opening a repair estimate of 300 lines in TfrmDevize_Auto, both grids filled and painted,
// against the same three statements (header, material lines, labour lines) run and read
// through libpq alone on an open connection. Goal: the window in at most 150 ms.
//   bench_estimate HOST PORT DATABASE NR_DOC [RUNS]
// Run offscreen on a scale database (bench/service/run.sh prepares one).

#include "BenchSupport.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "service/estimate/EstimateSql.h"
#include "service/estimate/EstimateWindows.h"
#include "service/estimate/TfrmDevize_Auto.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

volatile size_t g_bytesRead = 0; // keeps the reading of every value from being optimised away

// The window's statement with $n placeholders for libpq.
QByteArray positional(QString sql) {
    sql.replace(":data_doc", "$1::date").replace(":tip_doc", "$2").replace(":nr_doc", "$3");
    return sql.toUtf8();
}

// Runs one statement and reads every value of every row, as a grid would.
int runAndRead(PGconn* conn, const QByteArray& sql, const char* const* params) {
    PGresult* r = PQexecParams(conn, sql.constData(), 3, nullptr, params, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(conn));
        std::exit(1);
    }
    const int rows = PQntuples(r);
    size_t bytes = 0;
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < PQnfields(r); ++c)
            bytes += std::strlen(PQgetvalue(r, i, c));
    PQclear(r);
    g_bytesRead = g_bytesRead + bytes;
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s HOST PORT DATABASE NR_DOC [RUNS]\n", argv[0]);
        return 2;
    }
    const QString host = argv[1], port = argv[2], database = argv[3], nrDoc = argv[4];
    const int runs = argc > 5 ? std::max(3, atoi(argv[5])) : 20;

    bench::useDatabase(host, port, database);
    service::registerEstimateWindows();

    const QSqlRecord row = core::sql::firstRow(
        core::dmZelto().pgConn(), "select data_doc from doc where tip_doc='DevAuto' and nr_doc=:nr",
        {{"nr", nrDoc}});
    const QDate dataDoc = row.value(0).toDate();
    auto* w = platform::windows().get<service::TfrmDevize_Auto>("TfrmDevize_Auto");
    w->resize(1280, 860);

    int materials = 0, labour = 0;
    std::vector<double> window;
    for (int i = 0; i < runs + 1; ++i) {
        w->hide();
        w->closeDatasets();
        QElapsedTimer t;
        t.start();
        w->openEstimate(dataDoc, "DevAuto", nrDoc);
        w->show();
        w->gridMat()->view()->viewport()->repaint();
        w->gridManop()->view()->viewport()->repaint();
        QCoreApplication::processEvents();
        const double ms = t.nsecsElapsed() / 1e6;
        materials = w->dsMat()->recordCount();
        labour = w->dsManop()->recordCount();
        if (i > 0) // the first run warms the connections and the server's caches
            window.push_back(ms);
    }

    const QByteArray conninfo =
        QString("host=%1 port=%2 dbname=%3 user=zelto password=vaprik").arg(host, port, database).toUtf8();
    PGconn* conn = PQconnectdb(conninfo.constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(conn));
        return 1;
    }
    const QByteArray date = dataDoc.toString(Qt::ISODate).toUtf8(), type = "DevAuto", nr = nrDoc.toUtf8();
    const char* params[3] = {date.constData(), type.constData(), nr.constData()};
    const QByteArray statements[3] = {positional(service::sql::kHeader), positional(service::sql::kMaterials),
                                      positional(service::sql::kLabour)};
    std::vector<double> bare;
    int bareRows = 0;
    for (int i = 0; i < runs + 1; ++i) {
        QElapsedTimer t;
        t.start();
        bareRows = 0;
        for (const QByteArray& sql : statements)
            bareRows += runAndRead(conn, sql, params);
        if (i > 0)
            bare.push_back(t.nsecsElapsed() / 1e6);
    }
    PQfinish(conn);

    const double win = bench::median(window), base = bench::median(bare);
    std::printf("estimate %s: %d material + %d labour lines (libpq read %d rows)\n", qPrintable(nrDoc),
                materials, labour, bareRows);
    std::printf("open in TfrmDevize_Auto, grids filled: %.1f ms (median of %d; goal <= 150 ms)\n", win, runs);
    std::printf("same three statements through libpq:  %.1f ms (ratio %.1f)\n", base, win / base);
    return win <= 150.0 ? 0 : 1;
}
