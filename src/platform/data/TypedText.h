#pragma once

#include "platform/data/Field.h"

#include <QString>
#include <QVariant>

namespace platform {

// What a user typed into a grid cell, a bound edit or a filter cell, read as the column's kind.
// One reader for every editor, so that "1,5" is one and a half wherever it is typed.
//
// Numbers: "," or "." is the decimal separator; when both appear, the last one is, and the
// other groups thousands ("1.234,56", "1,234.56"); one of them repeated only groups ("1.234.567");
// blanks may group digits ("1 234,5"). Groups after the first have three digits. Integers refuse
// a decimal separator; a numeric column refuses more decimals than it keeps and more digits than
// it holds. Dates: d.M.yyyy or d.M.yy ("." "/" or "-" between), or yyyy-MM-dd; timestamps add
// H:mm or H:mm:ss. Empty text is null. Text columns take the text as it is.
struct TypedValue {
    QVariant value; // normalised to the column's kind (see FieldKind); null for empty text
    QString error;  // a Romanian message naming the column, empty when the text was read
    bool ok() const { return error.isEmpty(); }
};

TypedValue parseTyped(const QString& text, const Field& field);

// Whether the column's values are typed as text (no reading needed).
bool isTextKind(FieldKind kind);

// The text an editor starts from: parseTyped reads it back to the same value, so a value only
// passing through an editor is never rounded ("0,125" stays 0.125, dates as dd.MM.yyyy).
// Numbers carry the decimal separator of the number style (DisplayFormat.h), without groups.
QString editText(const QVariant& value, const Field& field);

// The typed text of a filter cell as the values' own text has it: a number typed the Romanian
// way becomes "1234.5"; anything else (a partly typed date, text) stays as typed.
QString filterText(const QString& typed, const Field& field);

} // namespace platform
