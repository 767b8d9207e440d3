#include "platform/data/FilterCondition.h"

#include "platform/data/Decimal.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

FilterCondition FilterCondition::startsWith(const QString& column, const QString& text) {
    // Only the typed text passes through typedPattern; the appended '%' stays a wildcard, so "ab"
    // becomes "ab%".
    return {column, Like, typedPattern(text) + '%', Qt::CaseInsensitive};
}

FilterCondition FilterCondition::contains(const QString& column, const QString& text) {
    return {column, Like, '%' + typedPattern(text) + '%', Qt::CaseInsensitive};
}

FilterCondition FilterCondition::equals(const QString& column, const QVariant& value,
                                        Qt::CaseSensitivity cs) {
    return {column, Equals, value, cs};
}

QString typedPattern(const QString& text) {
    // Counts the run of backslashes at the end of the text. An odd count leaves one with nothing
    // to escape, so a second backslash is added: "ab\" becomes "ab\\", which stands for a literal
    // backslash. An even count is already complete pairs and is left as it is.
    qsizetype trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == '\\')
        ++trailing;
    return trailing % 2 == 1 ? text + '\\' : text;
}

namespace {

bool sameChar(QChar a, QChar b, Qt::CaseSensitivity cs) {
    return a == b || (cs == Qt::CaseInsensitive && a.toCaseFolded() == b.toCaseFolded());
}

// Backtracking on the last '%' only: linear in practice for the patterns users type.
bool likeFrom(QStringView v, QStringView p, Qt::CaseSensitivity cs) {
    // starP and starV remember where to resume after the most recent '%'. Trace of "a%c" against
    // "abc": 'a' matches, then '%' records starP=2 and starV=1. 'c' fails against 'b', so the
    // pattern rewinds to 2 and the value moves to 2, where 'c' matches and the pattern is used up.
    qsizetype vi = 0, pi = 0, starP = -1, starV = -1;
    while (vi < v.size()) {
        if (pi < p.size() && p[pi] == '%') {
            starP = ++pi;
            starV = vi;
            continue;
        }
        if (pi < p.size()) {
            // A backslash as the pattern's last character has nothing to escape and is compared as
            // a literal backslash.
            const bool escaped = p[pi] == '\\' && pi + 1 < p.size();
            const QChar pc = escaped ? p[pi + 1] : p[pi];
            if ((!escaped && pc == '_') || sameChar(v[vi], pc, cs)) {
                ++vi;
                pi += escaped ? 2 : 1;
                continue;
            }
        }
        // With no '%' seen so far there is nothing to retry, so the first mismatch is final.
        if (starP < 0)
            return false;
        pi = starP;
        vi = ++starV;
    }
    // Trailing '%' tokens can match an empty rest, so once the value is used up they are skipped
    // before checking that the pattern is finished.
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

// Bool counts as integral here, so a bool compared with an int is ranked by its 0/1 value.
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

} // namespace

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

bool likeMatch(QStringView value, QStringView pattern, Qt::CaseSensitivity cs) {
    return likeFrom(value, pattern, cs);
}

namespace {

// Wildcard tokens lie above every valid Unicode code point (the maximum is 0x10FFFF), so they can
// never equal a pattern's literal character.
constexpr char32_t kAnyOne = 0xFFFFFFFE;
constexpr char32_t kAnyRun = 0xFFFFFFFF;

// One code point of UTF-8 at p (at most n bytes); a broken sequence reads as one U+FFFD byte.
char32_t nextCodePoint(const unsigned char* p, qsizetype n, int* length) {
    const unsigned char b = p[0];
    // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
    // 11110xxx is 4. A continuation byte or any other lead gives 0 and reads as broken.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || len > n) {
        *length = 1;
        return 0xFFFD;
    }
    // 0x7F >> len masks the lead byte's payload bits. For C3 A9, len is 2, so cp = 0xC3 & 0x1F =
    // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? b : (b & (0x7F >> len));
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            *length = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    *length = len;
    return cp;
}

char32_t folded(char32_t cp) {
    // ASCII is lowered inline without a Qt call; everything else uses Qt's full case folding.
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    return QChar::toCaseFolded(cp);
}

// Most prices carry a few decimals. From 1 to 1e11 a value's shortest digits are those of the
// fewest tenths, hundredths, ... (up to four decimals) that give it back exactly, found without
// the general shortest-digits search; -1 when there are none, or the exponent form is shorter.
int fewDecimalsText(double v, char* out) {
    const double a = std::fabs(v);
    if (!(a >= 1 && a < 1e11))
        return -1;
    static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
    // Trace of 12.5: at k=0, nearbyint gives 12, which does not give back 12.5. At k=1, m=125 and
    // 125/10 == 12.5, so the text is "12" + "." + "5".
    for (int k = 0; k < 5; ++k) {
        const double m = std::nearbyint(a * kScales[k]);
        if (m / kScales[k] != a)
            continue;
        char digits[24];
        const int n =
            int(std::to_chars(digits, digits + sizeof digits, static_cast<long long>(m)).ptr - digits);
        int significant = n;
        while (significant > 1 && digits[significant - 1] == '0')
            --significant;
        // A trailing zero in the fractional digits at k>0 means this is not the shortest text, so
        // the general path decides.
        if (k > 0 && significant < n)
            return -1;
        // The left side is the fixed length. The right side is the exponent form's length
        // (significant digits, a point if there is more than one digit, and four for "e+NN"). For
        // 1e10, n=11 and significant=1: 11 > 5, so the result is -1 and the general path writes
        // "1e+10".
        if (n + (k > 0 ? 1 : 0) > significant + (significant > 1 ? 1 : 0) + 4)
            return -1;
        char* o = out;
        if (v < 0)
            *o++ = '-';
        o = std::copy_n(digits, n - k, o);
        if (k > 0) {
            *o++ = '.';
            o = std::copy_n(digits + n - k, k, o);
        }
        return int(o - out);
    }
    return -1;
}

} // namespace

