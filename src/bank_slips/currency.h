#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>

namespace bank_slips {

// A money amount with four decimals, kept as a whole count of
// ten-thousandths so that no binary fraction ever decides a cent.
class Currency
{
public:
    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t tenThousandths) { return Currency(tenThousandths); }
    static constexpr Currency fromCents(std::int64_t cents) { return Currency(cents * 100); }
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(units * 10000); }
    // Reads "1234.56", "-0.5", "12" (C locale, at most four decimals).
    // Returns false in *ok (when given) and a zero amount for anything else.
    static Currency fromString(QStringView text, bool *ok = nullptr);

    constexpr std::int64_t raw() const { return m_raw; }
    // The amount in whole cents, half a cent rounded away from zero.
    constexpr std::int64_t roundedCents() const
    {
        return m_raw >= 0 ? (m_raw + 50) / 100 : -((-m_raw + 50) / 100);
    }
    // "1234.5600"-style text with the given number of decimals (0 to 4),
    // rounded half away from zero; "." as the separator.
    QString toString(int decimals = 2) const;

    constexpr Currency operator+(Currency o) const { return Currency(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return Currency(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return Currency(-m_raw); }
    Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Currency &) const = default;

private:
    constexpr explicit Currency(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};

} // namespace bank_slips
