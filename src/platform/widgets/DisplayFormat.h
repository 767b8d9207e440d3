#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// Display formats of grid columns, summaries, bound fields and text exports.
//
// Numbers use the classic mask: "0" a mandatory digit, "#" an optional one, a "," anywhere
// before the point asks for thousands separators, up to three ";"-separated sections for
// positive, negative and zero values ("##,###.##", ",0.00;-,0.00", "0.000"). Characters other
// than the mask's are kept as literal prefix/suffix. A negative section prints the absolute
// value, so "-,0.00" shows -1234.5 as "-1.234,50". Decimal values are rounded exactly.
// Dates and times take a Qt pattern ("dd.MM.yyyy", "dd.MM.yyyy HH:mm").
// Without a format: dates as dd.MM.yyyy, timestamps as dd.MM.yyyy HH:mm:ss, decimals with the
// digits as read, grouped in thousands when they have decimals (a whole numeric is a count or a
// code), doubles in their shortest form without groups, integers as they are.
// The separators are those of the number style below, never the workstation's locale.
QString formatValue(const QVariant& value, const QString& format);
// A date and time given as their parts, as formatValue would show the QDateTime made of them.
QString formatDateTime(const QDate& date, const QTime& time, const QString& format);

// How numbers are written for people to read: Romanian 1.209,25 or English 1,209.25. One choice
// for the whole run, made from the issuer's language; grids, footers, group sums, bound fields,
// editors and text exports all follow it. (Typed numbers are read in either way.)
enum class NumberStyle { Romanian, English };
void setNumberStyle(NumberStyle style);
NumberStyle numberStyle();
// English for an issuer who works in English ("EN"), Romanian for any other language or none:
// the shop is Romanian.
NumberStyle numberStyleForLanguage(const QString& language);
QChar decimalSeparator();
QChar groupSeparator();
// A number in plain notation ("-1234.5", as Decimal and QString::number write it) with the
// style's decimal separator, its whole part grouped in thousands when asked.
QString localizedNumber(QString plain, bool grouped = false);

} // namespace platform
