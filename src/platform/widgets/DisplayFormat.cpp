#include "platform/widgets/DisplayFormat.h"

#include "platform/data/Decimal.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace platform {

namespace {

struct NumberMask {
    QString prefix, suffix;
    bool grouping = false;
    bool literal = false; // a section without digits ("zero") is printed as it is
    int minDecimals = 0, maxDecimals = 0;
};

NumberMask parseMask(const QString& section) {
    NumberMask m;
    const qsizetype start = section.indexOf(QRegularExpression("[0#,.]"));
    qsizetype end = start;
    while (end >= 0 && end < section.size() && QString("0#,.").contains(section[end]))
        ++end;
    if (start < 0) {
        m.prefix = section;
        m.literal = true;
        return m;
    }
    m.prefix = section.left(start);
    m.suffix = section.mid(end);
    const QString body = section.mid(start, end - start);
    const qsizetype dot = body.indexOf('.');
    m.grouping = body.left(dot < 0 ? body.size() : dot).contains(',');
    const QString dec = dot < 0 ? QString() : body.mid(dot + 1);
    m.maxDecimals = int(dec.count('0') + dec.count('#'));
    m.minDecimals = int(dec.count('0'));
    return m;
}

// digits: plain "1234.500" without sign, already rounded to maxDecimals.
QString applyMask(QString digits, const NumberMask& m) {
    if (m.literal)
        return m.prefix;
    const QLocale loc;
    qsizetype dot = digits.indexOf('.');
    QString integer = dot < 0 ? digits : digits.left(dot);
    QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);
    while (fraction.size() > m.minDecimals && fraction.endsWith('0'))
        fraction.chop(1);
    if (m.grouping)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, loc.groupSeparator());
    return m.prefix + integer + (fraction.isEmpty() ? QString() : loc.decimalPoint() + fraction) + m.suffix;
}

QString formatNumber(const QVariant& value, const QString& format) {
    const QStringList sections = format.split(';');
    const bool isDecimal = value.metaType() == QMetaType::fromType<Decimal>();
    const NumberMask first = parseMask(sections[0]);
    QString text = isDecimal ? value.value<Decimal>().rounded(first.maxDecimals).toString()
                             : QString::number(value.toDouble(), 'f', first.maxDecimals);
    const bool negative = text.startsWith('-');
    const bool zero = !text.contains(QRegularExpression("[1-9]"));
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
        return value.toDate().toString(format.isEmpty() ? "dd.MM.yyyy" : format);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(format.isEmpty() ? "dd.MM.yyyy HH:mm:ss" : format);
    case QMetaType::QTime:
        return value.toTime().toString(format.isEmpty() ? "HH:mm:ss" : format);
    default:
        break;
    }
    if (!format.isEmpty() && isNumber(value))
        return formatNumber(value, format);
    if (value.typeId() == QMetaType::Double)
        return QLocale().toString(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace platform
