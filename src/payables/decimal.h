#pragma once

#include <QString>
#include <QVariant>

namespace payables {

// An exact decimal number for money, rates and quotes: a 128-bit count of
// units of 10^-scale. The title's amounts come from numeric columns and go
// back to them; every sum, product and percentage of them is computed here,
// never in binary floating point. A field read as double is taken by its
// shortest decimal text ("1234.56"), which is exactly what the database sent.
class Decimal {
public:
    Decimal() = default;
    Decimal(int value) : m_units(value), m_scale(0) {}

    // "1234.56", "-0.5", "12"; an empty or malformed text gives 0 and ok false.
    static Decimal fromText(const QString &text, bool *ok = nullptr);
    // A field's value: numbers by their shortest text, texts parsed; null gives 0.
    static Decimal fromVariant(const QVariant &value);

    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    Decimal operator-() const;
    // Exact quotient rounded half to even at `decimals` places.
    Decimal dividedBy(const Decimal &divisor, int decimals) const;
    // Rounded half to even at `decimals` places.
    Decimal rounded(int decimals) const;

    int compare(const Decimal &other) const;
    bool operator==(const Decimal &o) const { return compare(o) == 0; }
    bool operator!=(const Decimal &o) const { return compare(o) != 0; }
    bool operator<(const Decimal &o) const { return compare(o) < 0; }
    bool operator<=(const Decimal &o) const { return compare(o) <= 0; }
    bool operator>(const Decimal &o) const { return compare(o) > 0; }
    bool operator>=(const Decimal &o) const { return compare(o) >= 0; }
    bool isZero() const { return m_units == 0; }
    int sign() const { return m_units < 0 ? -1 : (m_units > 0 ? 1 : 0); }

    // Plain text in the C locale, trailing zeros dropped ("1234.5").
    QString toString() const;
    // Text with exactly `decimals` places, rounded half to even ("1234.50").
    QString toFixed(int decimals) const;
    // What a field takes: the plain text (the data set reads it as a number).
    QVariant toVariant() const { return toString(); }

private:
    Decimal(__int128 units, int scale) : m_units(units), m_scale(scale) {}
    Decimal withScale(int scale) const;
    Decimal normalized() const;

    __int128 m_units = 0;
    int m_scale = 0;
};

} // namespace payables
