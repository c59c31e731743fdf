/*
 * Checks the conversions between C++ values and the text PostgreSQL reads and sends, with no
 * database involved. The first tests cover decimal rounding and the cent comparison and fixed text
 * that must agree with it. The later ones turn values into parameters made of text, a type oid and
 * a null flag, then read column text back into a QVariant. Dates and numbers are also compared in
 * bulk with QDate and std::from_chars, which serve as the reference. One test changes the process
 * locale and has to put it back, because that state is shared by the whole run.
 */
#include "platform/db/numeric.h"
#include "platform/db/pgvalue.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

using namespace platform::db;

namespace {

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

class RoundHalfEven : public testing::TestWithParam<RoundCase> {};

// The comparison is exact, so the result must be the same double that the expected literal gives.
// It can't tell -0.0 from 0.0; the text check in FormatFixed does that.
TEST_P(RoundHalfEven, decides_on_the_shortest_decimal_text)
{
    const RoundCase &c = GetParam();
    EXPECT_EQ(roundHalfEven(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
}

// The double for 2.675 lies slightly below it, yet its shortest text is an exact tie, so the odd 7
// goes up to 2.68. In 2.665 the 6 is even and stays, giving 2.66. 1.005 is a tie that stays at
// 1.0, while 1.0051 is past the tie and goes up to 1.01.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundHalfEven,
    testing::Values(RoundCase{2.675, 2, 2.68}, RoundCase{2.665, 2, 2.66}, RoundCase{0.125, 2, 0.12},
                    RoundCase{0.135, 2, 0.14}, RoundCase{-2.675, 2, -2.68}, RoundCase{1.005, 2, 1.0},
                    RoundCase{1.0051, 2, 1.01}, RoundCase{2.5, 0, 2.0}, RoundCase{3.5, 0, 4.0},
                    RoundCase{9.995, 2, 10.0}, RoundCase{0.1 + 0.2, 2, 0.3}, RoundCase{1234.5678, 3, 1234.568},
                    RoundCase{12.3, 2, 12.3}, RoundCase{-0.004, 2, 0.0}));

TEST(Cents, compare_whole_cents_not_binary_values)
{
    EXPECT_EQ(toCents(0.1 + 0.2), 30);
    EXPECT_EQ(toCents(2.675), 268);
    // A tie again: -1.005 goes to the even -1.00, hence -100 and not -101.
    EXPECT_EQ(toCents(-1.005), -100);
    EXPECT_TRUE(sameCents(0.1 + 0.2, 0.3));
    // Each side is rounded to cents before comparing: 100.004 becomes 10000 cents, equal to 100.0,
    // while 100.006 becomes 10001.
    EXPECT_TRUE(sameCents(100.004, 100.0));
    EXPECT_FALSE(sameCents(100.006, 100.0));
    EXPECT_EQ(compareCents(10.01, 10.0), 1);
    // 9.999 rounds to 1000 cents, the same as 10.0, so the smaller double still compares as equal.
    EXPECT_EQ(compareCents(9.999, 10.0), 0);
    // The amounts differ by 500 cents but the result is -1: callers get a sign, not a difference.
    EXPECT_EQ(compareCents(-3, 2), -1);
}

TEST(FormatFixed, writes_c_locale_text_with_fixed_decimals)
{
    EXPECT_EQ(formatFixed(1234.5, 2), QStringLiteral("1234.50"));
    EXPECT_EQ(formatFixed(2.675, 2), QStringLiteral("2.68"));
    // A negative value that rounds to zero must lose its minus sign, or "-0.00" would be shown.
    EXPECT_EQ(formatFixed(-0.001, 2), QStringLiteral("0.00"));
    EXPECT_EQ(formatFixed(7, 0), QStringLiteral("7"));
}

TEST(PgValue, numbers_travel_as_c_locale_text_whatever_the_process_locale)
{
    // A locale with a decimal comma must not leak into what the server reads.
    const char *chosen = std::setlocale(LC_ALL, "pt_BR.UTF-8");
    // setlocale returns null and changes nothing when a locale is not installed, so another one
    // with a decimal comma is tried.
    if (!chosen)
        chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
    const PgParam d = toPgParam(1234.5);
    EXPECT_EQ(d.data, QByteArray("1234.5"));
    EXPECT_EQ(d.oid, Oid::Numeric);
    // Five billion does not fit in 32 bits. The oid follows the type held by the QVariant: qint64
    // gives Int8, a plain int gives Int4.
    const PgParam i = toPgParam(QVariant::fromValue<qint64>(5000000000LL));
    EXPECT_EQ(i.data, QByteArray("5000000000"));
    EXPECT_EQ(i.oid, Oid::Int8);
    EXPECT_EQ(toPgParam(42).oid, Oid::Int4);
    double parsed = 0;
    EXPECT_TRUE(parseCDouble("0.1", parsed));
    EXPECT_EQ(parsed, 0.1);
    EXPECT_FALSE(parseCDouble("0,1", parsed));
    // The locale belongs to the whole process, so it goes back to "C", the one a program starts
    // with, before other tests run.
    std::setlocale(LC_ALL, "C");
}

TEST(PgValue, c_numbers_take_the_whole_text_or_nothing)
{
    struct Case {
        const char *text;
        bool isInt;
        qint64 intValue;
        bool isDouble;
        double doubleValue;
    };
    // Each text has its own verdict for integer and double. "1.5" and "1e3" are doubles only, and
    // " 12" is refused although strtod would skip the space. Twenty nines exceed the qint64
    // maximum of about 9.2e18, so the integer reader refuses them while the double reader gives
    // 1e20.
    const Case cases[] = {
        {"12", true, 12, true, 12.0},
        {"+12", true, 12, true, 12.0},
        {"-3", true, -3, true, -3.0},
        {"1.5", false, 0, true, 1.5},
        {"1e3", false, 0, true, 1000.0},
        {"12x", false, 0, false, 0},
        {" 12", false, 0, false, 0},
        {"+", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"99999999999999999999", false, 0, true, 1e20},
    };
    for (const Case &c : cases) {
        qint64 i = 0;
        double d = 0;
        EXPECT_EQ(parseCInt(c.text, i), c.isInt) << c.text;
        if (c.isInt) {
            EXPECT_EQ(i, c.intValue) << c.text;
        }
        EXPECT_EQ(parseCDouble(c.text, d), c.isDouble) << c.text;
        if (c.isDouble) {
            EXPECT_EQ(d, c.doubleValue) << c.text;
        }
    }
}

TEST(PgValue, null_and_empty_text_stay_distinct)
{
    // QString("") is empty but not null, so it must reach the server as empty text. An invalid
    // QVariant or QDate becomes a null.
    const PgParam empty = toPgParam(QString(""));
    EXPECT_FALSE(empty.isNull);
    EXPECT_TRUE(empty.data.isEmpty());
    EXPECT_TRUE(toPgParam(QVariant()).isNull);
    EXPECT_TRUE(toPgParam(QDate()).isNull);
    // A null has no value to take a type from, so the forced type supplies the oid.
    const PgParam typedNull = toPgParam(QVariant(), ParamType::Date);
    EXPECT_TRUE(typedNull.isNull);
    EXPECT_EQ(typedNull.oid, Oid::Date);
}

TEST(PgValue, forced_types_convert_or_refuse)
{
    EXPECT_EQ(toPgParam(QStringLiteral("12"), ParamType::Integer).data, QByteArray("12"));
    // The text passes through a number on its way, so "2.50" loses its trailing zero.
    EXPECT_EQ(toPgParam(QStringLiteral("2.50"), ParamType::Numeric).data, QByteArray("2.5"));
    EXPECT_EQ(toPgParam(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 12)), ParamType::Date).data,
              QByteArray("2024-02-29"));
    EXPECT_EQ(toPgParam(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 12))).data,
              QByteArray("2024-02-29 13:05:07.012"));
    EXPECT_EQ(toPgParam(true).data, QByteArray("t"));
    // Blank text means null for a number but stays an empty value for Text.
    EXPECT_TRUE(toPgParam(QStringLiteral(" "), ParamType::Numeric).isNull);
    EXPECT_FALSE(toPgParam(QStringLiteral(""), ParamType::Text).isNull);
    EXPECT_THROW(toPgParam(QStringLiteral("doze"), ParamType::Integer), std::exception);
    // A fraction is refused, not cut down to 2.
    EXPECT_THROW(toPgParam(2.5, ParamType::Integer), std::exception);
    EXPECT_THROW(toPgParam(QStringLiteral("31/02/2024"), ParamType::Date), std::exception);
}

