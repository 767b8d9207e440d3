#include "platform/data/Connection.h"

#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace platform {

namespace {

// Whether an open connection's server side is still there. A native connection knows (QPSQL then
// even calls itself closed); another driver has to ask the server.
bool alive(const QSqlDatabase& db) {
    if (PGconn* conn = pgHandle(db))
        return PQstatus(conn) == CONNECTION_OK;
    QSqlQuery probe(db);
    return probe.exec(QStringLiteral("select 1"));
}

// A native connection that was opened, whatever its state; other drivers while open.
bool wasOpened(const QSqlDatabase& db) {
    return pgHandle(db) != nullptr || db.isOpen();
}

bool reopen(const QString& connectionName) {
    abandonPendingFetches(connectionName);
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    db.close();
    return db.open();
}

QHash<QString, std::function<void()>>& pendingConnections() {
    static QHash<QString, std::function<void()>> pending;
    return pending;
}

} // namespace

void addWhenFirstUsed(const QString& connectionName, std::function<void()> add) {
    pendingConnections().insert(connectionName, std::move(add));
}

QSqlDatabase namedConnection(const QString& connectionName) {
    if (const auto add = pendingConnections().take(connectionName);
        add && !QSqlDatabase::contains(connectionName))
        add();
    return QSqlDatabase::database(connectionName, false);
}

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
    if (!wasOpened(db) || alive(db))
        return false;
    return reopen(connectionName);
}

void reopenIfKnownDead(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    PGconn* conn = pgHandle(db);
    if (!conn)
        return;
    // Reads what the server sent meanwhile without waiting: a backend that was ended, or a
    // server that restarted, has said goodbye, and libpq then knows the connection is dead.
    PQconsumeInput(conn);
    if (PQstatus(conn) != CONNECTION_OK)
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
