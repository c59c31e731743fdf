#include "purchase_orders/settlement/tickets/ticketnumbers.h"

#include "platform/db/numeric.h"

#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace purchase_orders::tickets {

NumberMask::NumberMask(const char* mask)
{
    bool decimals = false;
    for (const char* c = mask; *c; ++c) {
        switch (*c) {
        case '.':
            decimals = true;
            break;
        case ',':
            m_grouping = !decimals;
            break;
        case '0':
            if (decimals)
                ++m_decimals;
            else
                ++m_minInteger;
            break;
        case '#':
            if (decimals)
                ++m_decimals;
            break;
        default:
            break;
        }
    }
}

QString NumberMask::format(double value, const NumberFormat& numbers) const
{
    NumberText room;
    return format(value, numbers, room).toString();
}

namespace {

constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
// The widest integer part of a mask that the count path pads.
constexpr int kMaxMaskZeros = 24;

}  // namespace

QStringView NumberMask::format(double value, const NumberFormat& numbers, NumberText& room) const
{
    // Away from a tie the nearest count of the mask's units is the rounding
    // whatever the rule: the text is written from that count, right to left.
    // Only a value at (or a hair from) half a unit, or too large for the
    // count, needs its shortest decimal text to decide.
    if (m_decimals < int(std::size(kPow10)) && m_minInteger <= kMaxMaskZeros) {
        const double units = value * kPow10[m_decimals];
        if (std::abs(units) < 1e12) {
            long long nearest = static_cast<long long>(units);  // toward zero
            const double fraction = units - double(nearest);
            if (std::abs(std::abs(fraction) - 0.5) > 1e-3) {
                if (fraction > 0.5)
                    ++nearest;
                else if (fraction < -0.5)
                    --nearest;
                return formatCount(nearest, numbers, room);
            }
            if (const std::optional<long long> count = tieCount(value))
                return formatCount(*count, numbers, room);
        }
    }
    return formatDecimalText(value, numbers, room);
}

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/// Writes the last \a count digits of \a rest right to left, ending at \a p.
template <typename Unsigned>
inline char16_t* putDigits(char16_t* p, Unsigned& rest, int count)
{
    for (; count >= 2; count -= 2) {
        const unsigned pair = unsigned(rest % 100) * 2;
        rest /= 100;
        *--p = char16_t(kDigitPairs[pair + 1]);
        *--p = char16_t(kDigitPairs[pair]);
    }
    if (count > 0) {
        *--p = char16_t(u'0' + rest % 10);
        rest /= 10;
    }
    return p;
}

}  // namespace

/// The digits of a count of units of a mask, right to left from \a end;
/// returns where they begin.
template <typename Unsigned>
char16_t* putCount(char16_t* end, Unsigned rest, int decimals, int minInteger, bool grouping,
                   const NumberFormat& numbers)
{
    char16_t* p = end;
    if (decimals > 0) {
        p = putDigits(p, rest, decimals);
        *--p = numbers.decimal.unicode();
    }
    if (grouping) {
        int digits = 0;
        while (rest > 0 || digits < minInteger) {
            if (digits > 0 && digits % 3 == 0)
                *--p = numbers.group.unicode();
            *--p = char16_t(u'0' + rest % 10);
            rest /= 10;
            ++digits;
        }
        return p;
    }
    char16_t* const integer = p;
    while (rest >= 10)
        p = putDigits(p, rest, 2);
    if (rest > 0)
        p = putDigits(p, rest, 1);
    while (integer - p < minInteger)
        *--p = u'0';
    return p;
}

QStringView NumberMask::formatCount(long long units, const NumberFormat& numbers, NumberText& room) const
{
    // Below 1e12 units: at most 12 digits (or the mask's zeros), their group
    // characters, the point with up to 9 decimals and the sign.
    static_assert(kMaxMaskZeros + kMaxMaskZeros / 3 + 1 + 9 + 1 <= NumberText::Cells);
    char16_t* const end = room.m_cells + NumberText::Cells;
    const bool negative = units < 0;
    const unsigned long long rest =
        negative ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    // The counts of weights and head counts fit 32 bits, whose division is cheaper.
    char16_t* p = rest <= 0xffffffffULL
                      ? putCount(end, static_cast<unsigned>(rest), m_decimals, m_minInteger, m_grouping, numbers)
                      : putCount(end, rest, m_decimals, m_minInteger, m_grouping, numbers);
    if (negative && units != 0)
        *--p = u'-';
    return QStringView(p, end);
}

