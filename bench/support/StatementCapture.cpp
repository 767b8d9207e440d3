/*
 * Captures the statements the program's login sent while some work ran. It turns on server
 * statement logging through the cluster's superuser, notes the log's size, runs the work, turns
 * logging off again and parses only what the log gained. Each log line carries the session's user
 * in its prefix, so entries can pick out one login's lines and their tab-indented continuations.
 * readStatementLog turns these into statement texts, takes parameters from the DETAIL lines and
 * drops what the driver sends itself; replayMs then runs the statements through libpq, reading
 * every value.
 */
#include "StatementCapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

volatile size_t g_bytesRead = 0; // keeps the reading of every value from being optimised away

// The log_line_prefix that capture sets; %u puts the session's user between the markers that
// entries matches.
const char* const kPrefix = "<<%u>> ";

[[noreturn]] void fail(const char* what, PGconn* c) {
    std::fprintf(stderr, "%s: %s\n", what, c ? PQerrorMessage(c) : "");
    std::exit(1);
}

PGconn* clusterSuperuser(const QString& folder, const QString& port) {
    // host is the cluster folder, which libpq takes as the directory of the Unix socket because it
    // is an absolute path.
    const QByteArray info =
        QString("host=%1 port=%2 user=postgres dbname=postgres").arg(folder, port).toUtf8();
    PGconn* c = PQconnectdb(info.constData());
    if (PQstatus(c) != CONNECTION_OK)
        fail("statement capture needs the cluster's superuser", c);
    return c;
}

void run(PGconn* c, const char* sql) {
    PGresult* r = PQexec(c, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        fail(sql, c);
    PQclear(r);
}

// Statement logging for every session; the sessions already open see it at their next command.
void logStatements(PGconn* c, bool on) {
    if (on) {
        // ALTER SYSTEM stores the settings for the whole cluster; pg_reload_conf below applies
        // them without a restart.
        run(c, "ALTER SYSTEM SET log_statement = 'all'");
        run(c, (std::string("ALTER SYSTEM SET log_line_prefix = '") + kPrefix + "'").c_str());
    } else {
        // RESET removes the entries that ALTER SYSTEM wrote, bringing back the previous logging.
        run(c, "ALTER SYSTEM RESET log_statement");
        run(c, "ALTER SYSTEM RESET log_line_prefix");
    }
    run(c, "SELECT pg_reload_conf()");
    QThread::msleep(300); // the postmaster passes the reload on to the sessions by signal
}

// "$1 = 'a''b', $2 = NULL" into its values.
std::vector<std::optional<std::string>> parameters(const std::string& text) {
    std::vector<std::optional<std::string>> values;
    size_t i = 0;
    // Each value starts after " = ". For "$1 = 'a''b', $2 = NULL", the first value reads a, the
    // doubled quote adds one quote, then b, and the closing quote ends it, giving a'b; the NULL
    // then gives nullopt.
    while ((i = text.find(" = ", i)) != std::string::npos) {
        i += 3;
        if (text.compare(i, 4, "NULL") == 0) {
            values.emplace_back(std::nullopt);
            i += 4;
            continue;
        }
        std::string v;
        // ++i skips the opening quote; the next search starts at the closing quote, so a " = "
        // inside a value is never taken for a new parameter.
        for (++i; i < text.size(); ++i) {
            if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'')
                v += text[i++];
            else if (text[i] == '\'')
                break;
            else
                v += text[i];
        }
        values.emplace_back(v);
    }
    return values;
}

// The server's log entries of `user`, each with its continuation lines (which start with a tab).
std::vector<std::string> entries(const std::string& log, const std::string& user) {
    const std::string mine = "<<" + user + ">> ";
    std::vector<std::string> out;
    bool inMine = false;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(at, end - at);
        at = end + 1;
        // A tab-indented line continues the previous entry and is kept only when that entry
        // belongs to user; a line of another user ends the run.
        if (!line.empty() && line[0] == '\t') {
            if (inMine)
                out.back() += "\n" + line.substr(1);
        } else if ((inMine = line.compare(0, mine.size(), mine) == 0)) {
            out.push_back(line.substr(mine.size()));
        }
    }
    return out;
}

