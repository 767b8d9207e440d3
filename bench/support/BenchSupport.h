#pragma once

#include "platform/ui/UiServices.h"

#include <QString>

#include <libpq-fe.h>

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace platform {
class DataGrid;
}

namespace bench {

double median(std::vector<double> values);
double msOf(const std::function<void()>& work);
// Bytes the heap holds now, after giving back what it can.
size_t heapInUse();
// One figure against its baseline; goal 0 for figures shown for information only.
void line(const char* what, double ours, double base, const char* unit, double goal);
// Keeps whether a goal was met (every line() does it); "ok" or "MISSED" for the printout.
const char* judge(bool met);
// The benchmark's exit code: 1 when any goal was missed.
int verdict();

// HOST PORT DATABASE [RUNS] of a benchmark's command line (at least 3 runs); prints the usage
// and exits when they are missing.
struct Args {
    QString host, port, database;
    int runs = 15;
};
Args args(int argc, char** argv);

// Returns once the grid's rows have been painted on screen once more (the event loop lays the
// view out and paints it).
void paint(platform::DataGrid* grid);
// The same for any widget.
void paint(QWidget* widget);

// UI services that stay out of the way: messages go to stderr, questions are answered yes, and
// a modal window is handed to `modal` (rejected without one).
class QuietUi : public platform::UiServices {
public:
    std::function<int(QDialog*)> modal;

    void info(const QString&) override {}
    void warning(const QString& text) override;
    void error(const QString& text) override;
    void longText(const QString&, const QString&) override {}
    bool question(const QString&) override { return true; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    int shellExecute(const QString&, const QString&) override { return 33; }
    QDateTime now() const override;
    void setBusy(bool) override {}
    void processEvents() override {}

protected:
    int runModal(QDialog* window) override;
};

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

// Milliseconds until the first `rows` rows of a statement have arrived (the rest is cancelled).
double firstRowsMs(PGconn* c, const std::string& sql, const std::vector<std::string>& params, int rows);

} // namespace bench
