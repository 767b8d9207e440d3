#include "BenchSupport.h"

#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/ui/QtUiServices.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QEvent>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

namespace {
struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        painted = painted || e->type() == QEvent::Paint;
        return false;
    }
};
} // namespace

void paint(platform::DataGrid* grid) {
    PaintWatch watch;
    QWidget* viewport = grid->view()->viewport();
    viewport->installEventFilter(&watch);
    viewport->update();
    while (!watch.painted)
        QApplication::processEvents();
    viewport->removeEventFilter(&watch);
}

void useDatabase(const QString& host, const QString& port, const QString& database) {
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
    PQsetSingleRowMode(c);
    bool wanted = true;
    while (PGresult* r = PQgetResult(c)) {
        if (wanted && PQresultStatus(r) == PGRES_FATAL_ERROR) { // after a cancel it is the cancel
            std::fprintf(stderr, "libpq: %s", PQresultErrorMessage(r));
            std::exit(1);
        }
        if (wanted && PQresultStatus(r) == PGRES_SINGLE_TUPLE && !row(r)) {
            wanted = false;
            PGcancel* cancel = PQgetCancel(c);
            char err[256];
            PQcancel(cancel, err, sizeof err);
            PQfreeCancel(cancel);
        }
        PQclear(r);
    }
}

} // namespace bench
