#pragma once

#include <QString>

#include <libpq-fe.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {
class DataGrid;
}

namespace bench {

double median(std::vector<double> values);

// Returns once the grid's rows have been painted on screen once more (the event loop lays the
// view out and paints it).
void paint(platform::DataGrid* grid);

// The program's session and both connections on a database, for issuer ZELTO, with the Qt UI
// services installed.
void useDatabase(const QString& host, const QString& port, const QString& database);

// A libpq connection of the program's login to the database; exits when it cannot connect.
PGconn* pgConnect(const QString& host, const QString& port, const QString& database);

// Sends a statement with its text parameters in single-row mode; `row` sees every row until it
// returns false, after which the rest of the result is cancelled and discarded. Exits on a
// server error.
void pgStream(PGconn* c, const std::string& sql, const std::vector<std::string>& params,
              const std::function<bool(PGresult*)>& row);

} // namespace bench
