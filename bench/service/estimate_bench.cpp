// Opening a repair estimate of 300 lines in TfrmDevize_Auto, both grids filled and painted,
// against the floor: the very statements the window sent (captured from the server's log),
// run and read through libpq alone on an open connection, alternating with the window.
// Goal: the window in at most twice its statements. For the record, the same statements also
// run through the ODBC driver alone on the window's own connection, read cell by cell: what
// any reader over that connection pays before it stores or shows a row.
//   bench_estimate HOST PORT DATABASE NR_DOC [RUNS]
// Run offscreen on a scale database (bench/service/run.sh prepares one).

#include "BenchSupport.h"
#include "StatementCapture.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "service/estimate/EstimateWindows.h"
#include "service/estimate/TfrmDevize_Auto.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTableView>

#include <libpq-fe.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kGoalRatio = 2.0;

// The estimate opened afresh and painted, in milliseconds.
double openAndPaint(service::TfrmDevize_Auto* w, const QDate& dataDoc, const QString& nrDoc) {
    w->hide();
    w->closeDatasets();
    QElapsedTimer t;
    t.start();
    w->openEstimate(dataDoc, "DevAuto", nrDoc);
    w->show();
    w->gridMat()->view()->viewport()->repaint();
    w->gridManop()->view()->viewport()->repaint();
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

// One statement's rows read through ODBC as a reader must: the columns described, then every
// cell as text. Exits on an error.
size_t readThroughOdbc(SQLHDBC dbc, const std::string& sql) {
    SQLHSTMT stmt = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    const QString text = QString::fromStdString(sql);
    if (!SQL_SUCCEEDED(SQLExecDirectW(stmt, (SQLWCHAR*)text.utf16(), SQLINTEGER(text.size())))) {
        std::fprintf(stderr, "ODBC could not run: %.200s\n", sql.c_str());
        std::exit(2);
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt, &columns);
    for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(stmt, c, name, 256, &nameLength, &type, &size, &digits, &nullable);
    }
    size_t chars = 0;
    std::vector<SQLWCHAR> buffer(4096);
    const SQLLEN size = SQLLEN(buffer.size() * sizeof(SQLWCHAR)), room = size - SQLLEN(sizeof(SQLWCHAR));
    while (SQL_SUCCEEDED(SQLFetch(stmt)))
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
            // A long value comes in pieces; each says how much is left, or that it cannot tell.
            SQLLEN length = 0;
            while (SQL_SUCCEEDED(SQLGetData(stmt, c, SQL_C_WCHAR, buffer.data(), size, &length)) &&
                   length != SQL_NULL_DATA) {
                const bool more = length == SQL_NO_TOTAL || length > room;
                chars += size_t(more ? room : length) / sizeof(SQLWCHAR);
                if (!more)
                    break;
            }
        }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return chars;
}

double replayOdbcMs(SQLHDBC dbc, const std::vector<bench::Statement>& statements) {
    QElapsedTimer t;
    t.start();
    for (const bench::Statement& s : statements)
        readThroughOdbc(dbc, s.sql);
    return t.nsecsElapsed() / 1e6;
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
    openAndPaint(w, dataDoc, nrDoc); // warms the connections and the server's caches
    const std::vector<bench::Statement> statements =
        bench::captureStatements(port, [&] { openAndPaint(w, dataDoc, nrDoc); });
    PGconn* conn = bench::pgConnect(host, port, database);
    bench::replayMs(conn, statements);

    // The statements were captured with their values in place, as the driver sends them.
    const QVariant handle = core::dmZelto().conZELTO().driver()->handle();
    const SQLHDBC dbc = *static_cast<const SQLHDBC*>(handle.constData());

    std::vector<double> window, bare, odbc;
    for (int i = 0; i < runs; ++i) {
        window.push_back(openAndPaint(w, dataDoc, nrDoc));
        bare.push_back(bench::replayMs(conn, statements));
        odbc.push_back(replayOdbcMs(dbc, statements));
    }
    PQfinish(conn);

    const double win = bench::median(window), base = bench::median(bare);
    std::printf("estimate %s: %d material + %d labour lines; the window sent %zu statements\n",
                qPrintable(nrDoc), w->dsMat()->recordCount(), w->dsManop()->recordCount(), statements.size());
    for (const bench::Statement& s : statements)
        std::printf("  %.100s\n", QString::fromStdString(s.sql).simplified().toUtf8().constData());
    std::printf("median of %d runs, alternating:\n", runs);
    bench::line("open in TfrmDevize_Auto, grids filled and painted", win, base, "ms", kGoalRatio);
    bench::line("the same statements through ODBC alone, read cell by cell", bench::median(odbc), base, "ms",
                0);
    return win <= kGoalRatio * base ? 0 : 1;
}
