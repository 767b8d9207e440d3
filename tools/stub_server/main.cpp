// Stand-in for the outside web services in the demo: serves a folder over HTTP on 127.0.0.1.
//   ruvazur_stub_server PORT FOLDER
#include "StubHttpServer.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    StubHttpServer server;
    server.serveFolder(args.value(2, "."));
    if (!server.listen(quint16(args.value(1, "0").toUInt())))
        return 1;
    qInfo("listening on %s", qPrintable(server.baseUrl()));
    return app.exec();
}
