#pragma once

#include <QString>

namespace platform {

// The kind of a column, taken from its declared type in the catalogue (columns of the update
// table) or from the driver's column description (joined and computed columns). Values held
// by a Dataset always have the C++ type listed here, whatever the driver delivered.
enum class FieldKind {
    Text,      // QString; varchar(n)/char(n), size n
    LongText,  // QString; text, unbounded
    Integer,   // int; int2/int4
    BigInt,    // qint64; int8
    Float,     // double; float4/float8
    Numeric,   // platform::Decimal; numeric(precision, scale)
    Bool,      // bool
    Date,      // QDate
    Timestamp, // QDateTime
    Time,      // QTime
    Interval,  // QString as the server writes it
    Bytes,     // QByteArray
};

struct Field {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = -1;      // characters for Text, -1 when unbounded
    int precision = -1; // numeric(precision, scale); -1 when not declared
    int scale = -1;
    bool required = false; // NOT NULL without default: refused before sending when empty
    bool notNull = false;  // NOT NULL: refused before sending when written empty, default or not
    bool readOnly = true;  // not a writable column of the update table, or declared read-only
    // Shown but never typed into, in any editor (grid or bound widget); code still sets it
    // (new-row defaults, pickers) and it is written like any other column.
    bool userReadOnly = false;
    bool key = false; // one of the update table's key columns
    QString caption;  // header text; the column name unless set
    bool visible = true;
    // A password: masked on screen, left out of every export, print and copy; only its cell
    // editor sees the value.
    bool secret = false;
    QString displayFormat; // see platform::formatValue
    QString sqlType;       // declared type ("numeric(18,2)"), used to cast bound values on write
};

} // namespace platform
