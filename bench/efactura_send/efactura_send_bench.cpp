// Sending 200 e-invoices to the e-invoice stand-in, which runs in its own process so that its time
// is not counted: the program's own processor time for the whole round (client, answers, storing)
// and the longest the event loop went without running a 10 ms timer. Goals: at most 2 s of the
// program's time, no stall over 50 ms.
//   bench_efactura_send HOST PORT DATABASE [RUNS]
// bench/efactura_send/run.sh prepares the database (invoices BS1..BS200).

#include "BenchSupport.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "efactura/EInvoice.h"
#include "efactura/transport/Exchange.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace efactura::transport;

// Adds this process's user and system processor time so far, in milliseconds; taking it before and
// after a round leaves out the separate service process. For example, 1 s 200000 us user and 0 s
// 300000 us system give 1000 + 500 = 1500 ms.
double processorMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Listening on port 0 lets the system pick a free local port, which is read back. The probe closes
// when it goes out of scope, so the service can bind that port.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Every BS client invoice is generated and stored for issuer ZELTO. A failure is only printed, and
// its key is still returned, so the send round includes it.
QList<efactura::InvoiceKey> generateAll(const QSqlDatabase& db) {
    QList<efactura::InvoiceKey> keys;
    for (const QSqlRecord& r : core::sql::rows(
             db, "SELECT data_doc, nr_doc FROM doc WHERE tip_doc = 'FactCI' AND nr_doc LIKE 'BS%'"))
        keys << efactura::InvoiceKey{r.value("data_doc").toDate(), r.value("nr_doc").toString()};
    for (const efactura::InvoiceKey& k : keys)
        if (!efactura::generateAndStore(db, k, "ZELTO").ok())
            std::fprintf(stderr, "not generated: %s\n", qPrintable(k.nrDoc));
    return keys;
}

// Logs in at the stand-in as the browser and the program would: its login page hands out a code,
// which the token endpoint exchanges.
bool authorise(const QString& base, const TokenStore& tokens) {
    QNetworkAccessManager network;
    // Blocks in a local event loop until the reply finishes, then returns its body. deleteLater
    // frees the reply only once control returns to an event loop, so readAll still reads a live
    // object.
    auto fetch = [&network](QNetworkReply* reply) {
        QEventLoop wait;
        QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
        wait.exec();
        reply->deleteLater();
        return reply->readAll();
    };
    const QByteArray page = fetch(network.get(QNetworkRequest(QUrl(
        base + "/anaf-oauth2/v1/authorize?response_type=code&redirect_uri=http://127.0.0.1:1/&state=s"))));
    // If the page holds no "code=" followed by hex digits, captured(1) is empty and the token
    // request goes out with an empty code.
    const QRegularExpressionMatch code =
        QRegularExpression("code=([0-9a-f]+)").match(QString::fromUtf8(page));
    QNetworkRequest request(QUrl(base + "/anaf-oauth2/v1/token"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    const QJsonObject answer =
        QJsonDocument::fromJson(
            fetch(network.post(request, "grant_type=authorization_code&code=" + code.captured(1).toUtf8())))
            .object();
    // The expiry is the current UTC time plus expires_in seconds. What tokens.save returns is what
    // authorise reports.
    return tokens.save({answer.value("access_token").toString(), answer.value("refresh_token").toString(),
                        QDateTime::currentDateTimeUtc().addSecs(answer.value("expires_in").toInteger())});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Args a = bench::args(argc, argv);
    core::dmZelto().configure(a.host, a.database, a.port);
    QSqlDatabase db = core::dmZelto().pgConn();

    const quint16 port = freePort();
    QProcess service;
    service.start(RUVAZUR_EFACTURA_SERVICE, {QString::number(port)});
    // waitForStarted only waits for the process to launch; the 300 ms sleep gives the service time
    // to start listening before the first request.
    service.waitForStarted();
    QThread::msleep(300);
    const QString base = QString("http://127.0.0.1:%1").arg(port);
    // Both the e-invoice and login addresses point at the local service; Endpoint::fromEnvironment
    // below reads them.
    qputenv("RUVAZUR_EFACTURA_URL", base.toUtf8());
    qputenv("RUVAZUR_EFACTURA_OAUTH_URL", base.toUtf8());
    qputenv("RUVAZUR_EFACTURA_MEDIU", "test");
    QTemporaryDir folder;
    const TokenStore tokens = TokenStore::atPath(folder.filePath("efactura.token"));

    std::vector<double> own, stalls, walls;
    // Each run first clears the stored attempts and the BS e-invoices, so every run generates,
    // authorises and sends the same invoices afresh.
    for (int run = 0; run < a.runs; ++run) {
        core::sql::exec(db, "DELETE FROM ruvazur.efactura_incercare");
        core::sql::exec(db, "DELETE FROM ruvazur.efactura WHERE nr_doc LIKE 'BS%'");
        const QList<efactura::InvoiceKey> keys = generateAll(db);
        if (!authorise(base, tokens))
            return 2;
        Client client(Endpoint::fromEnvironment(), tokens);
        Exchange exchange(db, "ZELTO", &client);
        int failed = 0;
        QObject::connect(&exchange, &Exchange::invoiceDone,
                         [&](const efactura::InvoiceKey&, const QString& state, const QString& message) {
                             // Any state other than "in prelucrare" counts as a failure. Once the
                             // run's figures are recorded, a failure makes the program exit with
                             // 1.
                             if (state != "in prelucrare") {
                                 ++failed;
                                 std::fprintf(stderr, "%s\n", qPrintable(message));
                             }
                         });
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer tick;
        // Each timeout records how late it came beyond the timer's 10 ms since the previous one.
        // For example, a gap of 37 ms records a stall of 27 ms.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6 - 10.0);
            sinceTick.restart();
        });
        QEventLoop loop;
        QObject::connect(&exchange, &Exchange::finished, &loop, &QEventLoop::quit);
        // The clocks start only here, so generating and authorising are left out of the measured
        // round.
        const double cpuBefore = processorMs();
        QElapsedTimer wall;
        wall.start();
        sinceTick.start();
        tick.start(10);
        exchange.send(keys);
        // When send has already finished, the loop is skipped, so exec does not wait for a
        // finished signal that was already emitted.
        if (exchange.running())
            loop.exec();
        tick.stop();
        own.push_back(processorMs() - cpuBefore);
        walls.push_back(double(wall.elapsed()));
        stalls.push_back(longest);
        if (failed) {
            std::fprintf(stderr, "%d invoices not taken\n", failed);
            return 1;
        }
    }
    service.kill();
    service.waitForFinished();

    // Processor time is the median over the runs; the stall is the worst over all runs.
    const double mine = bench::median(own), stall = *std::max_element(stalls.begin(), stalls.end());
    std::printf("200 invoices sent: the program's processor time %8.1f ms (goal <= 2000.0)\n", mine);
    std::printf("200 invoices sent: wall time, stand-in included %8.1f ms\n", bench::median(walls));
    std::printf("longest event-loop stall                        %8.1f ms (goal <= 50.0)\n", stall);
    const bool ok = mine <= 2000 && stall <= 50;
    std::printf("goal: <= 2000 ms of the program's time and no stall over 50 ms: %s\n", ok ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
