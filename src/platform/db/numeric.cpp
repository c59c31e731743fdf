/*
 * Rounds a double by editing its decimal text, then builds whole-cent conversion, comparison and
 * fixed-place text on that one routine. The cent helpers compare integers, so values that round to
 * the same cent are equal there.
 */
#include "platform/db/numeric.h"

#include <charconv>
#include <cmath>
#include <string>

namespace platform::db {

double roundHalfEven(double value, int decimals)
{
    // Infinities, NaN and a place count outside 0 to 15 return the value unrounded.
    if (!std::isfinite(value) || decimals < 0 || decimals > 15)
        return value;
    // The shortest fixed text that reads back as `value`: "2.675", not the
    // binary 2.67499999999999982236431605997495353221893310546875.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text(buf, r.ptr);
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const size_t dot = text.find('.');
    if (dot == std::string::npos || text.size() - dot - 1 <= static_cast<size_t>(decimals))
        return value;

    // The point is dropped so that a carry can run through it: 2.675 at 2 places gives digits
    // "267" and rest "5".
    std::string digits = text.substr(0, dot) + text.substr(dot + 1, decimals);
    const std::string rest = text.substr(dot + 1 + decimals);
    bool up = false;
    if (rest[0] > '5') {
        up = true;
    } else if (rest[0] == '5') {
        // A rest of "5" or "500" is an exact half and rounds up only after an odd digit; "51" is
        // past the half.
        const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string::npos;
        const bool lastOdd = !digits.empty() && ((digits.back() - '0') % 2 == 1);
        up = beyondHalf || lastOdd;
    }
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        // 9.995 gives "999", which carries to "1000" and so to 10.00.
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0)
            ++digits[i];
        else
            digits.insert(digits.begin(), '1');
    }
    // Measured after the carry, which may have added a leading digit.
    const size_t intLen = digits.size() - decimals;
    std::string rounded = (negative ? "-" : "") + digits.substr(0, intLen);
    if (decimals > 0)
        rounded += "." + digits.substr(intLen);
    double out = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), out);
    if (out == 0)
        out = 0;  // no "-0"
    return out;
}

std::int64_t toCents(double value)
{
    // The product can miss the integer (1.15 * 100 gives 114.99999999999999), hence llround.
    return static_cast<std::int64_t>(std::llround(roundHalfEven(value, 2) * 100.0));
}

bool sameCents(double a, double b)
{
    return toCents(a) == toCents(b);
}

int compareCents(double a, double b)
{
    const std::int64_t ca = toCents(a);
    const std::int64_t cb = toCents(b);
    return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

QString formatFixed(double value, int decimals)
{
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, roundHalfEven(value, decimals),
                           std::chars_format::fixed, decimals);
    QString out = QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
    if (out.startsWith(QLatin1Char('-')) && out.count(QLatin1Char('0')) + 1 + (decimals > 0 ? 1 : 0) == out.size())
        out.remove(0, 1);  // "-0.00" -> "0.00"
    return out;
}

} // namespace platform::db
