// Local stand-in of the suite's report web service for the demo:
//   ruvazur_report_service PORT DBHOST DBPORT DBNAME
// Listens on 127.0.0.1:PORT and answers SOAP posts on /JavaReportService/ZeltoWebReportService.
// The label project is read from RUVAZUR_REPORTS_DIR (environment) or the source tree.
#include "ReportServiceStandIn.h"
#include "StubHttpServer.h"

#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>

namespace {

QSqlDatabase openDatabase(const QStringList& args) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "reportservice");
    db.setHostName(args.value(2, "127.0.0.1"));
    db.setPort(args.value(3, "5432").toInt());
    db.setDatabaseName(args.value(4, "ruvazur_demo"));
    db.setUserName("zelto");
    db.setPassword("vaprik");
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return db;
}

QString reportsFolder() {
    const QString configured = qEnvironmentVariable("RUVAZUR_REPORTS_DIR");
    return configured.isEmpty() ? QStringLiteral(RUVAZUR_REPORTS_DIR) : configured;
}

} // namespace

int main(int argc, char** argv) {
    // Renders PDFs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        qWarning("usage: ruvazur_report_service PORT DBHOST DBPORT DBNAME");
        return 2;
    }
    QSqlDatabase db = openDatabase(args);
    if (!db.open()) {
        qWarning("database: %s", qPrintable(db.lastError().text()));
        return 1;
    }
    const reportservice::ReportServiceStandIn service(db, reportsFolder());
    StubHttpServer server;
    server.handle("/JavaReportService/ZeltoWebReportService", [&service](const StubHttpServer::Request& r) {
        const reportservice::SoapAnswer a = service.answer(r.body);
        return StubHttpServer::Response{a.status, "text/xml; charset=utf-8", a.body, 0};
    });
    if (!server.listen(quint16(args.value(1).toUInt()))) {
        qWarning("port %s is taken", qPrintable(args.value(1)));
        return 1;
    }
    qInfo("report service on %s", qPrintable(server.baseUrl()));
    return app.exec();
}
