#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <string>

namespace platform {

// Exact decimal value of a numeric column. Money must never pass through double: the text
// the server sent is kept (normalised) and bound back as text, so "0.30" stays "0.30".
// Arithmetic is deliberately absent; windows compute money on the server.
class Decimal {
public:
    Decimal() = default;
    // Accepts "-12.5", "+3", ".5", "7." (plain notation, '.' as separator). Anything else
    // gives an invalid Decimal.
    static Decimal fromString(const QString& text);
    // The canonical text fromString(text).toString() gives, written from ASCII bytes without a
    // QString (a filter over loaded rows): 1 when written into out, 0 when text is no decimal,
    // -1 when text holds other than ASCII (ask fromString).
    static int canonicalText(QByteArrayView text, std::string* out);
    // For values that arrived as double from a driver that lost precision already; rounds to scale.
    static Decimal fromDouble(double value, int scale);

    bool isValid() const { return m_valid; }
    // Digits after the decimal point as received ("0.30" has scale 2).
    int scale() const;
    // Canonical text: optional '-', at least one integer digit, '.', fraction as received.
    QString toString() const { return m_text; }
    // The same value rounded half away from zero (or zero-padded) to the given scale.
    Decimal rounded(int scale) const;
    // For display and charts only.
    double toDouble() const { return m_text.toDouble(); }

    // Numeric comparison: 1.50 == 1.5.
    int compare(const Decimal& other) const;
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.compare(b) == 0; }
    friend bool operator!=(const Decimal& a, const Decimal& b) { return a.compare(b) != 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return a.compare(b) < 0; }
    friend bool operator>(const Decimal& a, const Decimal& b) { return a.compare(b) > 0; }

private:
    QString m_text;
    bool m_valid = false;
};

// Registers Decimal with Qt's meta-type system, including conversions to QString and double,
// so that QVariant::toString() and toDouble() work on it. Called by Dataset; idempotent.
void registerDecimalType();

// A value made ready for QSqlQuery::bindValue: Decimal becomes its exact text, everything
// else passes unchanged. Use it whenever a dataset value is bound into a hand-written query.
QVariant toSqlValue(const QVariant& value);

} // namespace platform

Q_DECLARE_METATYPE(platform::Decimal)
