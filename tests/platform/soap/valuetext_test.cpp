// Text forms of the simple values on the wire.

#include "platform/soap/valuetext.h"
#include "platform/soap/soaperror.h"
#include "platform/soap/xsdatetime.h"
#include "platform/soap/xsdecimal.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::soap;

namespace {

TEST(SoapValueText, date_times_are_written_with_their_zone)
{
    struct Case {
        QDateTime value;
        const char *text;
    } const cases[] = {
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC), "2024-02-29T23:59:58Z"},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7), QTimeZone(-3 * 3600)), "2024-02-29T23:59:58.007-03:00"},
        {QDateTime(QDate(1999, 12, 31), QTime(0, 0), QTimeZone(5 * 3600 + 30 * 60)), "1999-12-31T00:00:00+05:30"},
    };
    // The table holds one UTC value, one with milliseconds and a negative offset, and one with a
    // half-hour offset. UTC ends in Z while other zones end in +hh:mm or -hh:mm, and the fraction
    // appears just when the milliseconds are not zero, padded to three digits: 7 ms becomes
    // ".007".
    for (const auto &c : cases)
        EXPECT_EQ(XSDateTime(c.value).toXml(), QString::fromLatin1(c.text));
    // a local time goes out with its offset at that instant
    const QDateTime local(QDate(2024, 6, 1), QTime(12, 0), Qt::LocalTime);
    // The text of a local time depends on the zone of the machine running the test, so no fixed
    // string can be expected. Reading the text back and comparing instants holds in every zone.
    XSDateTime back;
    ASSERT_TRUE(back.fromXml(XSDateTime(local).toXml()));
    EXPECT_EQ(back.value().toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
}

