/*
 * Checks the number masks and the date and time formatting of the tickets. A table of mask, value
 * and expected text feeds one parameterised test, which formats with the default NumberFormat. The
 * other tests pass their own separators or call the date and time functions directly.
 */
#include "purchase_orders/settlement/tickets/ticketnumbers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace purchase_orders::tickets;

namespace {

struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

class TicketMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(TicketMask, formats_with_the_regional_characters)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(NumberMask(c.mask).format(c.value, NumberFormat{}).toStdString(), c.expected);
}

// A mask sets a minimum width, so 12345 passes whole through "0000". Exact ties go to the even
// digit: 20.125 gives 20,12 and 143.75 gives 143,8. A negative value that rounds to zero, as
// -0.004 does, loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Masks, TicketMask,
    ::testing::Values(MaskCase{"0", 7, "7"}, MaskCase{"0000", 12, "0012"}, MaskCase{"0000", 12345, "12345"},
                      MaskCase{"000", 0, "000"}, MaskCase{"000.0", 141.25, "141,2"},  // tie: half to even
                      MaskCase{"000.0", 143.75, "143,8"}, MaskCase{"00.00", 20.1, "20,10"},
                      MaskCase{"00.00", 20.125, "20,12"}, MaskCase{"00.00", 20.135, "20,14"},
                      MaskCase{"000.00", 1234.5, "1234,50"}, MaskCase{"0000.00", 15471.5, "15471,50"},
                      MaskCase{"00000.0", 24, "00024,0"}, MaskCase{"0000.0", 0.5, "0000,5"},
                      MaskCase{"#,##0.00", 1433, "1.433,00"}, MaskCase{"#,##0.00", 1234567.891, "1.234.567,89"},
                      MaskCase{"#,##0.00", 0.004, "0,00"}, MaskCase{"#,##0.00", -0.004, "0,00"},
                      MaskCase{"#,##0.00", -1500.5, "-1.500,50"}, MaskCase{"########0.00", 1433, "1433,00"},
                      MaskCase{"########0.00", 999.995, "1000,00"}));

TEST(TicketNumbers, grouping_and_decimal_characters_are_the_callers)
{
    const NumberFormat us{QLatin1Char(','), QLatin1Char('.')};
    EXPECT_EQ(masks::Grouped.format(1234.56, us), "1,234.56");
    EXPECT_EQ(masks::TwoTwo.format(301.5 / 15, us), "20.10");
}

TEST(TicketNumbers, times_are_hours_and_minutes_and_refuse_other_text)
{
    EXPECT_EQ(formatTime("7:05"), "07:05");
    EXPECT_EQ(formatTime("07:05:59"), "07:05");
    // Text that is no time throws, whereas an invalid date gives empty text.
    EXPECT_THROW(formatTime("sete horas"), std::invalid_argument);
    EXPECT_EQ(formatDate(QDate(2026, 3, 4)), "04/03/2026");
    EXPECT_EQ(formatDate(QDate()), "");
}

}  // namespace
