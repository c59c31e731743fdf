/*
 * Implements decimal arithmetic on a 128-bit integer and a count of decimal places, so 12.34 is
 * 1234 units at scale 2. Sums and comparisons first bring both sides to the larger scale with
 * withScale, products add the scales, and quotients shift the operands before one integer
 * division. Whatever has to lose places goes through divideHalfEven, except surplus digits in
 * parsed text, which are dropped. Arithmetic results are normalized, so trailing zeros don't build
 * up.
 */
#include "decimal.h"

#include "platform/db/pgvalue.h"

#include <stdexcept>

namespace payables {

namespace {

// More places than any column of ours holds; products are cut back to this.
constexpr int kMaxScale = 12;

// The largest power that fits in a signed 128-bit integer is 10^38.
__int128 pow10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// a / b rounded half to even (b > 0).
__int128 divideHalfEven(__int128 a, __int128 b)
{
    // Rounds the magnitude and puts the sign back, so negatives mirror positives: 25/10 gives 2,
    // 35/10 gives 4 and -25/10 gives -2.
    const bool negative = a < 0;
    if (negative)
        a = -a;
    __int128 q = a / b;
    const __int128 r = a % b;
    if (r * 2 > b || (r * 2 == b && (q % 2) == 1))
        ++q;
    return negative ? -q : q;
}

} // namespace

Decimal Decimal::fromText(const QString &text, bool *ok)
{
    // Starting from false lets every early return report failure without setting it again.
    if (ok)
        *ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        i = 1;
    }
    __int128 units = 0;
    int scale = 0;
    bool dot = false;
    bool digits = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') && !dot) {
            dot = true;
        } else if (c.isDigit()) {
            digits = true;
            // Places after the twelfth are cut, not rounded, though they must still be digits.
            if (dot && scale >= kMaxScale)
                continue;  // beyond what we keep
            units = units * 10 + (c.unicode() - '0');
            if (dot)
                ++scale;
        } else if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            // "1.5e3" is 15 units at scale 1, multiplied to 15000, which normalizes to 1500.
            // "25e-1" only moves the scale, giving 2.5. An exponent needs a digit before it and
            // must take up the rest of the text.
            bool expOk = false;
            const int exponent = t.mid(i + 1).toInt(&expOk);
            if (!expOk || !digits)
                return {};
            Decimal d(negative ? -units : units, scale);
            if (exponent >= 0) {
                d.m_units *= pow10(exponent);
            } else {
                d.m_scale += -exponent;
                if (d.m_scale > kMaxScale)
                    d = d.rounded(kMaxScale);
            }
            if (ok)
                *ok = true;
            return d.normalized();
        } else {
            return {};
        }
    }
    // A lone sign or dot reaches this point without a digit and is malformed.
    if (!digits)
        return {};
    if (ok)
        *ok = true;
    return Decimal(negative ? -units : units, scale).normalized();
}

Decimal Decimal::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Doubles must be handled before the number test below, whose toLongLong would lose their
    // fraction.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return fromText(QString::fromLatin1(platform::db::shortestText(value.toDouble())));
    if (platform::db::isNumberType(value.typeId()))
        return Decimal(static_cast<__int128>(value.toLongLong()), 0);
    return fromText(value.toString());
}

// Going up in scale is exact; going down rounds: 2.345 to 2 places divides 2345 by 10, a tie that
// stays at the even 234, so 2.34.
Decimal Decimal::withScale(int scale) const
{
    if (scale == m_scale)
        return *this;
    if (scale > m_scale)
        return Decimal(m_units * pow10(scale - m_scale), scale);
    return Decimal(divideHalfEven(m_units, pow10(m_scale - scale)), scale);
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    // Stops at scale 0, so 1200 at scale 2 becomes 12 but a whole 1200 keeps its zeros, and zero
    // units can't loop forever.
    while (d.m_scale > 0 && d.m_units % 10 == 0) {
        d.m_units /= 10;
        --d.m_scale;
    }
    return d;
}

Decimal Decimal::operator+(const Decimal &other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    return Decimal(withScale(scale).m_units + other.withScale(scale).m_units, scale).normalized();
}

Decimal Decimal::operator-(const Decimal &other) const
{
    return *this + (-other);
}

Decimal Decimal::operator-() const
{
    return Decimal(-m_units, m_scale);
}

Decimal Decimal::operator*(const Decimal &other) const
{
    Decimal d(m_units * other.m_units, m_scale + other.m_scale);
    if (d.m_scale > kMaxScale)
        d = d.withScale(kMaxScale);
    return d.normalized();
}

Decimal Decimal::dividedBy(const Decimal &divisor, int decimals) const
{
    if (divisor.m_units == 0)
        throw std::domain_error("divisão por zero");
    // (a / 10^sa) / (b / 10^sb) = a * 10^(sb + decimals - sa) / b, in units of 10^-decimals.
    __int128 a = m_units;
    __int128 b = divisor.m_units;
    // divideHalfEven needs a positive divisor, so the sign moves to the dividend.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    // 10 / 3 at 2 places shifts by 2: 1000 / 3 gives 333, so 3.33. For 1.2345 / 1 at 2 places the
    // shift is -2, so the divisor grows instead: 12345 / 100 gives 1.23.
    const int shift = divisor.m_scale + decimals - m_scale;
    if (shift >= 0)
        a *= pow10(shift);
    else
        b *= pow10(-shift);
    return Decimal(divideHalfEven(a, b), decimals).normalized();
}

Decimal Decimal::rounded(int decimals) const
{
    // Never adds places; toFixed does that.
    if (decimals >= m_scale)
        return *this;
    return withScale(decimals).normalized();
}

int Decimal::compare(const Decimal &other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    const __int128 a = withScale(scale).m_units;
    const __int128 b = other.withScale(scale).m_units;
    return a < b ? -1 : (a > b ? 1 : 0);
}

QString Decimal::toFixed(int decimals) const
{
    const Decimal d = withScale(decimals);
    __int128 u = d.m_units;
    const bool negative = u < 0;
    if (negative)
        u = -u;
    QString digits;
    do {
        digits.prepend(QChar('0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u > 0);
    // Keeps at least one digit before the dot: 0.05 at 2 places is 5 units, padded to "005" and
    // written "0.05".
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    QString out = decimals > 0 ? digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals)
                               : digits;
    // The sign is taken after rounding, so -0.001 at 2 places gives "0.00" without a minus.
    if (negative && d.m_units != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString Decimal::toString() const
{
    const Decimal d = normalized();
    return d.toFixed(d.m_scale);
}

} // namespace payables
