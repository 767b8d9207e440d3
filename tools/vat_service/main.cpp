// Local stand-in of the tax authority's VAT-status service for the demo:
//   ruvazur_vat_service PORT
// Listens on 127.0.0.1:PORT; the program finds it through RUVAZUR_ANAF_WS_URL.
#include "VatServiceStandIn.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        qWarning("usage: ruvazur_vat_service PORT");
        return 2;
    }
    const vatservice::VatServiceStandIn service;
    StubHttpServer server;
    vatservice::serve(server, service);
    if (!server.listen(quint16(args.value(1).toUInt()))) {
        qWarning("port %s is taken", qPrintable(args.value(1)));
        return 1;
    }
    qInfo("VAT-status service on %s", qPrintable(server.baseUrl()));
    return app.exec();
}
