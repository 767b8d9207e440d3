#pragma once

#include <QMap>
#include <QString>

namespace core {

// The suite's ODBC connection text, assembled exactly as the other clients of the suite do.
QString adoConnectionString(const QString& database, const QString& server, const QString& port);

// The driver settings inside "Extended Properties", in order of appearance.
QList<QPair<QString, QString>> extendedProperties(const QString& adoConnectionString);

// The same settings as a unixODBC connection string for QODBC. Line feeds are not converted:
// on this platform the line end already is a line feed.
QString odbcConnectionString(const QString& adoConnectionString);

} // namespace core
