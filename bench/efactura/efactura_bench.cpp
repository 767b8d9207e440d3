// Producing the e-invoice of a client invoice of 300 lines (reading, checks, UBL), against the same
// two statements (header with company and customer, lines) run and read through libpq alone on an
// open connection. Goal: the e-invoice in at most 20 ms.
//   bench_efactura HOST PORT DATABASE [RUNS]
// bench/efactura/run.sh prepares the database.

#include "BenchSupport.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "efactura/EInvoice.h"
#include "efactura/document/InvoiceSql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlRecord>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* kNumber = "BENCH300";

// A statement with its named parameters as $n, and their values in that order.
struct Positional {
    std::string sql;
    std::vector<std::string> params;
};

Positional positional(QString sql, const QVariantMap& values) {
    Positional out;
    static const QRegularExpression name(R"((?<!:):([a-z_]+))");
    QStringList order;
    QRegularExpressionMatch m;
    while ((m = name.match(sql)).hasMatch()) {
        if (!order.contains(m.captured(1)))
            order << m.captured(1);
        sql.replace(m.capturedStart(), m.capturedLength(),
                    QString("$%1").arg(order.indexOf(m.captured(1)) + 1));
    }
    for (const QString& key : order)
        out.params.push_back(values.value(key).toString().toStdString());
    out.sql = sql.toStdString();
    return out;
}

volatile size_t g_bytes = 0;

int readAll(PGconn* c, const Positional& s) {
    int rows = 0;
    bench::pgStream(c, s.sql, s.params, [&](PGresult* r) {
        for (int i = 0; i < PQntuples(r); ++i, ++rows)
            for (int f = 0; f < PQnfields(r); ++f)
                g_bytes = g_bytes + std::string(PQgetvalue(r, i, f)).size();
        return true;
    });
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Args a = bench::args(argc, argv);
    core::dmZelto().configure(a.host, a.database, a.port);
    QSqlDatabase db = core::dmZelto().pgConn();
    const QSqlRecord h = core::sql::firstRow(db,
                                             "SELECT data_doc, partener, moneda, eu_punct_lucru FROM doc "
                                             "WHERE tip_doc = 'FactCI' AND nr_doc = :nr",
                                             {{"nr", kNumber}});
    const efactura::InvoiceKey key{h.value("data_doc").toDate(), kNumber};

    std::vector<double> ours;
    qsizetype bytes = 0;
    for (int i = 0; i <= a.runs; ++i) {
        efactura::Outcome o;
        const double ms = bench::msOf([&] { o = efactura::produce(db, key); });
        if (!o.ok()) {
            std::fprintf(stderr, "refused: %s\n", qPrintable(o.message()));
            return 1;
        }
        bytes = o.xml.size();
        if (i > 0) // the first run warms the connection and the server's caches
            ours.push_back(ms);
    }

    const QVariantMap values{{"data_doc", key.dataDoc.toString(Qt::ISODate)}, {"nr_doc", kNumber}};
    using namespace efactura::invoice_sql;
    const std::vector<Positional> statements{positional(kInvoice, values), positional(kLines, values)};
    PGconn* conn = bench::pgConnect(a.host, a.port, a.database);
    std::vector<double> bare;
    int rows = 0;
    for (int i = 0; i <= a.runs; ++i) {
        const double ms = bench::msOf([&] {
            rows = 0;
            for (const Positional& s : statements)
                rows += readAll(conn, s);
        });
        if (i > 0)
            bare.push_back(ms);
    }
    PQfinish(conn);

    const double mine = bench::median(ours), base = bench::median(bare);
    std::printf("invoice %s: %d rows read, e-invoice of %lld bytes\n", kNumber, rows,
                static_cast<long long>(bytes));
    bench::line("e-invoice of 300 lines (read, check, UBL)", mine, base, "ms", 0);
    std::printf("goal: the e-invoice in <= 20.0 ms: %s\n", mine <= 20.0 ? "ok" : "MISSED");
    return mine <= 20.0 ? 0 : 1;
}
