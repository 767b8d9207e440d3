// Local stand-in of the tax authority's e-invoice system for the demo:
//   ruvazur_efactura_service PORT
// Listens on 127.0.0.1:PORT; the program finds it through RUVAZUR_EFACTURA_URL. Environment:
// RUVAZUR_EFACTURA_PROCESARE_MS (how long an upload is processed, default 3000) and
// RUVAZUR_EFACTURA_SIMULARE (lent, html500, tip-gresit, urias, zip-deteriorat, zip-cale-afara).
#include "EFacturaServiceStandIn.h"

#include <QCoreApplication>
#include <QDateTime>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        qWarning("usage: ruvazur_efactura_service PORT");
        return 2;
    }
    efacturaservice::EFacturaServiceStandIn service;
    if (qEnvironmentVariableIsSet("RUVAZUR_EFACTURA_PROCESARE_MS"))
        service.setProcessingMs(qEnvironmentVariableIntValue("RUVAZUR_EFACTURA_PROCESARE_MS"));
    service.setFault(efacturaservice::EFacturaServiceStandIn::faultNamed(
        qEnvironmentVariable("RUVAZUR_EFACTURA_SIMULARE")));
    // Numbers that grow from one start of the demo to the next: the shop's database keeps them.
    const qint64 since =
        QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).secsTo(QDateTime::currentDateTimeUtc());
    service.numberFrom(5000000000 + 100 * since, 7000000000 + 100 * since);
    StubHttpServer server;
    efacturaservice::serve(server, service);
    if (!server.listen(quint16(args.value(1).toUInt()))) {
        qWarning("port %s is taken", qPrintable(args.value(1)));
        return 1;
    }
    qInfo("e-invoice service on %s", qPrintable(server.baseUrl()));
    return app.exec();
}
