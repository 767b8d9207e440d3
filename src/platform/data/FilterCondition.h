#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace platform {

// One client-side condition on a loaded column. Conditions are data, never parsed text, so
// nothing a user types can change their meaning. A list of conditions is combined with AND.
struct FilterCondition {
    enum Op {
        Equals,
        NotEquals,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Like, // value is a pattern: % any run, _ one character, \ escapes the next character
        IsNull,
        IsNotNull,
    };

    FilterCondition() = default;
    FilterCondition(const QString& column, Op op, const QVariant& value = {},
                    Qt::CaseSensitivity cs = Qt::CaseSensitive)
        : column(column), op(op), value(value), cs(cs) {}

    QString column;
    Op op = Equals;
    QVariant value;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;

    // Typed text that must start a value: LIKE 'text%' ignoring case (see typedPattern).
    static FilterCondition startsWith(const QString& column, const QString& text);
    // Typed text found anywhere in a value, ignoring case (see typedPattern).
    static FilterCondition contains(const QString& column, const QString& text);
    static FilterCondition equals(const QString& column, const QVariant& value,
                                  Qt::CaseSensitivity cs = Qt::CaseSensitive);

    friend bool operator==(const FilterCondition&, const FilterCondition&) = default;
};

using FilterConditions = QList<FilterCondition>;

// Text typed into a filter or a search as the piece of a LIKE pattern it is: users type % and _
// as wildcards on purpose, and \ takes the next character as itself. Only a backslash left
// at the end, with nothing to escape, would make the server refuse the pattern: it stands for
// itself. The pattern is always bound as a parameter, never part of a statement.
QString typedPattern(const QString& text);

// SQL-style LIKE match with '\' as escape; used by the client-side filters.
bool likeMatch(QStringView value, QStringView pattern, Qt::CaseSensitivity cs);
// A value as a typed pattern sees it: as the grid shows it (dates as dd.MM.yyyy).
QString likeText(const QVariant& value);

// The text QVariant::toString() gives a finite double (its shortest exact digits, in the fixed
// or the exponent form, whichever is shorter), written into buf (32 bytes) without a QString;
// returns its length, or -1 for infinities and NaN.
int doubleText(double value, char* buf);

// The same match prepared once for many values held as UTF-8 (a filter over loaded rows),
// so that no value has to become a QString to be tested.
class LikePattern {
public:
    LikePattern(QStringView pattern, Qt::CaseSensitivity cs);
    bool matches(QByteArrayView utf8) const;

private:
    std::vector<char32_t> m_tokens; // code points (folded when ignoring case), or the wildcards
    bool m_fold;
};

// Orders two normalised values of the same column (nulls first). Strings honour cs.
int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Whether a normalised value satisfies one condition.
bool matches(const FilterCondition& condition, const QVariant& value);

} // namespace platform