TEST(PgValue, reads_text_cells_by_column_type)
{
    EXPECT_EQ(fromPgText("2024-03-01", Oid::Date), QVariant(QDate(2024, 3, 1)));
    // The digits after the point are a fraction of a second: ".5" is 500 ms, not 5.
    EXPECT_EQ(fromPgText("2024-03-01 10:20:30.5", Oid::Timestamp),
              QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 500))));
    EXPECT_EQ(fromPgText("12345678901", Oid::Int8), QVariant::fromValue<qint64>(12345678901LL));
    EXPECT_EQ(fromPgText("-7", Oid::Int4), QVariant(-7));
    EXPECT_EQ(fromPgText("1234.50", Oid::Numeric), QVariant(1234.5));
    EXPECT_EQ(fromPgText("t", Oid::Bool), QVariant(true));
    // The length is given because the first byte is zero and would otherwise end the string.
    EXPECT_EQ(fromPgText("\\x00ff41", Oid::Bytea), QVariant(QByteArray("\x00\xff\x41", 3)));
    EXPECT_EQ(fromPgText("Número", Oid::Text), QVariant(QStringLiteral("Número")));
    // Compared in UTC so that the result does not depend on the time zone of the machine.
    const QDateTime utc = fromPgText("2024-03-01 10:00:00+00", Oid::TimestampTz).toDateTime();
    EXPECT_EQ(utc.toUTC(), QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC));
}

