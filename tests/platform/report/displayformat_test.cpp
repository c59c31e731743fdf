/*
 * Pins down how numbers, dates and other values turn into display text. Two parameterised suites
 * run tables of value, mask and expected text through DisplayFormat, with Brazilian separators
 * unless a locale is passed. The last test then requires platform::db::formatDisplay to give the
 * same text as DisplayFormat::format for every pairing of its values and masks, so the two entry
 * points must change together.
 */
#include "platform/report/displayformat.h"

#include "platform/db/displayformat.h"
#include "platform/db/pgvalue.h"

#include <gtest/gtest.h>

using platform::report::DisplayFormat;

namespace {

struct NumberCase {
    double value;
    const char* mask;
    const char* expected;
};

class NumberMasks : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberMasks, format_in_brazilian_portuguese)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(DisplayFormat::formatNumber(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
        << c.value << " " << c.mask;
}

// Ties are judged on the decimal text. As binary, 2.675 lies just below the tie and 2.665 just
// above it, which would give 2,67 for both; on the text they go to the even digit, 2,68 and 2,66.
// A value that rounds to zero loses its sign, so -0.001 gives 0,00. A second section brings its
// own sign or brackets, so -5 gives (5,00), and a percent sign is plain text that does not
// multiply by 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberMasks,
    ::testing::Values(NumberCase{1234567.891, "##,###,##0.00", "1.234.567,89"},
                      NumberCase{0.0, "##,###,##0.00", "0,00"},
                      NumberCase{-1234.5, "#,##0.00", "-1.234,50"},
                      NumberCase{999.999, "#,##0.00", "1.000,00"},
                      // half to even on the shortest decimal text, not on the binary value
                      NumberCase{2.675, "#,##0.00", "2,68"},
                      NumberCase{2.665, "#,##0.00", "2,66"},
                      NumberCase{0.5, "0", "0"},
                      NumberCase{1.5, "0", "2"},
                      NumberCase{12, "0000", "0012"},
                      NumberCase{5.5, "000.00", "005,50"},
                      NumberCase{24, "00000.0", "00024,0"},
                      NumberCase{1234.5, "########0.00", "1234,50"},
                      NumberCase{12.5, "##,###,##0.00%", "12,50%"},
                      NumberCase{1500, "R$ #,##0.00", "R$ 1.500,00"},
                      NumberCase{3.1, "#,##0.##", "3,1"},
                      NumberCase{3.0, "#,##0.##", "3"},
                      NumberCase{-0.001, "0.00", "0,00"},
                      NumberCase{-5, "0.00;(0.00)", "(5,00)"},
                      NumberCase{0, "0.00;-0.00;zero", "zero"},
                      NumberCase{1e15, "#,##0", "1.000.000.000.000.000"},
                      // masks of the statements
                      NumberCase{1234.5, ",#0.00##", "1.234,50"},
                      NumberCase{1234.56789, ",#0.00##", "1.234,5679"},
                      NumberCase{-12.34, "#,0.0;-#,0.0", "-12,3"},
                      NumberCase{-5, "#,0.00;(#,0.00)", "(5,00)"},
                      NumberCase{7, "0 %", "7 %"}));

TEST(DisplayFormat, uses_the_locale_separators_it_is_given)
{
    EXPECT_EQ(DisplayFormat::formatNumber(1234.5, "#,##0.00", QLocale::c()), "1,234.50");
}

struct DateCase {
    QDateTime value;
    const char* mask;
    const char* expected;
};

class DateMasks : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateMasks, format)
{
    EXPECT_EQ(DisplayFormat::formatDateTime(GetParam().value, GetParam().mask), GetParam().expected);
}

// MM is the month in a date but the minutes next to hours: in "dd/mm/yy hh:mm" the first gives 12
// and the second 59. NN is the minutes wherever it stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateMasks,
    ::testing::Values(DateCase{QDateTime(QDate(2026, 3, 5), QTime(7, 9, 4)), "DD/MM/YYYY", "05/03/2026"},
                      DateCase{QDateTime(QDate(2026, 3, 5), QTime(7, 9, 4)), "HH:MM", "07:09"},
                      DateCase{QDateTime(QDate(2026, 3, 5), QTime(7, 9, 4)), "dd/mm/yyyy hh:nn:ss",
                               "05/03/2026 07:09:04"},
                      DateCase{QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)), "dd/mm/yy hh:mm",
                               "31/12/26 23:59"}));

TEST(DisplayFormat, formats_by_the_type_of_the_value)
{
    // An invalid value gives empty text even with a number mask, not a formatted zero.
    EXPECT_EQ(DisplayFormat::format(QVariant(), "#,##0.00"), "");
    EXPECT_EQ(DisplayFormat::format(QVariant(1234.5), "#,##0.00"), "1.234,50");
    // Without a mask a number still gets the decimal comma, and a date its day/month/year form.
    EXPECT_EQ(DisplayFormat::format(QVariant(0.1)), "0,1");
    EXPECT_EQ(DisplayFormat::format(QVariant(42)), "42");
    EXPECT_EQ(DisplayFormat::format(QVariant(QDate(2026, 1, 2))), "02/01/2026");
    // A number mask leaves text untouched.
    EXPECT_EQ(DisplayFormat::format(QVariant(QStringLiteral("texto")), "#,##0.00"), "texto");
}

TEST(DisplayFormat, grids_fields_and_reports_show_a_value_alike)
{
    // Numbers of every type the cells hold, through masks with sections.
    const QVariant valores[] = {QVariant(-1234.5), QVariant(0.0), QVariant(2.675), QVariant(qlonglong(-7)),
                                QVariant(int(1000000)), QVariant(0.004), QVariant::fromValue(static_cast<long>(12))};
    const char *const mascaras[] = {"#,##0.00;(#,##0.00);zero", "##,###,##0.00", "0.0#;-0.0#", "#,##0%", "R$ #,##0.00",
                                    ""};
    for (const QVariant &v : valores)
        for (const char *m : mascaras)
            EXPECT_EQ(platform::db::formatDisplay(v, QString::fromLatin1(m)), DisplayFormat::format(v, QString::fromLatin1(m)))
                << v.toString().toStdString() << " " << m;
    // Dates, date-times and times too, through every kind of date mask.
    const QVariant datas[] = {QVariant(QDate(2026, 3, 5)), QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 7))),
                              QVariant(QTime(7, 9, 4))};
    const char *const mascarasData[] = {"DD/MM/YYYY", "dd/mm/yy hh:mm", "HH:MM:SS", "MM:SS", "dd \"de\" mm", "YYYYMMDD", ""};
    for (const QVariant &v : datas)
        for (const char *m : mascarasData)
            EXPECT_EQ(platform::db::formatDisplay(v, QString::fromLatin1(m)), DisplayFormat::format(v, QString::fromLatin1(m)))
                << v.toString().toStdString() << " " << m;
    // The loops above prove only that both functions agree, so these lines fix the text itself.
    // Here MM is the minutes although no hour stands before it, because seconds follow.
    EXPECT_EQ(platform::db::formatDisplay(QDateTime(QDate(2026, 3, 5), QTime(7, 9, 4)), "MM:SS"), "09:04");
    EXPECT_EQ(platform::db::formatDisplay(-1234.5, "#,##0.00;(#,##0.00);zero"), "(1.234,50)");
    EXPECT_EQ(platform::db::formatDisplay(0.0, "#,##0.00;(#,##0.00);zero"), "zero");
    EXPECT_TRUE(platform::db::isNumberType(QVariant::fromValue(static_cast<long>(12)).typeId()));
}

}  // namespace
