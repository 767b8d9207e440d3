#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// Display formats of grid columns and summaries.
//
// Numbers use the classic mask: "0" a mandatory digit, "#" an optional one, a "," anywhere
// before the point asks for thousands separators, up to three ";"-separated sections for
// positive, negative and zero values ("##,###.##", ",0.00;-,0.00", "0.000"). Characters other
// than the mask's are kept as literal prefix/suffix. A negative section prints the absolute
// value, so "-,0.00" shows -1234.5 as "-1,234.50". Decimal values are rounded exactly.
// Dates and times take a Qt pattern ("dd.MM.yyyy", "dd.MM.yyyy HH:mm").
// Without a format: dates as dd.MM.yyyy, timestamps as dd.MM.yyyy HH:mm:ss, decimals as read.
// Separators come from QLocale() (the default locale).
QString formatValue(const QVariant& value, const QString& format);
// A date and time given as their parts, as formatValue would show the QDateTime made of them.
QString formatDateTime(const QDate& date, const QTime& time, const QString& format);

} // namespace platform