TEST(SoapValueText, date_times_are_read_in_every_schema_form)
{
    struct Case {
        const char *text;
        qint64 utcMs;   // -1: local time of 2024-01-02 03:04:05
    } const cases[] = {
        {"2024-01-02T03:04:05Z", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC).toMSecsSinceEpoch()},
        {"2024-01-02T03:04:05.1234567-02:00", QDateTime(QDate(2024, 1, 2), QTime(5, 4, 5, 123), Qt::UTC).toMSecsSinceEpoch()},
        {"2024-01-02T03:04:05.5+01:00", QDateTime(QDate(2024, 1, 2), QTime(2, 4, 5, 500), Qt::UTC).toMSecsSinceEpoch()},
        {"2024-01-01T24:00:00Z", QDateTime(QDate(2024, 1, 2), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()},
        {"2024-01-02T03:04:05", -1},
    };
    // An offset is subtracted to reach UTC: 03:04:05 at -02:00 is 05:04:05Z, and at +01:00 it is
    // 02:04:05Z. Fraction digits beyond milliseconds are dropped, so .1234567 gives 123 ms, and
    // 24:00:00 on 1 January is midnight of 2 January.
    for (const auto &c : cases) {
        XSDateTime d;
        ASSERT_TRUE(d.fromXml(QString::fromLatin1(c.text))) << c.text;
        // The listed instants all lie after 1970 and are therefore positive, which leaves -1 free
        // as the mark for a text without a zone. Its expected value is computed here with the
        // machine's own zone.
        const qint64 expected = c.utcMs >= 0 ? c.utcMs
                                             : QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::LocalTime).toMSecsSinceEpoch();
        EXPECT_EQ(d.value().toMSecsSinceEpoch(), expected) << c.text;
    }
    // Refused in turn: an empty text, month 13, a space where the T belongs, a day-first date, and
    // an offset without two-digit hours and minutes.
    for (const char *bad : {"", "2024-13-01T00:00:00Z", "2024-01-02 03:04:05", "02/01/2024", "2024-01-02T03:04:05+3"}) {
        // The value starts as a recognisable date in 2000, so that a failed read which had already
        // stored part of its result would show.
        XSDateTime d(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
        EXPECT_FALSE(d.fromXml(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(d.value().date().year(), 2000) << "a refused text changed the value";
    }
}

TEST(SoapValueText, decimals_keep_their_digits)
{
    struct Case {
        const char *in;
        const char *out;
    } const cases[] = {
        {"0", "0"}, {"+12.50", "12.50"}, {"-0.000", "0.000"}, {"007.1", "7.1"}, {".5", "0.5"}, {"-3.", "-3"},
        {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789"},
    };
    // The scale is kept and the rest is normalised: a plus sign and leading zeros go, a bare ".5"
    // gains its zero, a trailing point is dropped, and a zero loses its minus but not its
    // decimals. The 39-digit case would lose digits if the value passed through a double on its
    // way.
    for (const auto &c : cases)
        EXPECT_EQ(XSDecimal(QString::fromLatin1(c.in)).toXml(), QString::fromLatin1(c.out)) << c.in;
    // Neither a decimal comma nor an exponent is accepted, and a lone point has no digits at all.
    // The constructor reports these by throwing, unlike the date-time reader, which returns false.
    for (const char *bad : {"", "1,5", "1e3", "abc", "1.2.3", "."})
        EXPECT_THROW(XSDecimal(QString::fromLatin1(bad)), SoapError) << bad;
    EXPECT_EQ(XSDecimal::fromDouble(0.1).toXml(), QStringLiteral("0.1"));
    // The decimal form has no exponent, so 1e20 is spelled out as a 1 and twenty zeros. The same
    // number written as Kind::Double further down is "1e+20".
    EXPECT_EQ(XSDecimal::fromDouble(1e20).toXml(), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(XSDecimal::fromDouble(-2.675).toXml(), QStringLiteral("-2.675"));
    // Infinity has no decimal digits to write, so the conversion throws.
    EXPECT_THROW(XSDecimal::fromDouble(std::numeric_limits<double>::infinity()), SoapError);
}

TEST(SoapValueText, numbers_and_booleans)
{
    qint16 s = 0;
    EXPECT_TRUE(ValueText::read(Kind::Int16, QStringLiteral("-32768"), &s));
    EXPECT_EQ(s, -32768);
    // 32768 is one past the largest 16-bit value; it must be refused and not wrap round to -32768.
    EXPECT_FALSE(ValueText::read(Kind::Int16, QStringLiteral("32768"), &s));
    quint8 b = 0;
    // Spaces around a number are ignored. 255 is the top of the unsigned byte, and the minus sign
    // in the next check falls below its range.
    EXPECT_TRUE(ValueText::read(Kind::Byte, QStringLiteral(" 255 "), &b));
    EXPECT_FALSE(ValueText::read(Kind::Byte, QStringLiteral("-1"), &b));
    qint64 l = 0;
    EXPECT_TRUE(ValueText::read(Kind::Int64, QStringLiteral("-9223372036854775808"), &l));
    EXPECT_EQ(l, std::numeric_limits<qint64>::min());
    qint32 i = 0;
    // A whole value is not enough for an integer kind: the decimal point itself makes the text
    // invalid.
    EXPECT_FALSE(ValueText::read(Kind::Int32, QStringLiteral("1.0"), &i));

    struct DoubleCase {
        double v;
        const char *text;
    } const doubles[] = {{0.1, "0.1"}, {-2.5, "-2.5"}, {1e20, "1e+20"}, {std::numeric_limits<double>::infinity(), "INF"},
                         {-std::numeric_limits<double>::infinity(), "-INF"}};
    for (const auto &c : doubles) {
        EXPECT_EQ(ValueText::write(Kind::Double, &c.v), QString::fromLatin1(c.text));
        double back = 0;
        ASSERT_TRUE(ValueText::read(Kind::Double, QString::fromLatin1(c.text), &back));
        // Exact equality is intended here: the written text must carry enough digits to give back
        // the same double. Infinities compare equal to themselves, so they fit in the same loop.
        EXPECT_EQ(back, c.v);
    }
    // NaN stays out of the table because it never compares equal to itself, so the round-trip
    // check above would fail even for a correct read.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ValueText::write(Kind::Double, &nan), QStringLiteral("NaN"));
    double comma = 0;
    EXPECT_FALSE(ValueText::read(Kind::Double, QStringLiteral("1,5"), &comma));

    bool flag = false;
    EXPECT_TRUE(ValueText::read(Kind::Boolean, QStringLiteral("1"), &flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(ValueText::read(Kind::Boolean, QStringLiteral("false"), &flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(ValueText::read(Kind::Boolean, QStringLiteral("yes"), &flag));

    // The length is given because the first byte is zero and would otherwise end the string at
    // once. The three bytes 00 FF 10 fill exactly four base64 characters, so no padding appears.
    const QByteArray bytes("\x00\xff\x10", 3);
    EXPECT_EQ(ValueText::write(Kind::Bytes, &bytes), QStringLiteral("AP8Q"));
    QByteArray back;
    EXPECT_TRUE(ValueText::read(Kind::Bytes, QStringLiteral("AP8Q"), &back));
    EXPECT_EQ(back, bytes);
    // The asterisk is outside the base64 alphabet. The text must be refused as a whole, not
    // decoded with the bad character skipped.
    EXPECT_FALSE(ValueText::read(Kind::Bytes, QStringLiteral("A*8Q"), &back));
}

} // namespace