TEST(PgValue, dates_read_as_qdate_makes_them)
{
    // Every year of QDate's four-digit range, on the days where months and
    // leap years differ: the same validity and day as QDate(y, m, d).
    for (int y = 0; y <= 9999; ++y) {
        for (int m = 0; m <= 13; ++m) {
            // Days 0 and 32, like months 0 and 13 above, are never valid, and 29 to 31 depend on
            // the month and year. QDate has no year 0, so that whole year must be refused too.
            for (int d : {0, 1, 15, 28, 29, 30, 31, 32}) {
                char text[16];
                std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
                const QDate expected(y, m, d);
                const QDate got = parseDate(text);
                ASSERT_EQ(got.isValid(), expected.isValid()) << text;
                if (expected.isValid()) {
                    ASSERT_EQ(got, expected) << text;
                    ASSERT_EQ(fromPgText(text, Oid::Date), QVariant(expected)) << text;
                }
            }
        }
    }
    for (const char *text : {"2024-1-01", "2024-01-1", "24-01-01", "2024/01/01", "2024-01-01x", "202a-01-01",
                             "2024-0a-01", "", "2024-01-01 00:00:00"}) {
        EXPECT_FALSE(parseDate(text).isValid()) << text;
        // Text that is no date comes back unchanged as a string, so the cell's content is not
        // lost.
        EXPECT_EQ(fromPgText(text, Oid::Date), QVariant(QString::fromLatin1(text))) << text;
    }
}

TEST(PgValue, numbers_read_as_the_nearest_double)
{
    // Whatever path reads it, a number's text gives the double from_chars
    // gives (the nearest one), sign of zero included; what is no number
    // stays refused.
    auto expectLikeFromChars = [](const std::string &text) {
        // from_chars does not accept a leading plus sign, so it is skipped before asking for the
        // reference value.
        const char *begin = text.data() + (!text.empty() && text[0] == '+');
        double expected = 0;
        const auto r = std::from_chars(begin, text.data() + text.size(), expected);
        const bool valid = !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
        double got = 0;
        ASSERT_EQ(parseCDouble(text, got), valid) << text;
        if (valid) {
            // The bytes are compared because == takes 0 and -0 as equal and never finds a NaN
            // equal to itself.
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text << ": " << got << " vs " << expected;
        }
    };
    // Several texts sit at limits: 9007199254740992 is 2^53, after which doubles skip odd
    // integers, so 9007199254740993 must round. Nineteen nines fit in an unsigned 64-bit integer
    // and twenty do not.
    for (const char *text : {"0", "-0", "-0.00", "0.000", "125.00", "1234567.891", "-1234567.891", "0.1", "0.3",
                             "2.675", "9007199254740992", "9007199254740993", "-9007199254740993",
                             "900719925474099.3", "9999999999999999999", "99999999999999999999",
                             "0.0000000000000000000001", "0.00000000000000000000001", "1.00000000000000000000001",
                             "123456789012345678.9", "-99999999999.999999", "00012.50", "5.", ".5", "-.5", "1e3",
                             "1.5e-3", "+1.5", "+-1.5", "--1", "-", "1.2.3", "1,5", " 1", "1 ", "NaN", "Infinity",
                             "-Infinity", "0x10"})
        expectLikeFromChars(text);
    // Numeric columns of every scale, in many magnitudes.
    std::mt19937_64 random(15);
    // The generator has a fixed seed, so each run tries the same texts and a failure can be
    // repeated.
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + int(random() % 19);
        std::string text = random() % 2 ? "-" : "";
        for (int d = 0; d < digits; ++d)
            text += char('0' + random() % 10);
        const int decimals = int(random() % (digits + 1));
        // The point goes in counting from the end: "-12345" with 2 decimals becomes "-123.45".
        // With as many decimals as digits it lands before the first digit, as in "-.123".
        if (decimals > 0)
            text.insert(text.size() - decimals, 1, '.');
        expectLikeFromChars(text);
    }
}

} // namespace
