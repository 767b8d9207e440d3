/*
 * Implements Hundredths with exact 64-bit integer arithmetic: text is parsed digit by digit, and
 * each division rounds half away from zero.
 */
#include "Money.h"

#include <QRegularExpression>

namespace efactura {

namespace {

// n / d rounded half away from zero, for d > 0.
qint64 divideRounded(qint64 n, qint64 d) {
    // C++ division truncates toward zero, so the remainder decides. For -250/100, q is -2 and r is
    // -50; since 100 >= 100, the result is -3.
    const qint64 q = n / d;
    const qint64 r = n % d;
    if (2 * (r < 0 ? -r : r) >= d)
        return n < 0 ? q - 1 : q + 1;
    return q;
}

} // namespace

std::optional<Hundredths> Hundredths::parse(const QString& text) {
    static const QRegularExpression amount(R"(^(-?)(\d{1,15})(?:\.(\d{1,2}))?$)");
    const auto m = amount.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 units = m.captured(2).toLongLong();
    // For "1234.5" the fraction becomes "50", so the value is 123450.
    const qint64 fraction = m.captured(3).leftJustified(2, QLatin1Char('0')).toLongLong();
    const qint64 v = units * 100 + fraction;
    return Hundredths{m.captured(1).isEmpty() ? v : -v};
}

QString Hundredths::toString() const {
    const qint64 a = value < 0 ? -value : value;
    return QString("%1%2.%3").arg(value < 0 ? "-" : "").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

Hundredths Hundredths::percent(Hundredths rate) const {
    return {divideRounded(value * rate.value, 10000)};
}

std::optional<Hundredths> Hundredths::times(const QString& rate) const {
    static const QRegularExpression decimal(R"(^(\d{1,9})(?:\.(\d{1,9}))?$)");
    const auto m = decimal.match(rate.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString fraction = m.captured(2);
    // For "5.0850", the mantissa is 50850 and the scale is 10000. 100 times the mantissa is
    // 5085000, which rounds to 509.
    const qint64 mantissa = (m.captured(1) + fraction).toLongLong();
    qint64 scale = 1;
    for (int i = 0; i < fraction.size(); ++i)
        scale *= 10;
    qint64 product = 0;
    if (mantissa <= 0 || __builtin_mul_overflow(value, mantissa, &product))
        return std::nullopt;
    return Hundredths{divideRounded(product, scale)};
}

} // namespace efactura
