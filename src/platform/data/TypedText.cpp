/*
 * Reads text typed into editors and filters as a column's kind, and produces edit and filter texts
 * that this reader accepts back. parseTyped dispatches on FieldKind. Numbers go through
 * readNumber, which handles the sign, the choice of separator and the digit groups, and then
 * readNumberFor, which applies range, scale and precision limits. Dates and times go through
 * readMoment and its regex readers, and booleans are matched by word. A failure gives a TypedValue
 * with no value and a translated message naming the column's caption. filterText reuses readNumber
 * to turn a typed number into its dot-decimal text.
 */
#include "platform/data/TypedText.h"

#include "platform/data/Decimal.h"
#include "platform/data/Normalize.h"
#include "platform/widgets/DisplayFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::TypedText", text);
}

bool isDigit(QChar c) {
    return c >= '0' && c <= '9';
}

// Blanks that people (and copied figures) put between digit groups.
bool isBlank(QChar c) {
    // Besides the ordinary space, three Unicode space characters commonly found in copied figures.
    return c == ' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

// The integer part has no leading zeros, while the fraction keeps trailing zeros until the
// column's scale decides what to do with them.
struct NumberParts {
    bool negative = false;
    QString integer;  // digits, no leading zeros (empty for zero)
    QString fraction; // digits as typed
    bool decimal = false;
};

// The digit groups of the whole part: the first of one to three digits, the others of three.
bool readGroups(const QString& whole, QChar group, QString* digits) {
    // With group '.', "1.234.567" gives groups "1", "234" and then "567", joined as "1234567".
    // "1.23.456" fails on the short group, and an empty group such as "1..234" fails too.
    QStringList groups;
    QString current;
    for (const QChar c : whole) {
        if (isDigit(c)) {
            current += c;
        } else if (c == group || isBlank(c)) {
            if (current.isEmpty())
                return false;
            groups << current;
            current.clear();
        } else {
            return false;
        }
    }
    // With no separator at all, the whole part is taken as it is, and may be empty (",5").
    if (!groups.isEmpty()) {
        if (current.isEmpty() || groups.first().size() > 3)
            return false;
        groups << current;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return false;
        current = groups.join(QString());
    }
    *digits = current;
    return true;
}

bool readNumber(const QString& typed, NumberParts* out) {
    QString s = typed.trimmed();
    // The Unicode minus sign counts as negative too; a '+' is only dropped.
    if (!s.isEmpty() && (s[0] == '-' || s[0] == '+' || s[0] == QChar(0x2212))) {
        out->negative = s[0] != '+';
        s.remove(0, 1);
    }
    // "1.234,56": the last comma follows the last dot, so ',' is the decimal and '.' groups. A
    // single separator is always the decimal, so "1.234" reads as 1.234, while "1.234.567" only
    // groups.
    const qsizetype commas = s.count(','), dots = s.count('.');
    QChar decimal, group;
    if (commas > 0 && dots > 0) {
        decimal = s.lastIndexOf(',') > s.lastIndexOf('.') ? QChar(',') : QChar('.');
        group = decimal == ',' ? QChar('.') : QChar(',');
        // e.g. "1.2,3,4" picks ',' as the decimal but holds three of them, so it is refused.
        if (s.count(decimal) > 1)
            return false;
    } else if (commas == 1 || dots == 1) {
        decimal = commas == 1 ? QChar(',') : QChar('.');
    } else if (commas > 1 || dots > 1) {
        group = commas > 1 ? QChar(',') : QChar('.');
    }
    QString whole = s;
    if (!decimal.isNull()) {
        const qsizetype at = s.lastIndexOf(decimal);
        whole = s.left(at);
        out->fraction = s.mid(at + 1);
        out->decimal = true;
        // The fraction holds digits only, so a group separator after the decimal is refused.
        for (const QChar c : std::as_const(out->fraction))
            if (!isDigit(c))
                return false;
    }
    if (!readGroups(whole, group, &out->integer))
        return false;
    // A bare sign or a lone separator holds no digits.
    if (out->integer.isEmpty() && out->fraction.isEmpty())
        return false;
    // "007" becomes "7", and zero becomes empty; canonical puts the "0" back.
    while (out->integer.startsWith('0'))
        out->integer.remove(0, 1);
    return true;
}

QString canonical(const NumberParts& n, const QString& fraction) {
    // Always a dot decimal: negative, "1234" and "56" give "-1234.56". The fraction is a parameter
    // so callers can pass a trimmed or an empty one.
    QString s = n.integer.isEmpty() ? QStringLiteral("0") : n.integer;
    if (!fraction.isEmpty())
        s += '.' + fraction;
    return n.negative ? '-' + s : s;
}

QString withoutTrailingZeros(QString digits) {
    while (digits.endsWith('0'))
        digits.chop(1);
    return digits;
}

TypedValue failed(const QString& message) {
    return {QVariant(), message};
}

TypedValue readNumberFor(const QString& text, const Field& f) {
    NumberParts n;
    if (!readNumber(text, &n))
        return failed(
            tr("\"%1\" nu este un numar. Campul %2 asteapta un numar, de exemplu 1234,56 sau 1.234,56.")
                .arg(text, f.caption));
    const QString tooBig = tr("Numarul \"%1\" este prea mare pentru campul %2.").arg(text, f.caption);
    if (f.kind == FieldKind::Integer || f.kind == FieldKind::BigInt) {
        if (n.decimal)
            return failed(
                tr("Campul %2 accepta doar numere intregi, fara zecimale (\"%1\").").arg(text, f.caption));
        bool ok = false;
        // Conversion fails beyond the 64-bit range, which is reported as too big; "-0" reads as 0.
        const qlonglong v = canonical(n, {}).toLongLong(&ok);
        if (!ok)
            return failed(tooBig);
        if (f.kind == FieldKind::BigInt)
            return {v, {}};
        // Integer columns are also limited to the 32-bit int range.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return failed(tooBig);
        return {int(v), {}};
    }
    if (f.kind == FieldKind::Float) {
        // A result that is not finite is refused as too big.
        const double v = canonical(n, n.fraction).toDouble();
        if (!std::isfinite(v))
            return failed(tooBig);
        return {v, {}};
    }
    // Numeric: exact digits; the column's scale and precision are limits, never rounding.
    QString fraction = n.fraction;
    // Trailing zeros don't count against the scale: with scale 2, "1,500" keeps fraction "5" and
    // "1,505" is refused; "1,50" stays "50" because it already fits.
    if (f.scale >= 0) {
        const QString significant = withoutTrailingZeros(fraction);
        if (significant.size() > f.scale)
            return failed(
                tr("Campul %2 accepta cel mult %3 zecimale (\"%1\").").arg(text, f.caption).arg(f.scale));
        if (fraction.size() > f.scale)
            fraction = significant;
    }
    // Digits before the point are limited to precision minus scale: precision 5, scale 2 allows
    // three, so "1234" is refused. A negative scale counts as 0.
    if (f.precision > 0 && n.integer.size() > f.precision - qMax(f.scale, 0))
        return failed(tooBig);
    return {QVariant::fromValue(Decimal::fromString(canonical(n, fraction))), {}};
}

// The date regexes pass only 2 or 4 digits here. A two-digit year below 50 falls in the 2000s, so
// "49" gives 2049 and "50" gives 1950.
int fullYear(const QString& digits) {
    const int y = digits.toInt();
    if (digits.size() == 4)
        return y;
    return y < 50 ? 2000 + y : 1900 + y;
}

std::optional<QDate> readDate(const QString& s) {
    static const QRegularExpression iso(R"(^(\d{4})-(\d{1,2})-(\d{1,2})$)");
    // Day comes first. The backreference requires the same separator twice, so "25.12/2026" does
    // not match.
    static const QRegularExpression dmy(R"(^(\d{1,2})([./-])(\d{1,2})\2(\d{2}|\d{4})$)");
    QDate d;
    if (const auto m = iso.match(s); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (const auto m = dmy.match(s); m.hasMatch())
        d = QDate(fullYear(m.captured(4)), m.captured(3).toInt(), m.captured(1).toInt());
    // No match leaves d invalid, and so does an impossible date such as 31.02.2026.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> readTime(const QString& s) {
    // Seconds and milliseconds are optional. An absent group reads as 0, and the milliseconds are
    // padded on the right, so ".5" is 500 ms.
    static const QRegularExpression hms(R"(^(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?$)");
    const auto m = hms.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                  m.captured(4).leftJustified(3, '0').toInt());
    // An out-of-range part such as 25:00 or 14:60 is refused.
    if (!t.isValid())
        return std::nullopt;
    return t;
}

TypedValue readMoment(const QString& text, const Field& f) {
    const QString s = text.trimmed();
    const QString dateHint = tr("\"%1\" nu este o data valida pentru campul %2. Tastati data ca zz.ll.aaaa, "
                                "de exemplu 25.12.2026.")
                                 .arg(text, f.caption);
    if (f.kind == FieldKind::Time) {
        if (const auto t = readTime(s))
            return {*t, {}};
        return failed(
            tr("\"%1\" nu este o ora valida pentru campul %2. Tastati ora ca hh:mm, de exemplu 14:30.")
                .arg(text, f.caption));
    }
    // The first space or 'T' splits the date from the time, so both "25.12.2026 14:30" and
    // "2026-12-25T14:30" are split.
    const qsizetype cut = s.indexOf(QRegularExpression("[ T]"));
    const auto date = readDate(cut < 0 ? s : s.left(cut));
    if (!date)
        return failed(dateHint);
    if (f.kind == FieldKind::Date) {
        // A date column refuses any time part.
        if (cut >= 0)
            return failed(dateHint);
        return {*date, {}};
    }
    // A timestamp typed without a time starts at midnight.
    if (cut < 0)
        return {date->startOfDay(), {}};
    const auto time = readTime(s.mid(cut + 1).trimmed());
    // An unreadable time part still reports the date message, which shows the expected format.
    if (!time)
        return failed(dateHint);
    return {QDateTime(*date, *time), {}};
}

} // namespace

