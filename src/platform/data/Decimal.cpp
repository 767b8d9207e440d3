/*
 * Parses numeric text into a canonical decimal string, then compares, rounds and converts it
 * without ever going through double, except where a double is given in or asked for. fromString is
 * the single gate to canonical text; rounded builds new text and passes it back through
 * fromString. compare and rounded take the stored text apart with split, which trusts it to be
 * canonical already. canonicalText repeats fromString's rules on raw ASCII bytes and yields the
 * same text as fromString(text).toString().
 */
#include "platform/data/Decimal.h"

#include <QRegularExpression>

#include <cmath>

namespace platform {

namespace {

// Sign, integer digits without leading zeros, and fraction digits exactly as written.
struct Parts {
    bool negative = false;
    QString integer;  // no leading zeros, may be empty for zero
    QString fraction; // as received
};

// Does no checking, so it is only given canonical text: "-0.50" gives negative, integer "",
// fraction "50".
Parts split(const QString& text) {
    Parts p;
    QString t = text;
    if (t.startsWith('-')) {
        p.negative = true;
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf('.');
    p.integer = dot < 0 ? t : t.left(dot);
    p.fraction = dot < 0 ? QString() : t.mid(dot + 1);
    while (p.integer.startsWith('0'))
        p.integer.remove(0, 1);
    return p;
}

// "0.000" and "-0" count as zero, so a minus sign on them is ignored.
bool isZero(const Parts& p) {
    return p.integer.isEmpty() && !p.fraction.contains(QRegularExpression("[1-9]"));
}

// Compares magnitudes digit by digit after aligning both parts.
int compareMagnitude(const Parts& a, const Parts& b) {
    // With leading zeros gone, a longer integer part means a larger magnitude ("12" beats "9");
    // equal lengths can then be compared as strings, digit by digit.
    if (a.integer.size() != b.integer.size())
        return a.integer.size() < b.integer.size() ? -1 : 1;
    if (const int c = a.integer.compare(b.integer))
        return c < 0 ? -1 : 1;
    // Trailing zeros are added to the shorter fraction, so "5" and "50" compare equal and 1.5 ==
    // 1.50.
    const qsizetype n = std::max(a.fraction.size(), b.fraction.size());
    const QString fa = a.fraction.leftJustified(n, '0');
    const QString fb = b.fraction.leftJustified(n, '0');
    const int c = fa.compare(fb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A zero value loses its sign: negative with "" and "00" gives "0.00", not "-0.00".
QString canonical(bool negative, const QString& integer, const QString& fraction) {
    QString s = integer.isEmpty() ? QStringLiteral("0") : integer;
    if (!fraction.isEmpty())
        s += '.' + fraction;
    Parts p{false, integer, fraction};
    return (negative && !isZero(p)) ? '-' + s : s;
}

// Adds one unit in the last place of a digit string; returns the carry-extended string.
QString incrementDigits(QString digits) {
    // A carry runs leftwards and may add a digit: "199" becomes "200", and "99" becomes "100".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = '0';
    }
    return '1' + digits;
}

} // namespace

Decimal Decimal::fromString(const QString& text) {
    // Optional sign, integer digits, then an optional '.' with its own digits. Text with no digit
    // at all, such as "-" or ".", is refused below.
    static const QRegularExpression re(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)");
    const auto m = re.match(text);
    Decimal d;
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return d;
    QString integer = m.captured(2);
    while (integer.startsWith('0'))
        integer.remove(0, 1);
    d.m_text = canonical(m.captured(1) == "-", integer, m.captured(3));
    d.m_valid = true;
    return d;
}

int Decimal::canonicalText(QByteArrayView text, std::string* out) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Any byte outside ASCII returns -1, leaving the caller to use fromString.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return -1;
    qsizetype i = 0, n = text.size();
    while (i < n && space(text[i]))
        ++i;
    while (n > i && space(text[n - 1]))
        --n;
    const bool negative = i < n && text[i] == '-';
    if (i < n && (text[i] == '-' || text[i] == '+'))
        ++i;
    qsizetype integer = i;
    while (i < n && digit(text[i]))
        ++i;
    const qsizetype integerEnd = i, fraction = i + 1;
    const bool dot = i < n && text[i] == '.';
    if (dot)
        for (++i; i < n && digit(text[i]);)
            ++i;
    const qsizetype fractionEnd = dot ? i : fraction;
    // Trailing text or a missing digit both give 0: for ".", the integer part and the fraction are
    // both empty.
    if (i != n || (integer == integerEnd && fractionEnd <= fraction))
        return 0;
    while (integer < integerEnd && text[integer] == '0')
        ++integer;
    // Zero is checked over the fraction digits as well, so "-0.00" is written without '-', just as
    // canonical writes it.
    bool zero = integer == integerEnd;
    for (qsizetype k = fraction; zero && k < fractionEnd; ++k)
        zero = text[k] == '0';
    out->clear();
    if (negative && !zero)
        out->push_back('-');
    if (integer == integerEnd)
        out->push_back('0');
    else
        out->append(text.data() + integer, size_t(integerEnd - integer));
    if (fractionEnd > fraction) {
        out->push_back('.');
        out->append(text.data() + fraction, size_t(fractionEnd - fraction));
    }
    return 1;
}

Decimal Decimal::fromDouble(double value, int scale) {
    if (!std::isfinite(value))
        return {};
    // Fixed notation with scale digits: 0.1 at scale 2 gives "0.10". NaN and infinity give an
    // invalid Decimal.
    return fromString(QString::number(value, 'f', scale));
}

int Decimal::scale() const {
    const qsizetype dot = m_text.indexOf('.');
    return dot < 0 ? 0 : int(m_text.size() - dot - 1);
}

Decimal Decimal::rounded(int newScale) const {
    if (!m_valid)
        return *this;
    Parts p = split(m_text);
    // Padding only: "1.5" rounded to scale 3 gives "1.500".
    if (p.fraction.size() <= newScale)
        return fromString(canonical(p.negative, p.integer, p.fraction.leftJustified(newScale, '0')));
    // Only the first dropped digit decides, and it works on the magnitude: "0.995" at scale 2
    // gives digits "99", which becomes "100", so intLen 1 and the result is "1.00".
    const bool up = p.fraction.at(newScale) >= '5';
    QString digits = p.integer + p.fraction.left(newScale);
    if (up)
        digits = incrementDigits(digits);
    const qsizetype intLen = digits.size() - newScale;
    return fromString(canonical(p.negative, digits.left(intLen), digits.mid(intLen)));
}

int Decimal::compare(const Decimal& other) const {
    // An invalid Decimal sorts below any valid one, and two invalid ones compare equal.
    if (!m_valid || !other.m_valid)
        return m_valid == other.m_valid ? 0 : (m_valid ? 1 : -1);
    const Parts a = split(m_text);
    const Parts b = split(other.m_text);
    const bool negA = a.negative && !isZero(a);
    const bool negB = b.negative && !isZero(b);
    if (negA != negB)
        return negA ? -1 : 1;
    const int c = compareMagnitude(a, b);
    return negA ? -c : c;
}

void registerDecimalType() {
    // The static initialiser runs once, so repeated calls register nothing twice.
    static const bool done = [] {
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        return true;
    }();
    Q_UNUSED(done);
}

QVariant toSqlValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toString();
    return value;
}

} // namespace platform
