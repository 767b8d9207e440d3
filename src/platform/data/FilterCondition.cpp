#include "platform/data/FilterCondition.h"

#include "platform/data/Decimal.h"

#include <QDateTime>

namespace platform {

FilterCondition FilterCondition::startsWith(const QString& column, const QString& text) {
    return {column, Like, likeLiteral(text) + '%', Qt::CaseInsensitive};
}

FilterCondition FilterCondition::contains(const QString& column, const QString& text) {
    return {column, Like, '%' + likeLiteral(text) + '%', Qt::CaseInsensitive};
}

FilterCondition FilterCondition::equals(const QString& column, const QVariant& value,
                                        Qt::CaseSensitivity cs) {
    return {column, Equals, value, cs};
}

QString likeLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

namespace {

bool sameChar(QChar a, QChar b, Qt::CaseSensitivity cs) {
    return a == b || (cs == Qt::CaseInsensitive && a.toCaseFolded() == b.toCaseFolded());
}

// Backtracking on the last '%' only: linear in practice for the patterns users type.
bool likeFrom(QStringView v, QStringView p, Qt::CaseSensitivity cs) {
    qsizetype vi = 0, pi = 0, starP = -1, starV = -1;
    while (vi < v.size()) {
        if (pi < p.size() && p[pi] == '%') {
            starP = ++pi;
            starV = vi;
            continue;
        }
        if (pi < p.size()) {
            const bool escaped = p[pi] == '\\' && pi + 1 < p.size();
            const QChar pc = escaped ? p[pi + 1] : p[pi];
            if ((!escaped && pc == '_') || sameChar(v[vi], pc, cs)) {
                ++vi;
                pi += escaped ? 2 : 1;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP;
        vi = ++starV;
    }
    while (pi < p.size() && p[pi] == '%')
        ++pi;
    return pi == p.size();
}

int sign(qint64 d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}
int sign(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

bool isIntegral(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Typed patterns are matched against what the grid shows: dates as dd.MM.yyyy.
QString likeText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString("dd.MM.yyyy");
    case QMetaType::QDateTime:
        return v.toDateTime().toString("dd.MM.yyyy HH:mm:ss");
    default:
        return v.toString();
    }
}

} // namespace

bool likeMatch(QStringView value, QStringView pattern, Qt::CaseSensitivity cs) {
    return likeFrom(value, pattern, cs);
}

int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const QMetaType dec = QMetaType::fromType<Decimal>();
    if (a.metaType() == dec || b.metaType() == dec) {
        const auto toDec = [&](const QVariant& v) {
            return v.metaType() == dec ? v.value<Decimal>() : Decimal::fromString(v.toString());
        };
        return toDec(a).compare(toDec(b));
    }
    if (isIntegral(a) && isIntegral(b))
        return sign(a.toLongLong() - b.toLongLong());
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return sign(a.toDouble() - b.toDouble());
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return sign(qint64(b.toDate().daysTo(a.toDate())));
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return sign(b.toDateTime().msecsTo(a.toDateTime()));
    return sign(qint64(QString::compare(a.toString(), b.toString(), cs)));
}

bool matches(const FilterCondition& c, const QVariant& value) {
    switch (c.op) {
    case FilterCondition::IsNull:
        return value.isNull();
    case FilterCondition::IsNotNull:
        return !value.isNull();
    case FilterCondition::Like:
        return !value.isNull() && likeMatch(likeText(value), c.value.toString(), c.cs);
    default:
        break;
    }
    if (value.isNull() || c.value.isNull())
        return false; // SQL semantics: a comparison with NULL is never true
    const int r = compareValues(value, c.value, c.cs);
    switch (c.op) {
    case FilterCondition::Equals:
        return r == 0;
    case FilterCondition::NotEquals:
        return r != 0;
    case FilterCondition::Less:
        return r < 0;
    case FilterCondition::LessOrEqual:
        return r <= 0;
    case FilterCondition::Greater:
        return r > 0;
    default:
        return r >= 0;
    }
}

} // namespace platform