int doubleText(double v, char* out) {
    if (!std::isfinite(v))
        return -1;
    // Zero is answered first, so the later paths only ever see nonzero finite values.
    if (v == 0) {
        out[0] = '0';
        return 1;
    }
    if (const int n = fewDecimalsText(v, out); n > 0)
        return n;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const char* p = buf;
    char* o = out;
    if (*p == '-')
        *o++ = *p++;
    char digits[20];
    int n = 0;
    // Collects the mantissa digits without the point; p stops on the 'e'.
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits[n++] = *p;
    int exponent = 0;
    // p[1] is the exponent's sign. A '+' is skipped; a '-' is left for from_chars to read as a
    // negative number.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
    const int e = std::abs(exponent);
    // Lengths of both forms, leaving out the minus sign, which both carry. For 0.001, n=1 and
    // exponent=-3, so scientific is 1+0+2+2=5 and fixed is 5. The tie goes to fixed, giving
    // "0.001". For 0.0001, fixed is 6, so the result is "1e-04".
    const int scientific = n + (n > 1 ? 1 : 0) + 2 + (e >= 100 ? 3 : 2);
    const int fixed =
        exponent >= 0 ? std::max(n, exponent + 1) + (n > exponent + 1 ? 1 : 0) : 1 + 1 - exponent - 1 + n;
    if (fixed <= scientific) {
        if (exponent < 0) {
            *o++ = '0';
            *o++ = '.';
            for (int i = 0; i < -exponent - 1; ++i)
                *o++ = '0';
            for (int i = 0; i < n; ++i)
                *o++ = digits[i];
        } else {
            for (int i = 0; i <= std::max(exponent, n - 1); ++i) {
                if (i == exponent + 1)
                    *o++ = '.';
                *o++ = i < n ? digits[i] : '0';
            }
        }
    } else {
        *o++ = digits[0];
        if (n > 1) {
            *o++ = '.';
            for (int i = 1; i < n; ++i)
                *o++ = digits[i];
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        // The exponent always has at least two digits, as in "1e+05".
        if (e < 10)
            *o++ = '0';
        o = std::to_chars(o, o + 4, e).ptr;
    }
    return int(o - out);
}

LikePattern::LikePattern(QStringView pattern, Qt::CaseSensitivity cs) : m_fold(cs == Qt::CaseInsensitive) {
    // An escaped '%' or '_' becomes an ordinary code point, not a wildcard. A final lone backslash
    // stays a literal backslash.
    const QList<uint> points = pattern.toUcs4();
    for (qsizetype i = 0; i < points.size(); ++i) {
        char32_t cp = points[i];
        if (cp == '\\' && i + 1 < points.size())
            cp = points[++i];
        else if (cp == '%')
            cp = kAnyRun;
        else if (cp == '_')
            cp = kAnyOne;
        // Folding is done once here, so matches() only has to fold the value's code points.
        if (m_fold && cp != kAnyRun && cp != kAnyOne)
            cp = folded(cp);
        m_tokens.push_back(cp);
    }
}

// As likeFrom: backtracking on the last '%' only.
bool LikePattern::matches(QByteArrayView utf8) const {
    const auto* v = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype n = utf8.size();
    const size_t tokens = m_tokens.size();
    qsizetype vi = 0, starV = -1;
    size_t pi = 0, starP = 0;
    bool star = false;
    while (vi < n) {
        if (pi < tokens && m_tokens[pi] == kAnyRun) {
            if (pi + 1 == tokens) // a trailing '%' takes whatever is left (a prefix typed in a filter)
                return true;
            star = true;
            starP = ++pi;
            starV = vi;
            continue;
        }
        if (pi < tokens) {
            int len = 1;
            // ASCII bytes are compared without decoding. Other bytes are decoded, and len advances
            // vi past the whole sequence.
            const char32_t cp = v[vi] < 0x80 ? v[vi] : nextCodePoint(v + vi, n - vi, &len);
            // kAnyOne takes one whole code point, not one byte.
            if (m_tokens[pi] == kAnyOne || (m_fold ? folded(cp) : cp) == m_tokens[pi]) {
                vi += len;
                ++pi;
                continue;
            }
        }
        if (!star)
            return false;
        pi = starP;
        int len = 1;
        // Backtracking moves the '%' start by one whole code point, so vi never lands inside a
        // multi-byte sequence.
        nextCodePoint(v + starV, n - starV, &len);
        starV += len;
        vi = starV;
    }
    while (pi < tokens && m_tokens[pi] == kAnyRun)
        ++pi;
    return pi == tokens;
}

int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const QMetaType dec = QMetaType::fromType<Decimal>();
    // If either side is a Decimal, the other side is parsed from its text, so a double or a string
    // compares exactly as a Decimal.
    if (a.metaType() == dec || b.metaType() == dec) {
        const auto toDec = [&](const QVariant& v) {
            return v.metaType() == dec ? v.value<Decimal>() : Decimal::fromString(v.toString());
        };
        return toDec(a).compare(toDec(b));
    }
    if (isIntegral(a) && isIntegral(b))
        return sign(a.toLongLong() - b.toLongLong());
    // A double on either side makes the comparison numeric. Two integral values were already
    // handled above, so this covers double against int or text.
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return sign(a.toDouble() - b.toDouble());
    // daysTo runs from b to a, so a later date in a gives a positive result.
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return sign(qint64(b.toDate().daysTo(a.toDate())));
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return sign(b.toDateTime().msecsTo(a.toDateTime()));
    // Any other pair is compared by text, for example QTime values or mixed types.
    return sign(qint64(QString::compare(a.toString(), b.toString(), cs)));
}

bool matches(const FilterCondition& c, const QVariant& value) {
    // IsNull and IsNotNull ignore c.value entirely.
    switch (c.op) {
    case FilterCondition::IsNull:
        return value.isNull();
    case FilterCondition::IsNotNull:
        return !value.isNull();
    case FilterCondition::Like:
        // A pattern is matched against likeText(value), so a QDate column sees dd.MM.yyyy text,
        // not ISO text.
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
    // Reached only for GreaterOrEqual, as every other operator is handled earlier.
    default:
        return r >= 0;
    }
}

} // namespace platform
