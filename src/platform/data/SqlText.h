#pragma once

#include <QString>
#include <QStringList>

class QSqlError;

namespace platform {

// Turns ":name" placeholders into positional "?" markers and lists the names in order (a
// name used twice appears twice). Quoted text, quoted identifiers, dollar-quoted bodies,
// comments and "::" casts are left alone, so the statement's own colons never become
// parameters and no value is ever spliced into the text.
QString positionalSql(const QString& sql, QStringList* names);
// The same with PostgreSQL's numbered markers "$1", "$2"... (a name used twice gets two).
QString numberedSql(const QString& sql, QStringList* names);

// The server's own words of a failed statement, for the error box: the message with its
// DETAIL and HINT lines, without the "ERROR:" severity, the routine context (CONTEXT, QUERY,
// LOCATION), the native driver's error code "(23505)" and the ODBC driver's trailer
// (";\nError while executing the query ...").
// Other errors give their text unchanged.
QString serverMessage(const QSqlError& error);

// An identifier as PostgreSQL reads it literally, whatever it holds: "a""b".
QString quotedIdentifier(const QString& name);

} // namespace platform
