#include "Sql.h"

#include "DbError.h"
#include "platform/data/Dataset.h"

#include <QSqlQuery>

namespace core::sql {

namespace {
QSqlQuery run(const QSqlDatabase& db, const QString& statement, const QVariantMap& params) {
    // A dataset still fetching lazily on this connection reads its rows first.
    platform::finishPendingFetches(db.connectionName());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(statement))
        throw DbError::from(q.lastError());
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bindValue(':' + it.key(), it.value());
    if (!q.exec())
        throw DbError::from(q.lastError());
    return q;
}
} // namespace

QList<QSqlRecord> rows(const QSqlDatabase& db, const QString& statement, const QVariantMap& params) {
    QSqlQuery q = run(db, statement, params);
    QList<QSqlRecord> out;
    while (q.next())
        out.append(q.record());
    return out;
}

QSqlRecord firstRow(const QSqlDatabase& db, const QString& statement, const QVariantMap& params) {
    QSqlQuery q = run(db, statement, params);
    return q.next() ? q.record() : QSqlRecord();
}

void exec(const QSqlDatabase& db, const QString& statement, const QVariantMap& params) {
    run(db, statement, params);
}

void execDirect(const QSqlDatabase& db, const QString& statement) {
    platform::finishPendingFetches(db.connectionName());
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw DbError::from(q.lastError());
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
