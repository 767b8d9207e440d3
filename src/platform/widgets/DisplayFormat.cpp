#include "platform/widgets/DisplayFormat.h"

#include "platform/data/Decimal.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace platform {

namespace {

NumberStyle g_numberStyle = NumberStyle::Romanian;

struct NumberMask {
    QString prefix, suffix;
    bool grouping = false;
    bool literal = false; // a section without digits ("zero") is printed as it is
    int minDecimals = 0, maxDecimals = 0;
};

// A section's placeholders are its first run of 0 # , . outside quotes; the text before and
// after it is printed as written, quoted text without its quotes ("'0'" prints 0).
NumberMask parseSection(const QString& section) {
    NumberMask m;
    QString body;
    bool bodyDone = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (body.isEmpty() ? m.prefix : m.suffix) += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (!bodyDone && QStringView(u"0#,.").contains(c)) {
            body += c;
        } else {
            bodyDone = !body.isEmpty();
            (body.isEmpty() ? m.prefix : m.suffix) += c;
        }
    }
    if (body.isEmpty()) {
        m.literal = true;
        return m;
    }
    const qsizetype dot = body.indexOf('.');
    m.grouping = body.left(dot < 0 ? body.size() : dot).contains(',');
    const QString dec = dot < 0 ? QString() : body.mid(dot + 1);
    m.maxDecimals = int(dec.count('0') + dec.count('#'));
    m.minDecimals = int(dec.count('0'));
    return m;
}

// Masks are parsed once: a grid formats the same few masks for every cell it paints or exports.
const NumberMask& parseMask(const QString& section) {
    thread_local QHash<QString, NumberMask> parsed;
    auto it = parsed.constFind(section);
    if (it == parsed.constEnd())
        it = parsed.insert(section, parseSection(section));
    return *it;
}

bool allZero(const QString& digits) {
    for (const QChar c : digits)
        if (c >= '1' && c <= '9')
            return false;
    return true;
}

// dd.MM.yyyy and dd.MM.yyyy HH:mm:ss, the formats of cells without one of their own, written
// by hand: a large export formats hundreds of thousands of them.
char* putTwo(char* p, int v) {
    *p++ = char('0' + v / 10);
    *p++ = char('0' + v % 10);
    return p;
}

QString defaultDate(const QDate& d) {
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (!d.isValid() || y < 1000 || y > 9999)
        return d.toString("dd.MM.yyyy");
    char buf[10];
    char* p = putTwo(buf, day);
    *p++ = '.';
    p = putTwo(p, m);
    *p++ = '.';
    p = putTwo(p, y / 100);
    putTwo(p, y % 100);
    return QString::fromLatin1(buf, 10);
}

QString defaultStamp(const QDate& date, const QTime& time) {
    QString out = defaultDate(date);
    char buf[9];
    buf[0] = ' ';
    char* p = putTwo(buf + 1, time.hour());
    *p++ = ':';
    p = putTwo(p, time.minute());
    *p++ = ':';
    putTwo(p, time.second());
    out += QLatin1StringView(buf, 9);
    return out;
}

// A double with 15 significant digits in the way of QLocale's 'g' (trailing zeros dropped, the
// exponent form below 1e-4 and from 1e15), with the style's decimal separator and no groups.
// Values typed by people have a short exact form, laid out here at a fraction of QLocale's cost;
// anything else goes to QLocale.
QString defaultDouble(double v) {
    if (std::fpclassify(v) != FP_NORMAL) // subnormals have fewer exact digits
        return localizedNumber(QLocale::c().toString(v, 'g', 15));
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    // "-d.ddde+XX": the shortest digits that read back as v, and the exponent.
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[20];
    int n = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits[n++] = *p;
    if (n > 15)
        return localizedNumber(QLocale::c().toString(v, 'g', 15));
    int exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
    QString out;
    out.reserve(24);
    if (negative)
        out += '-';
    const QChar point = decimalSeparator();
    if (exponent < -4 || exponent >= 15) {
        out += QLatin1Char(digits[0]);
        if (n > 1) {
            out += point;
            out += QLatin1StringView(digits + 1, n - 1);
        }
        out += exponent < 0 ? QLatin1StringView("e-") : QLatin1StringView("e+");
        const int e = std::abs(exponent);
        if (e < 10)
            out += '0';
        out += QString::number(e);
    } else if (exponent < 0) {
        out += '0';
        out += point;
        out += QString(-exponent - 1, '0');
        out += QLatin1StringView(digits, n);
    } else if (n <= exponent + 1) {
        out += QLatin1StringView(digits, n);
        out += QString(exponent + 1 - n, '0');
    } else {
        out += QLatin1StringView(digits, exponent + 1);
        out += point;
        out += QLatin1StringView(digits + exponent + 1, n - exponent - 1);
    }
    return out;
}

