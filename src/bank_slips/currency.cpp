/*
 * Converts money amounts between text and a whole count of ten-thousandths. Parsing gathers the
 * integer and fraction digits separately and joins them at the end, while printing rounds the
 * magnitude first and adds the sign last. Both work in integers throughout.
 */
#include "currency.h"

namespace bank_slips {

Currency Currency::fromString(QStringView text, bool *ok)
{
    auto fail = [ok] {
        if (ok)
            *ok = false;
        return Currency();
    };
    QStringView s = text.trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    std::int64_t units = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    int integerDigits = 0;
    bool inFraction = false;
    for (QChar c : s) {
        // A second point isn't caught here and fails the digit test below.
        if (c == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return fail();
        const int digit = c.unicode() - u'0';
        if (inFraction) {
            if (++fractionDigits > 4)
                return fail();
            fraction = fraction * 10 + digit;
        } else {
            // Fourteen digits, leading zeros included, keep units * 10000 + fraction below 10^18,
            // well inside 64 bits.
            if (++integerDigits > 14)
                return fail();
            units = units * 10 + digit;
        }
    }
    if (integerDigits == 0 && fractionDigits == 0)
        return fail();
    // Scales to four places: "0.5" has fraction 5, which becomes 5000.
    for (int i = fractionDigits; i < 4; ++i)
        fraction *= 10;
    const std::int64_t raw = units * 10000 + fraction;
    if (ok)
        *ok = true;
    return Currency(negative ? -raw : raw);
}

QString Currency::toString(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    std::int64_t divisor = 1;
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    // Adding 1 before negating avoids overflow on the lowest 64-bit value.
    std::uint64_t magnitude = m_raw < 0 ? std::uint64_t(-(m_raw + 1)) + 1 : std::uint64_t(m_raw);
    const std::uint64_t scaled = (magnitude + std::uint64_t(divisor / 2)) / std::uint64_t(divisor);
    std::uint64_t pow10 = 1;
    for (int i = 0; i < decimals; ++i)
        pow10 *= 10;
    QString result = QString::number(scaled / pow10);
    if (decimals > 0)
        result += u'.' + QStringLiteral("%1").arg(scaled % pow10, decimals, 10, QLatin1Char('0'));
    // A negative amount that rounds to zero loses its sign: raw -49 prints "0.00".
    if (m_raw < 0 && scaled != 0)
        result.prepend(u'-');
    return result;
}

} // namespace bank_slips
