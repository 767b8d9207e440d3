#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace efactura {

// An exact count of hundredths: amounts of money (bani, cents) and VAT rates (21.50 % is 2150).
// The e-invoice's sums are added here, never in binary floating point.
struct Hundredths {
    qint64 value = 0;

    // "1234.5", "-0.07", "21": at most two decimals; anything else is not an amount.
    static std::optional<Hundredths> parse(const QString& text);
    // "1234.50", "-0.07"
    QString toString() const;
    // The amount times a rate in hundredths of a percent, rounded half away from zero: the VAT
    // of a base.
    Hundredths percent(Hundredths rate) const;
    // The amount times an exchange rate written as decimal text ("5.0850"), rounded half away
    // from zero; nothing when the rate is not a plain positive decimal or the product overflows.
    std::optional<Hundredths> times(const QString& rate) const;

    Hundredths& operator+=(Hundredths other) {
        value += other.value;
        return *this;
    }
    friend Hundredths operator+(Hundredths a, Hundredths b) { return {a.value + b.value}; }
    friend bool operator==(Hundredths a, Hundredths b) { return a.value == b.value; }
};

} // namespace efactura
