#include "Sql.h"

#include "DbError.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QSqlError>
#include <QSqlQuery>

namespace core::sql {

namespace {
// An unprepared statement is sent as it is (the server prepares no DDL).
bool runOnce(QSqlQuery& q, const QString& statement, const QVariantMap& params, bool prepared) {
    q.setForwardOnly(true);
    if (!prepared)
        return q.exec(statement);
    if (!q.prepare(statement))
        return false;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bindValue(':' + it.key(), it.value());
    return q.exec();
}

// A read is retried once over the connection opened again after it was lost; a statement with
// effects is not (it may have reached the server), but the user's next try goes through.
QSqlQuery run(const QSqlDatabase& db, const QString& statement, const QVariantMap& params, bool read,
              bool prepared = true) {
    // A dataset still fetching lazily on this connection reads its rows first.
    platform::finishPendingFetches(db.connectionName());
    platform::reopenIfKnownDead(db.connectionName());
    QSqlQuery q(db);
    if (runOnce(q, statement, params, prepared))
        return q;
    const QSqlError error = q.lastError();
    const bool reopened = platform::reopenIfLost(db.connectionName());
    if (!reopened)
        throw DbError::from(error);
    if (!read)
        throw DbError(platform::failedWriteMessage(error, true));
    QSqlQuery again(db);
    if (!runOnce(again, statement, params, prepared))
        throw DbError::from(again.lastError());
    return again;
}
} // namespace

QList<QSqlRecord> rows(const QSqlDatabase& db, const QString& statement, const QVariantMap& params) {
    QSqlQuery q = run(db, statement, params, true);
    QList<QSqlRecord> out;
    while (q.next())
        out.append(q.record());
    return out;
}

QSqlRecord firstRow(const QSqlDatabase& db, const QString& statement, const QVariantMap& params) {
    QSqlQuery q = run(db, statement, params, true);
    return q.next() ? q.record() : QSqlRecord();
}

int exec(const QSqlDatabase& db, const QString& statement, const QVariantMap& params) {
    return run(db, statement, params, false).numRowsAffected();
}

QSqlRecord execFirstRow(const QSqlDatabase& db, const QString& statement, const QVariantMap& params) {
    QSqlQuery q = run(db, statement, params, false);
    return q.next() ? q.record() : QSqlRecord();
}

void execDirect(const QSqlDatabase& db, const QString& statement) {
    run(db, statement, {}, false, false);
}

bool boolValue(const QSqlRecord& r, const QString& column) {
    const QVariant v = r.value(column);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == "1" || s == "t" || s == "true" || s == "-1";
    }
    return v.toBool();
}

QString textValue(const QSqlRecord& r, const QString& column) {
    const QVariant v = r.value(column);
    return v.isNull() ? QString() : v.toString();
}

} // namespace core::sql
