#include "platform/data/Connection.h"

#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace platform {

namespace {

bool isOpenAndAlive(const QSqlDatabase& db) {
    if (!db.isOpen())
        return false;
    if (db.driverName() == QLatin1String("QPSQL")) {
        PGconn* conn = pgHandle(db);
        return conn && PQstatus(conn) == CONNECTION_OK;
    }
    // Other drivers cannot tell without asking the server.
    QSqlQuery probe(db);
    return probe.exec(QStringLiteral("select 1"));
}

bool reopen(const QString& connectionName) {
    abandonPendingFetches(connectionName);
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    db.close();
    return db.open();
}

} // namespace

pg_conn* pgHandle(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QPSQL") ? pgHandle(db.driver()) : nullptr;
}

pg_conn* pgHandle(const QSqlDriver* driver) {
    if (!driver)
        return nullptr;
    const QVariant handle = driver->handle();
    // The driver registers the handle under the struct's own name, pg_conn*.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

bool reopenIfLost(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return false;
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen() || isOpenAndAlive(db))
        return false;
    return reopen(connectionName);
}

void reopenIfKnownDead(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    PGconn* conn = pgHandle(db);
    if (db.isOpen() && conn && PQstatus(conn) != CONNECTION_OK)
        reopen(connectionName);
}

QString failedWriteMessage(const QSqlError& error, bool connectionReopened) {
    const QString server = serverMessage(error);
    if (!connectionReopened)
        return server;
    return QCoreApplication::translate(
               "platform::Connection",
               "Legatura cu serverul de baze de date s-a intrerupt si a fost refacuta. Inregistrarea a "
               "ramas nesalvata: salvati-o din nou.") +
           "\n\n" + server;
}

} // namespace platform
