// "Genereaza XML" in TfrmEFactura for 1,000 selected client invoices of 5 lines, as a user presses
// it: each invoice read, checked, written and stored, the progress bar moved. Against reading the
// same two statements per invoice through libpq alone. Goal: the 1,000 in at most 5 s.
//   bench_efactura_batch HOST PORT DATABASE
// bench/efactura/run.sh prepares the database (invoices BATCH0001..BATCH1000 of today).

#include "BenchSupport.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "efactura/Windows.h"
#include "efactura/document/InvoiceSql.h"
#include "efactura/window/EFacturaWindow.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QDate>
#include <QProgressBar>

#include <cstdio>

namespace {

std::vector<std::string> keyParams(const QString& nr) {
    return {QDate::currentDate().toString(Qt::ISODate).toStdString(), nr.toStdString()};
}

// The reader's statements with their two named parameters numbered.
std::string numbered(QString sql) {
    return sql.replace(":data_doc", "$1").replace(":nr_doc", "$2").toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bench::Args a = bench::args(argc, argv);
    bench::useDatabase(a.host, a.port, a.database);
    platform::installUiServices(std::make_unique<bench::QuietUi>());
    efactura::registerWindows();

    auto* w = platform::windows().get<platform::ListWindow>("TfrmEFactura");
    w->show();
    platform::Dataset* ds = w->dataset();
    QList<int> rows;
    QStringList numbers;
    const int nr = ds->fieldIndex("nr_doc");
    for (int r = 0; r < ds->recordCount(); ++r)
        if (const QString n = ds->fieldValue(r, nr).toString(); n.startsWith("BATCH"))
            rows << r, numbers << n;
    if (rows.size() != 1000) {
        std::fprintf(stderr, "expected 1000 BATCH invoices in the window, found %lld\n",
                     static_cast<long long>(rows.size()));
        return 1;
    }
    w->grid()->selectRows(rows);
    int steps = 0;
    QObject::connect(efactura::generationProgress(*w), &QProgressBar::valueChanged, [&] { ++steps; });
    const double ours = bench::msOf([&] { efactura::generateSelected(*w); });
    const int stored =
        core::sql::firstRow(core::dmZelto().pgConn(), "select count(*) from ruvazur.efactura "
                                                      "where nr_doc like 'BATCH%' and stare = 'generat'")
            .value(0)
            .toInt();

    using namespace efactura::invoice_sql;
    const std::string header = numbered(kInvoice), lines = numbered(kLines);
    PGconn* conn = bench::pgConnect(a.host, a.port, a.database);
    const double bare = bench::msOf([&] {
        for (const QString& n : numbers)
            for (const std::string* sql : {&header, &lines})
                bench::pgStream(conn, *sql, keyParams(n), [](PGresult*) { return true; });
    });
    PQfinish(conn);

    std::printf("1000 invoices selected: %d stored as generated, progress moved %d times\n", stored, steps);
    bench::line("Genereaza XML for 1000 invoices", ours, bare, "ms", 0);
    const bool ok = ours <= 5000.0 && stored == 1000;
    std::printf("goal: the 1000 e-invoices in <= 5000 ms: %s\n", ok ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
