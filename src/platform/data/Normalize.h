#pragma once

#include "platform/data/Field.h"

#include <QVariant>

class QSqlField;

namespace platform {

// The single place where driver differences end: QODBC booleans as 1/0 or "1"/"0", QPSQL int8
// as unsigned, numerics as text or double, dates as text. The result has the C++ type that
// FieldKind names, or is a null QVariant.
QVariant normalizeValue(const QVariant& value, const Field& field);

// A value as text, a null of any type as the empty text (a null integer would read "0").
inline QString textOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// Column kind, size and precision from a driver's column description (for columns that are not
// in the update table). driverName is QSqlDriver's name, "QPSQL" or "QODBC".
Field fieldFromDriver(const QSqlField& column, const QString& driverName);

// The same from libpq's description of a result column (type OID, PQfsize, PQfmod).
Field fieldFromPgColumn(const QString& name, int oid, int size, int modifier);

// Column kind and size from the catalogue's type name and type modifier (pg_type/pg_attribute).
void applyCatalogueType(Field& field, const QString& typeName, int typeModifier);

} // namespace platform
