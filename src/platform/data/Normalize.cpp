/*
 * Converts what a Qt SQL driver or libpq delivers into values of the C++ type each FieldKind
 * names, and builds Field descriptions from driver, libpq or catalogue type information.
 * normalizeValue dispatches on the field's kind to small converters; each accepts either an
 * already typed value or its text. Kinds come from PostgreSQL type OIDs or ODBC type codes; the
 * catalogue path maps type names to OIDs first and then reuses the OID switch.
 */
#include "platform/data/Normalize.h"

#include "platform/data/Decimal.h"

#include <QDateTime>
#include <QSqlField>

namespace platform {

namespace {

bool toBool(const QVariant& v) {
    // Text is trimmed and lowered first, so " TRUE " and "Yes" count as true. Any other text, "0"
    // and "f" included, is false.
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed().toLower();
        return s == "1" || s == "t" || s == "true" || s == "y" || s == "yes" || s == "-1";
    }
    return v.toLongLong() != 0;
}

QVariant toDecimal(const QVariant& v, const Field& f) {
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QVariant::fromValue(Decimal::fromDouble(v.toDouble(), f.scale >= 0 ? f.scale : 6));
    const Decimal d = Decimal::fromString(v.toString());
    // Text that does not parse as a Decimal becomes null rather than zero.
    return d.isValid() ? QVariant::fromValue(d) : QVariant();
}

QVariant toDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Only the first ten characters are parsed, so timestamp text of the form "yyyy-MM-dd
    // hh:mm:ss" still gives its date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QVariant toDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    // The server separates date and time with a space; replacing it with 'T' makes the text ISO so
    // Qt can parse it.
    return QDateTime::fromString(v.toString().replace(' ', 'T'), Qt::ISODate);
}

QVariant toTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QTime)
        return v;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    return QTime::fromString(v.toString(), Qt::ISODateWithMs);
}

FieldKind kindFromPgOid(int oid) {
    switch (oid) {
    case 16:
        return FieldKind::Bool;
    case 20:
        return FieldKind::BigInt;
    case 21:
    case 23:
    case 26:
        return FieldKind::Integer;
    case 700:
    case 701:
        return FieldKind::Float;
    case 1700:
        return FieldKind::Numeric;
    case 25:
        return FieldKind::LongText;
    case 1082:
        return FieldKind::Date;
    case 1114:
    case 1184:
        return FieldKind::Timestamp;
    case 1083:
    case 1266:
        return FieldKind::Time;
    case 1186:
        return FieldKind::Interval;
    case 17:
        return FieldKind::Bytes;
    default:
        // Any OID not listed, such as varchar's, is treated as Text.
        return FieldKind::Text;
    }
}

// ODBC SQL type codes as psqlODBC reports them.
FieldKind kindFromOdbcType(int type) {
    switch (type) {
    case -7:
        return FieldKind::Bool;
    case -6:
    case 5:
    case 4:
        return FieldKind::Integer;
    case -5:
        return FieldKind::BigInt;
    case 6:
    case 7:
    case 8:
        return FieldKind::Float;
    case 2:
    case 3:
        return FieldKind::Numeric;
    case -1:
    case -10:
        return FieldKind::LongText;
    case 9:
    case 91:
        return FieldKind::Date;
    case 11:
    case 93:
        return FieldKind::Timestamp;
    case 10:
    case 92:
        return FieldKind::Time;
    case -2:
    case -3:
    case -4:
        return FieldKind::Bytes;
    default:
        return FieldKind::Text;
    }
}

} // namespace

QVariant normalizeValue(const QVariant& v, const Field& f) {
    // Null or invalid input always yields a null QVariant, whatever the kind.
    if (v.isNull() || !v.isValid())
        return {};
    switch (f.kind) {
    case FieldKind::Bool:
        return toBool(v);
    case FieldKind::Integer:
        return v.toInt();
    case FieldKind::BigInt:
        return v.toLongLong();
    case FieldKind::Float:
        return v.toDouble();
    case FieldKind::Numeric:
        return toDecimal(v, f);
    case FieldKind::Date:
        return toDate(v);
    case FieldKind::Timestamp:
        return toDateTime(v);
    case FieldKind::Time:
        return toTime(v);
    case FieldKind::Bytes:
        return v.toByteArray();
    case FieldKind::Text:
    case FieldKind::LongText:
    case FieldKind::Interval:
        return v.toString();
    }
    return v;
}

Field fieldFromDriver(const QSqlField& column, const QString& driverName) {
    Field f;
    f.name = column.name();
    f.caption = f.name;
    // Any driver other than QODBC is read as giving PostgreSQL OIDs.
    f.kind = driverName == "QODBC" ? kindFromOdbcType(column.typeID()) : kindFromPgOid(column.typeID());
    if (f.kind == FieldKind::Numeric && column.length() > 0) {
        // For numerics, QSqlField's length is taken as the precision and its precision as the
        // scale.
        f.precision = column.length();
        f.scale = column.precision();
    }
    if (f.kind == FieldKind::Text && column.length() > 0)
        f.size = column.length();
    return f;
}

Field fieldFromPgColumn(const QString& name, int oid, int size, int modifier) {
    Field f;
    f.name = name;
    f.caption = name;
    f.kind = kindFromPgOid(oid);
    // Modifiers below 4 mean no declared precision, and precision and scale stay -1. Trace: a
    // modifier of 1179654 gives precision 1179654 >> 16 = 18 and scale (1179654 - 4) & 0xffff = 2.
    if (f.kind == FieldKind::Numeric && modifier >= 4) {
        f.precision = modifier >> 16;
        f.scale = (modifier - 4) & 0xffff;
    }
    if (f.kind == FieldKind::Text)
        f.size = size > 0 ? size : (modifier >= 4 ? modifier - 4 : -1);
    return f;
}

void applyCatalogueType(Field& f, const QString& type, int mod) {
    static const QHash<QString, int> oids{
        {"bool", 16},   {"int8", 20},     {"int2", 21},        {"int4", 23},
        {"oid", 26},    {"float4", 700},  {"float8", 701},     {"numeric", 1700},
        {"text", 25},   {"date", 1082},   {"timestamp", 1114}, {"timestamptz", 1184},
        {"time", 1083}, {"timetz", 1266}, {"interval", 1186},  {"bytea", 17}};
    // Names missing from the table look up 0 and fall to Text; varchar and bpchar rely on this.
    f.kind = kindFromPgOid(oids.value(type, 0));
    // Size is reset first, so only varchar and bpchar with a modifier keep a bound.
    f.size = -1;
    if ((type == "varchar" || type == "bpchar") && mod >= 4)
        f.size = mod - 4;
    if (f.kind == FieldKind::Numeric && mod >= 4) {
        f.precision = ((mod - 4) >> 16) & 0xffff;
        f.scale = (mod - 4) & 0xffff;
    }
}

} // namespace platform