// digits: plain "1234.500" without sign, already rounded to maxDecimals.
QString applyMask(QString digits, const NumberMask& m) {
    if (m.literal)
        return m.prefix;
    qsizetype dot = digits.indexOf('.');
    QString integer = dot < 0 ? digits : digits.left(dot);
    QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);
    while (fraction.size() > m.minDecimals && fraction.endsWith('0'))
        fraction.chop(1);
    if (m.grouping)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, groupSeparator());
    return m.prefix + integer + (fraction.isEmpty() ? QString() : decimalSeparator() + fraction) + m.suffix;
}

QString formatNumber(const QVariant& value, const QString& format) {
    const QStringList sections = format.split(';');
    const bool isDecimal = value.metaType() == QMetaType::fromType<Decimal>();
    const NumberMask first = parseMask(sections[0]);
    QString text = isDecimal ? value.value<Decimal>().rounded(first.maxDecimals).toString()
                             : QString::number(value.toDouble(), 'f', first.maxDecimals);
    const bool negative = text.startsWith('-');
    const bool zero = allZero(text);
    if (negative)
        text.remove(0, 1);
    if (zero && sections.size() > 2)
        return applyMask(text, parseMask(sections[2]));
    if (negative && sections.size() > 1)
        return applyMask(text, parseMask(sections[1]));
    return (negative ? "-" : "") + applyMask(text, first);
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Decimal>();
    }
}

} // namespace

QString formatValue(const QVariant& value, const QString& format) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return format.isEmpty() ? defaultDate(value.toDate()) : value.toDate().toString(format);
    case QMetaType::QDateTime:
        if (format.isEmpty() && value.toDateTime().isValid())
            return defaultStamp(value.toDateTime().date(), value.toDateTime().time());
        return value.toDateTime().toString(format.isEmpty() ? QStringLiteral("dd.MM.yyyy HH:mm:ss") : format);
    case QMetaType::QTime:
        return value.toTime().toString(format.isEmpty() ? "HH:mm:ss" : format);
    default:
        break;
    }
    if (!format.isEmpty() && isNumber(value))
        return formatNumber(value, format);
    if (value.typeId() == QMetaType::Double)
        return defaultDouble(value.toDouble());
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = value.value<Decimal>();
        return localizedNumber(d.toString(), d.scale() > 0);
    }
    return value.toString();
}

QString formatDateTime(const QDate& date, const QTime& time, const QString& format) {
    if (!date.isValid() || !time.isValid())
        return formatValue(QDateTime(date, time), format);
    if (format.isEmpty())
        return defaultStamp(date, time);
    // The wall-clock parts are shown as they are; only a pattern naming the zone needs it.
    if (format.contains(QLatin1Char('t')))
        return QDateTime(date, time).toString(format);
    return QDateTime(date, time, Qt::UTC).toString(format);
}

void setNumberStyle(NumberStyle style) {
    g_numberStyle = style;
}

NumberStyle numberStyle() {
    return g_numberStyle;
}

NumberStyle numberStyleForLanguage(const QString& language) {
    static const QRegularExpression region("[-_]");
    const QString code = language.trimmed().section(region, 0, 0);
    return code.compare("EN", Qt::CaseInsensitive) == 0 ? NumberStyle::English : NumberStyle::Romanian;
}

QChar decimalSeparator() {
    return g_numberStyle == NumberStyle::English ? QChar('.') : QChar(',');
}

QChar groupSeparator() {
    return g_numberStyle == NumberStyle::English ? QChar(',') : QChar('.');
}

QString localizedNumber(QString plain, bool grouped) {
    const qsizetype point = plain.indexOf('.');
    if (point >= 0)
        plain[point] = decimalSeparator();
    if (!grouped)
        return plain;
    const qsizetype start = plain.startsWith('-') || plain.startsWith('+') ? 1 : 0;
    qsizetype end = start;
    while (end < plain.size() && plain[end].isDigit())
        ++end;
    for (qsizetype i = end - 3; i > start; i -= 3)
        plain.insert(i, groupSeparator());
    return plain;
}

} // namespace platform