// What a driver sends of its own accord: a bare ";" round trip, its session settings and the
// catalogue look-ups it makes to describe a result. A floor runs the program's statements only.
bool isDriversOwn(const std::string& sql) {
    static const char* const kDriverStatements[] = {
        "SET DateStyle = 'ISO';SET extra_float_digits",
        "select oid, typbasetype from pg_type where typname = 'lo'",
        "select n.nspname, c.relname, a.attname, a.atttypid, t.typname, a.attnum"};
    // An empty statement, or one of only semicolons, spaces and newlines, counts as the driver's.
    if (sql.find_first_not_of("; \n") == std::string::npos)
        return true;
    // Matching is on the prefix only, so the driver's statements are recognised whatever follows
    // their first words.
    return std::any_of(std::begin(kDriverStatements), std::end(kDriverStatements),
                       [&](const char* own) { return sql.rfind(own, 0) == 0; });
}

} // namespace

std::vector<Statement> readStatementLog(const std::string& log, const std::string& user) {
    std::vector<Statement> statements;
    for (const std::string& e : entries(log, user)) {
        // "LOG:  statement: " is 17 characters long, so the SQL starts right after it.
        if (e.rfind("LOG:  statement: ", 0) == 0) {
            statements.push_back({e.substr(17), {}});
        } else if (e.rfind("LOG:  execute ", 0) == 0) {
            const size_t colon = e.find(": ", 14);
            statements.push_back({e.substr(colon + 2), {}});
        } else if (e.rfind("DETAIL:  parameters: ", 0) == 0 && !statements.empty()) {
            statements.back().params = parameters(e.substr(21));
        }
    }
    // A bare ";" is a round trip of the driver's, not a statement of the program.
    std::erase_if(statements, [](const Statement& s) { return isDriversOwn(s.sql); });
    return statements;
}

std::vector<Statement> captureStatements(const QString& port, const std::function<void()>& work) {
    const QString folder = qEnvironmentVariable("RUVAZUR_BENCH_PGDATA");
    // Exits with code 2 when the variable is empty, before anything is changed on the server.
    if (folder.isEmpty()) {
        std::fprintf(stderr, "statement capture: RUVAZUR_BENCH_PGDATA names no cluster folder\n");
        std::exit(2);
    }
    QFile log(folder + "/server.log");
    PGconn* su = clusterSuperuser(folder, port);
    logStatements(su, true);
    // The log's size before the work marks where reading starts, so earlier entries are not
    // counted.
    const qint64 from = QFile(log.fileName()).size();
    work();
    // Logging is turned off before the log is read; logStatements waits 300 ms after the reload.
    logStatements(su, false);
    PQfinish(su);
    if (!log.open(QIODevice::ReadOnly) || !log.seek(from)) {
        std::fprintf(stderr, "statement capture: cannot read %s\n", qPrintable(log.fileName()));
        std::exit(1);
    }
    // Only the entries of the program's login are parsed.
    return readStatementLog(log.readAll().toStdString(), "zelto");
}

double replayMs(PGconn* conn, const std::vector<Statement>& statements,
                const std::function<void(const PGresult*)>& result) {
    QElapsedTimer t;
    t.start();
    for (const Statement& s : statements) {
        std::vector<const char*> values;
        for (const auto& p : s.params)
            values.push_back(p ? p->c_str() : nullptr);
        // Statements without parameters go through PQexec and those with parameters through
        // PQexecParams as text. A nullopt is passed as a null pointer, which libpq sends as NULL.
        PGresult* r = s.params.empty() ? PQexec(conn, s.sql.c_str())
                                       : PQexecParams(conn, s.sql.c_str(), int(values.size()), nullptr,
                                                      values.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
            fail(s.sql.c_str(), conn);
        // Summing the length of every value forces each one to be read; the sum goes into the
        // volatile counter, so the loop is kept.
        size_t bytes = 0;
        for (int i = 0; i < PQntuples(r); ++i)
            for (int c = 0; c < PQnfields(r); ++c)
                bytes += std::strlen(PQgetvalue(r, i, c));
        g_bytesRead = g_bytesRead + bytes;
        // The callback runs inside the measured time.
        if (result)
            result(r);
        PQclear(r);
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace bench
