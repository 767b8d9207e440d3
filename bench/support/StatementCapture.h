#pragma once

// A floor that is the program's own work: the statements the program sent while doing something,
// as the server logged them, replayed through libpq alone on one connection.
//
// Capturing needs the cluster's folder (socket and server.log) in RUVAZUR_BENCH_PGDATA, since
// only the cluster's superuser may turn statement logging on; the run scripts set it.

#include <QString>

#include <libpq-fe.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Statement {
    std::string sql;
    std::vector<std::optional<std::string>> params; // NULL as nullopt; empty for a plain statement
};

// The statements of the program's login sent while `work` ran, in the order the server ran them.
// Exits with a message when logging cannot be turned on.
std::vector<Statement> captureStatements(const QString& port, const std::function<void()>& work);

// Runs the statements one after another on `conn`, reading every value of every row, and
// returns the milliseconds taken. `result` sees every statement's result. Exits on a server error.
double replayMs(PGconn* conn, const std::vector<Statement>& statements,
                const std::function<void(const PGresult*)>& result = {});

// The statements of `user` in an excerpt of the server's log written with capture's settings.
std::vector<Statement> readStatementLog(const std::string& log, const std::string& user);

} // namespace bench
