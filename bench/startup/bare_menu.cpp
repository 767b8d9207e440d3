// Baseline for the start-up benchmark: a bare Qt program on libpq that runs the statements the
// program ran while starting (captured from the server's log by run.sh and named by
// RUVAZUR_BENCH_STATEMENTS), fills a tree in one window from the rows of the menu's statement,
// shows it, prints the wall clock and ends.
//   bench_bare_menu HOST DATABASE ISSUER PASSWORD PORT
#include "StatementCapture.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>

namespace {

std::vector<bench::Statement> startupStatements() {
    QFile log(qEnvironmentVariable("RUVAZUR_BENCH_STATEMENTS"));
    if (!log.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "RUVAZUR_BENCH_STATEMENTS names no readable statement log\n");
        std::exit(2);
    }
    return bench::readStatementLog(log.readAll().toStdString(), "zelto");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const std::vector<bench::Statement> statements = startupStatements();
    const QByteArray info = QString("host=%1 dbname=%2 port=%3 user=zelto password=vaprik")
                                .arg(a.value(1), a.value(2), a.value(5))
                                .toUtf8();
    PGconn* conn = PQconnectdb(info.constData());
    if (PQstatus(conn) != CONNECTION_OK)
        return 1;
    QTreeWidget tree;
    bench::replayMs(conn, statements, [&](const PGresult* r) {
        const int node = PQfnumber(r, "nod_1");
        if (node < 0 || PQnfields(r) < node + 4)
            return;
        for (int i = 0; i < PQntuples(r); ++i)
            new QTreeWidgetItem(
                &tree, {PQgetvalue(r, i, node), PQgetvalue(r, i, node + 3), PQgetvalue(r, i, node + 6)});
    });
    tree.show();
    QTimer::singleShot(0, &app, [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("shown at %lld us\n",
                    (long long)std::chrono::duration_cast<std::chrono::microseconds>(now).count());
        std::fflush(stdout);
        QApplication::quit();
    });
    const int code = app.exec();
    PQfinish(conn);
    return code;
}
