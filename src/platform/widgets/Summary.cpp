/*
 * Computes footer figures over a range of view rows in one dataset column. sumOf adds the non-null
 * values in the arithmetic of the column's kind while counting them: an exact scaled integer for
 * Numeric, qint64 for the integer kinds and double otherwise. extreme keeps the lowest or highest
 * value, and summaryValue picks between the two by Summary::Kind. summaryText formats the result,
 * and the name helpers map kinds to and from their short names.
 */
#include "platform/widgets/Summary.h"

#include "platform/data/Dataset.h"
#include "platform/widgets/DisplayFormat.h"

namespace platform {

namespace {

// Exact sum of decimals as a scaled 128-bit integer.
struct DecimalSum {
    // The running sum in units of 10^-scale; scale only grows, to the largest scale added so far.
    __int128 units = 0;
    int scale = 0;
    void add(const Decimal& d) {
        const int s = d.scale();
        // Raising the scale multiplies what is already summed, so 125 at scale 2 becomes 1250 at
        // scale 3.
        while (scale < s) {
            units *= 10;
            ++scale;
        }
        // Read at the running scale, then stripped of sign and point: at scale 2, 1.25 gives 125
        // and 3.5 gives 350, for a total of 475.
        QString digits = d.rounded(scale).toString();
        const bool negative = digits.startsWith('-');
        digits.remove('-').remove('.');
        __int128 v = 0;
        for (const QChar c : digits)
            v = v * 10 + (c.unicode() - '0');
        units += negative ? -v : v;
    }
    Decimal result() const {
        __int128 a = units < 0 ? -units : units;
        QString digits;
        do {
            digits.prepend(QChar('0' + int(a % 10)));
            a /= 10;
        } while (a > 0);
        // The padding keeps at least one digit before the point: 5 at scale 2 becomes 005, then
        // 0.05, while 475 gives 4.75.
        digits = digits.rightJustified(scale + 1, '0');
        if (scale > 0)
            digits.insert(digits.size() - scale, '.');
        return Decimal::fromString((units < 0 ? "-" : "") + digits);
    }
};

QVariant sumOf(const Dataset& ds, int col, int first, int last, int* count) {
    const FieldKind kind = ds.fields()[col].kind;
    DecimalSum dec;
    qint64 integer = 0;
    double real = 0;
    for (int r = first; r <= last; ++r) {
        const QVariant v = ds.fieldValue(r, col);
        if (v.isNull())
            continue;
        // count grows by one for every non-null value, whatever the kind.
        ++*count;
        if (kind == FieldKind::Numeric)
            dec.add(v.value<Decimal>());
        else if (kind == FieldKind::Integer || kind == FieldKind::BigInt)
            integer += v.toLongLong();
        else
            real += v.toDouble();
    }
    if (kind == FieldKind::Numeric)
        return QVariant::fromValue(dec.result());
    if (kind == FieldKind::Integer || kind == FieldKind::BigInt)
        return integer;
    return real;
}

QVariant extreme(const Dataset& ds, int col, int first, int last, bool wantMax) {
    QVariant best;
    for (int r = first; r <= last; ++r) {
        const QVariant v = ds.fieldValue(r, col);
        // For Max only a strictly greater value replaces best, while for Min an equal one does
        // too, so on ties Max keeps the first row and Min the last.
        if (!v.isNull() && (best.isNull() || (compareValues(v, best) > 0) == wantMax))
            best = v;
    }
    return best;
}

} // namespace

QVariant summaryValue(const Dataset& ds, const Summary& s, int first, int last) {
    const int col = ds.fieldIndex(s.column);
    // Of a password only how many there are is told.
    if (col < 0 || (ds.fields()[col].secret && s.kind != Summary::Count))
        return {};
    int count = 0;
    switch (s.kind) {
    case Summary::Count:
        // The sum is thrown away; only the number of non-null values is returned.
        sumOf(ds, col, first, last, &count);
        return count;
    case Summary::Min:
    case Summary::Max:
        return extreme(ds, col, first, last, s.kind == Summary::Max);
    case Summary::Average: {
        const QVariant sum = sumOf(ds, col, first, last, &count);
        // With no non-null value the average is null, not zero.
        return count == 0 ? QVariant() : QVariant(sum.toDouble() / count);
    }
    case Summary::Sum:
        break;
    }
    return sumOf(ds, col, first, last, &count);
}

QString summaryText(const Dataset& ds, const Summary& s, int first, int last) {
    return formatValue(summaryValue(ds, s, first, last), s.format);
}

QString summaryKindName(Summary::Kind kind) {
    static const char* names[] = {"sum", "count", "min", "max", "avg"};
    // Indexed by Kind, so the names must follow the enum's order.
    return names[kind];
}

bool summaryKindFromName(const QString& name, Summary::Kind* kind) {
    for (int k = Summary::Sum; k <= Summary::Average; ++k) {
        if (summaryKindName(Summary::Kind(k)) == name) {
            *kind = Summary::Kind(k);
            return true;
        }
    }
    // *kind is left as it was when no name matches.
    return false;
}

} // namespace platform
