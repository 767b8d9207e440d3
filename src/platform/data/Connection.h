#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QSqlDriver;
class QSqlError;
struct pg_conn;

namespace platform {

// A connection added by its first user instead of when it is configured, so that the driver of a
// connection a session never uses is never loaded; `add` adds and sets it up.
void addWhenFirstUsed(const QString& connectionName, std::function<void()> add);
// The named connection as QSqlDatabase::database(name, false) gives it, added first when that
// was left to its first user.
QSqlDatabase namedConnection(const QString& connectionName);

// The libpq connection behind a QPSQL connection; null for other drivers or while closed.
pg_conn* pgHandle(const QSqlDatabase& db);
pg_conn* pgHandle(const QSqlDriver* driver);

// After a statement on the connection failed: when the connection itself is gone (the server
// restarted, the backend was ended, the network dropped), the datasets still reading from it are
// told so and the connection is opened again with the same settings. True when it was lost and
// is open again; false when it is still usable (the failure was the statement's) or could not be
// opened again. Reads may then be retried once; writes are not, since they may have reached the
// server before it went away.
bool reopenIfLost(const QString& connectionName);

// Before a write: a native connection found dead (the server said goodbye since its last
// statement: a restart, an ended backend) is opened again first, since a statement sent over it
// certainly never reaches the server. Other drivers cannot tell without a round trip.
void reopenIfKnownDead(const QString& connectionName);

// The server's words of a failed write, preceded by what the user should know when the
// connection was lost meanwhile (and has been opened again).
QString failedWriteMessage(const QSqlError& error, bool connectionReopened);

} // namespace platform
