/*
 * Turns report values into display text. Dates go through Qt date patterns, booleans become Da or
 * Nu, and numbers follow a pattern language of up to three semicolon-separated sections.
 * formatNumber picks a section by the value's sign, and parseSection reduces it to a NumberPattern
 * of prefix, digit counts, grouping and suffix. applyPattern then rounds half away from zero and
 * builds the text with the settings' separators. Without a pattern, numbers print with 15
 * significant digits.
 */
#include "DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace report {

namespace {

// Semicolons inside single or double quotes stay in their section, and the quotes are kept for
// takeLiteral to strip. An empty pattern yields one empty section.
QStringList splitSections(const QString& pattern) {
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            quote = c == quote ? QChar() : quote;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

struct NumberPattern {
    QString prefix, suffix;
    int intZeros = 0, decZeros = 0, decHashes = 0;
    bool grouping = false;
};

bool isPlaceholder(QChar c) {
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// Called with i on the character. For a quote, it copies up to the matching quote and leaves i
// there, so the caller's increment steps past it. An unclosed quote takes the rest of the section.
void takeLiteral(QString& into, const QString& section, qsizetype& i) {
    const QChar c = section[i];
    if (c != u'\'' && c != u'"') {
        into += c;
        return;
    }
    while (++i < section.size() && section[i] != c)
        into += section[i];
}

// A comma after the point is ignored, and a # before it counts nothing, since the integer part is
// always printed in full.
void takePlaceholder(NumberPattern& p, QChar c, bool& afterPoint) {
    if (c == u'.')
        afterPoint = true;
    else if (c == u',')
        p.grouping = p.grouping || !afterPoint;
    else if (afterPoint)
        (c == u'0' ? p.decZeros : p.decHashes)++;
    else if (c == u'0')
        p.intZeros++;
}

// Literals before the first placeholder form the prefix, and every later one, even between digits,
// joins the suffix. "#,##0.00 lei" gives grouping, one integer zero, two decimal zeros and the
// suffix " lei".
NumberPattern parseSection(const QString& section) {
    NumberPattern p;
    bool seenDigits = false, afterPoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (isPlaceholder(section[i])) {
            seenDigits = true;
            takePlaceholder(p, section[i], afterPoint);
        } else {
            takeLiteral(seenDigits ? p.suffix : p.prefix, section, i);
        }
    }
    return p;
}

// A separator goes before each group of three digits counted from the right: 1234567 becomes
// 1,234,567 with a comma.
QString group(const QString& digits, QChar separator) {
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// With 0.0# and 2.5, two decimals give 2.50, and the zero beyond the one required is dropped,
// giving 2.5. A zero integer part is blanked and only refilled by required zeros, so #.## shows
// 0.5 as the separator followed by 5.
QString applyPattern(double absValue, const NumberPattern& p, const FormatSettings& s) {
    const int maxDec = p.decZeros + p.decHashes;
    const QString fixed = QString::number(roundHalfAway(absValue, maxDec), 'f', maxDec);
    QString intPart = fixed.section(u'.', 0, 0);
    QString frac = fixed.section(u'.', 1, 1);
    while (frac.size() > p.decZeros && frac.endsWith(u'0'))
        frac.chop(1);
    if (intPart == u"0")
        intPart.clear();
    while (intPart.size() < p.intZeros)
        intPart.prepend(u'0');
    if (p.grouping)
        intPart = group(intPart, s.thousandSeparator);
    return p.prefix + intPart + (frac.isEmpty() ? QString() : s.decimalSeparator + frac) + p.suffix;
}

QString plainNumber(double value, const FormatSettings& s) {
    // 0.1 + 0.2 prints as 0.3 here, since 15 significant digits hide the binary remainder.
    QString text = QString::number(value, 'g', 15);
    return text.replace(u'.', s.decimalSeparator);
}

QDateTime asDateTime(const QVariant& value) {
    const int type = value.typeId();
    if (type == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (type == QMetaType::QDateTime)
        return value.toDateTime();
    if (type == QMetaType::QString) {
        QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODate);
        if (!dt.isValid())
            dt = QDate::fromString(value.toString(), Qt::ISODate).startOfDay();
        return dt;
    }
    return {};
}

bool isNumberPattern(const QString& pattern) {
    return pattern.contains(u'0') || pattern.contains(u'#');
}

} // namespace

double roundHalfAway(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The nudge keeps values such as 2.675 (stored as 2.67499...) rounding as written.
    const double scaled = value * scale;
    return std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / scale;
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString formatNumber(double value, const QString& pattern, const FormatSettings& settings) {
    if (pattern.isEmpty())
        return plainNumber(value, settings);
    const QStringList sections = splitSections(pattern);
    // The zero section is used only when all three sections exist. The negative section gets the
    // absolute value and no minus of its own.
    if (value == 0 && sections.size() > 2)
        return applyPattern(0, parseSection(sections[2]), settings);
    if (value < 0 && sections.size() > 1)
        return applyPattern(-value, parseSection(sections[1]), settings);
    const NumberPattern p = parseSection(sections[0]);
    // Only a value still non-zero after rounding gets a minus: -0.004 with 0.00 prints 0.00, not
    // -0.00.
    const bool negative = value < 0 && roundHalfAway(-value, p.decZeros + p.decHashes) != 0;
    return (negative ? QStringLiteral("-") : QString()) + applyPattern(std::fabs(value), p, settings);
}

QString formatValue(const QVariant& value, const QString& pattern, const FormatSettings& settings) {
    if (value.isNull())
        return {};
    // Strings that parse as ISO dates or date-times are shown as dates, before any number check.
    const QDateTime dt = asDateTime(value);
    if (dt.isValid()) {
        // A number pattern on a date falls back to the settings' date format. A date-time with no
        // pattern also gets hours and minutes.
        const QString fmt = pattern.isEmpty() || isNumberPattern(pattern) ? settings.dateFormat : pattern;
        return value.typeId() == QMetaType::QDateTime && pattern.isEmpty() ? dt.toString(fmt + " HH:mm")
                                                                           : dt.toString(fmt);
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Da") : QStringLiteral("Nu");
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Exact decimals may arrive as text; a number pattern still formats them.
    if (isNumber(value) || (ok && isNumberPattern(pattern)))
        return formatNumber(number, pattern, settings);
    return value.toString();
}

} // namespace report
