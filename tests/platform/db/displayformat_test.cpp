/*
 * Runs formatDisplay over a table of values and masks and compares the text with its Brazilian
 * form: point for thousands, comma for decimals, day before month.
 */
#include "platform/db/displayformat.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

using platform::db::formatDisplay;

namespace {

struct DisplayCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *label;
    QVariant value;
    const char *mask;
    const char *expected;
};

class DisplayFormat : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayFormat, shows_values_in_brazilian_style)
{
    const DisplayCase &c = GetParam();
    EXPECT_EQ(formatDisplay(c.value, QString::fromUtf8(c.mask)).toStdString(), c.expected);
}

// mm is the month in dd/mm/yyyy but the minutes right after hh, so 14:07 under hh:mm gives 14:07
// and not 14:01. The double 2.675 lies slightly below its decimal form, yet must show 2,68:
// rounding the exact binary value would give 2,67.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFormat,
    testing::Values(
        DisplayCase{"money", 1234567.891, "##,###,##0.00", "1.234.567,89"},
        DisplayCase{"money_small", 0.5, "##,###,##0.00", "0,50"},
        DisplayCase{"money_negative", -1234.5, "##,###,##0.00", "-1.234,50"},
        DisplayCase{"money_half_even", 2.675, "##,###,##0.00", "2,68"},
        DisplayCase{"percent_is_literal", 12.5, "##,###,##0.00%", "12,50%"},
        DisplayCase{"four_decimals", 15.5, "##,###,##0.0000", "15,5000"},
        DisplayCase{"weight", 1000.0, "##,###,##0.000", "1.000,000"},
        DisplayCase{"optional_decimals", 3.1, "0.##", "3,1"},
        DisplayCase{"integer_column", 42, "##,###,##0.00", "42,00"},
        DisplayCase{"date", QDate(2024, 1, 5), "DD/MM/YYYY", "05/01/2024"},
        DisplayCase{"date_time", QDateTime(QDate(2024, 1, 5), QTime(14, 7)), "dd/mm/yyyy hh:nn", "05/01/2024 14:07"},
        DisplayCase{"minutes_after_hours", QDateTime(QDate(2024, 1, 5), QTime(14, 7)), "hh:mm", "14:07"},
        DisplayCase{"null", QVariant(), "##0.00", ""},
        DisplayCase{"no_mask_number", 12.5, "", "12,5"},
        DisplayCase{"no_mask_text", QStringLiteral("Situação"), "", "Situação"}),
    [](const testing::TestParamInfo<DisplayCase> &info) { return std::string(info.param.label); });

} // namespace
