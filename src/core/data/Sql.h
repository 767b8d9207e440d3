#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

namespace core::sql {

// One statement with named parameters, always bound; throws DbError on failure. When the
// connection was lost (server restart), it is opened again; rows() and firstRow() are reads and
// run once more over it, exec() is for statements with effects and is never sent twice.
QList<QSqlRecord> rows(const QSqlDatabase& db, const QString& statement, const QVariantMap& params = {});
// The first row, or an empty record when there is none.
QSqlRecord firstRow(const QSqlDatabase& db, const QString& statement, const QVariantMap& params = {});
// A statement with effects (a write, a routine that writes); its result is not read. Returns
// the number of rows it changed (-1 when the driver cannot tell).
int exec(const QSqlDatabase& db, const QString& statement, const QVariantMap& params = {});
// The same for a routine that writes and answers: the first row of its answer.
QSqlRecord execFirstRow(const QSqlDatabase& db, const QString& statement, const QVariantMap& params = {});
// A statement without parameters sent as written (the server prepares no CREATE or DROP).
void execDirect(const QSqlDatabase& db, const QString& statement);

// A column read from a record regardless of the driver's representation.
bool boolValue(const QSqlRecord& r, const QString& column);
QString textValue(const QSqlRecord& r, const QString& column);

} // namespace core::sql