std::optional<long long> NumberMask::tieCount(double value) const
{
    // The shortest decimal text of the value, rounded half to even at the
    // mask's decimals, as a count of the mask's units.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return std::nullopt;
    const char* c = text;
    const bool negative = *c == '-';
    if (negative)
        ++c;
    long long units = 0;
    for (; c < written.ptr && *c != '.'; ++c)
        units = units * 10 + (*c - '0');
    if (c < written.ptr)
        ++c;  // the point
    for (int i = 0; i < m_decimals; ++i, ++c)
        units = units * 10 + (c < written.ptr ? *c - '0' : 0);
    if (c < written.ptr) {
        const bool beyondHalf = std::any_of(c + 1, static_cast<const char*>(written.ptr), [](char d) { return d != '0'; });
        if (*c > '5' || (*c == '5' && (beyondHalf || units % 2 == 1)))
            ++units;
    }
    return negative ? -units : units;
}

QStringView NumberMask::formatDecimalText(double value, const NumberFormat& numbers, NumberText& room) const
{
    // The value as decimal digits: sign, integer digits without leading
    // zeros, then exactly m_decimals decimals.
    char buf[400];
    const double rounded = platform::db::roundHalfEven(value, m_decimals);
    const auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, m_decimals);
    const char* begin = buf;
    const char* end = r.ptr;
    bool negative = false;
    if (begin < end && *begin == '-') {
        negative = true;
        ++begin;
    }
    const char* point = begin;
    while (point < end && *point != '.')
        ++point;
    const char* digits = begin;
    while (digits < point && *digits == '0')
        ++digits;
    const int intDigits = int(point - digits);
    const char* fraction = point + (point < end ? 1 : 0);
    if (negative && intDigits == 0 && std::all_of(fraction, end, [](char c) { return c == '0'; }))
        negative = false;

    const int width = std::max(intDigits, m_minInteger);
    const int groups = m_grouping ? (width - 1) / 3 : 0;
    QString& out = room.m_large;
    out.resize(qsizetype(negative) + width + groups + (m_decimals > 0 ? 1 + m_decimals : 0));
    QChar* d = out.data();
    if (negative)
        *d++ = QLatin1Char('-');
    for (int i = 0; i < width; ++i) {
        if (m_grouping && i > 0 && (width - i) % 3 == 0)
            *d++ = numbers.group;
        const int fromDigits = i - (width - intDigits);
        *d++ = QLatin1Char(fromDigits >= 0 ? digits[fromDigits] : '0');
    }
    if (m_decimals > 0) {
        *d++ = numbers.decimal;
        for (int i = 0; i < m_decimals; ++i)
            *d++ = QLatin1Char(fraction[i]);
    }
    return out;
}

namespace masks {
const NumberMask Integer("0");
const NumberMask Three("000");
const NumberMask Four("0000");
const NumberMask Five("00000");
const NumberMask FourOne("0000.0");
const NumberMask FiveOne("00000.0");
const NumberMask ThreeOne("000.0");
const NumberMask TwoTwo("00.00");
const NumberMask ThreeTwo("000.00");
const NumberMask FourTwo("0000.00");
const NumberMask Grouped("#,##0.00");
const NumberMask Plain("########0.00");
}  // namespace masks

QString formatDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString formatTime(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* pattern : {"H:m", "H:m:s"}) {
        const QTime time = QTime::fromString(t, QLatin1String(pattern));
        if (time.isValid())
            return time.toString(QStringLiteral("HH:mm"));
    }
    throw std::invalid_argument(QStringLiteral("'%1' não é um horário válido").arg(text).toStdString());
}

}  // namespace purchase_orders::tickets