bool isTextKind(FieldKind kind) {
    return kind == FieldKind::Text || kind == FieldKind::LongText || kind == FieldKind::Interval;
}

// Text kinds are checked before the blank test, so blank text in a text column stays text instead
// of becoming null.
TypedValue parseTyped(const QString& text, const Field& f) {
    if (isTextKind(f.kind))
        return {text, {}};
    // A default TypedValue has no value and no error: blank input is accepted as null.
    if (text.trimmed().isEmpty())
        return {};
    switch (f.kind) {
    case FieldKind::Integer:
    case FieldKind::BigInt:
    case FieldKind::Float:
    case FieldKind::Numeric:
        return readNumberFor(text, f);
    case FieldKind::Date:
    case FieldKind::Timestamp:
    case FieldKind::Time:
        return readMoment(text, f);
    case FieldKind::Bool: {
        // Trimmed and lower-cased, so "DA" and " 1 " are both read as true.
        const QString t = text.trimmed().toLower();
        if (t == "da" || t == "1" || t == "true")
            return {true, {}};
        if (t == "nu" || t == "0" || t == "false")
            return {false, {}};
        return failed(tr("\"%1\" nu este Da sau Nu (campul %2).").arg(text, f.caption));
    }
    default:
        // Other kinds are handed to normalizeValue and never report an error from here.
        return {normalizeValue(text, f), {}};
    }
}

