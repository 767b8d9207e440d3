#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

namespace core::sql {

// One statement with named parameters, always bound; throws DbError on failure.
QList<QSqlRecord> rows(const QSqlDatabase& db, const QString& statement, const QVariantMap& params = {});
// The first row, or an empty record when there is none.
QSqlRecord firstRow(const QSqlDatabase& db, const QString& statement, const QVariantMap& params = {});
// A statement whose result is not read.
void exec(const QSqlDatabase& db, const QString& statement, const QVariantMap& params = {});
// A statement without parameters sent as written (the server prepares no CREATE or DROP).
void execDirect(const QSqlDatabase& db, const QString& statement);

// A column read from a record regardless of the driver's representation.
bool boolValue(const QSqlRecord& r, const QString& column);
QString textValue(const QSqlRecord& r, const QString& column);

} // namespace core::sql