QString editText(const QVariant& v, const Field& f) {
    // Null gives empty text, which parseTyped reads back as null.
    if (v.isNull() || !v.isValid())
        return {};
    switch (f.kind) {
    case FieldKind::Date:
        return v.toDate().toString("dd.MM.yyyy");
    case FieldKind::Timestamp: {
        const QDateTime t = v.toDateTime();
        // Milliseconds are shown only when non-zero; readTime accepts them, so they survive a trip
        // through an editor.
        return t.toString(t.time().msec() ? "dd.MM.yyyy HH:mm:ss.zzz" : "dd.MM.yyyy HH:mm:ss");
    }
    case FieldKind::Time: {
        const QTime t = v.toTime();
        return t.toString(t.msec() ? "HH:mm:ss.zzz" : "HH:mm:ss");
    }
    // Numbers with the decimal separator they are shown with, never grouped, so the reader
    // takes the text back unchanged whichever the style.
    case FieldKind::Float:
        // The shortest text that reads back to the same double, so 0.125 stays 0.125 rather than a
        // rounded or padded form.
        return localizedNumber(QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest));
    case FieldKind::Numeric:
        return localizedNumber(v.toString());
    default:
        return v.toString();
    }
}

// Non-number kinds and unreadable text come back as typed. "1.234,5" gives "1234.5", and a
// trailing decimal such as "12," keeps it as "12.".
QString filterText(const QString& typed, const Field& f) {
    const bool number = f.kind == FieldKind::Integer || f.kind == FieldKind::BigInt ||
                        f.kind == FieldKind::Float || f.kind == FieldKind::Numeric;
    NumberParts n;
    if (!number || !readNumber(typed, &n))
        return typed;
    return canonical(n, n.fraction) + (n.decimal && n.fraction.isEmpty() ? "." : "");
}

} // namespace platform
