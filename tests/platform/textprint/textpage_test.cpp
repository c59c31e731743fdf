/*
 * Checks the page as a grid of character cells addressed by row and column, both counted from 1. A
 * parameterised test applies a list of writes to row 1 and compares the resulting line; the other
 * tests cover styles per cell, refused positions and the line count. Writes apply in order, and a
 * later one replaces the cells it covers.
 */
#include "platform/textprint/textpage.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::textprint;

namespace {

struct WriteCase {
    const char* name;
    std::vector<std::tuple<int, QString>> writes;  // column, text on row 1
    QString expected;
};

class TextPageWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(TextPageWrites, places_text_cell_by_cell)
{
    TextPage page;
    for (const auto& [column, text] : GetParam().writes)
        page.write(1, column, text);
    EXPECT_EQ(page.line(1), GetParam().expected);
}

// Cells skipped by a write are filled with spaces: "A" in column 1 and three spaces from column 10
// give a line of 12 cells. Trailing spaces count as text once written.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextPageWrites,
    ::testing::Values(
        WriteCase{"spaces_before_a_text", {{5, "ABC"}}, "    ABC"},
        WriteCase{"later_text_overwrites_inside", {{1, "ABCDEF"}, {3, "xy"}}, "ABxyEF"},
        WriteCase{"overwrite_reaching_past_the_end_extends", {{1, "ABC"}, {3, "wxyz"}}, "ABwxyz"},
        WriteCase{"written_spaces_are_kept", {{1, "A"}, {10, "   "}}, "A           "},
        WriteCase{"control_characters_become_spaces", {{1, "um\ndois\tt\fr"}}, "um dois t r"},
        WriteCase{"text_past_the_page_width_is_kept", {{88, "ABCDEFG"}}, QString(87, ' ') + "ABCDEFG"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextPage, keeps_attributes_per_cell_and_splits_rows_into_runs)
{
    TextPage page;
    page.write(2, 1, "NORMAL ");
    page.write(2, 8, "BOLD", TextStyle::Bold);
    page.write(2, 10, "XX", TextStyle::Condensed);  // overwrites "LD"

    EXPECT_EQ(page.line(2), "NORMAL BOXX");
    EXPECT_EQ(page.styleAt(2, 9), TextStyles(TextStyle::Bold));
    EXPECT_EQ(page.styleAt(2, 10), TextStyles(TextStyle::Condensed));
    // A run ends where the style changes. Columns 1-7 are normal, 8-9 bold and 10-11 condensed,
    // which gives three runs.
    const QList<TextSegment> runs = page.segments(2);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].text, "NORMAL ");
    EXPECT_EQ(runs[1].column, 8);
    EXPECT_EQ(runs[1].text, "BO");
    EXPECT_EQ(runs[2].column, 10);
    EXPECT_EQ(runs[2].text, "XX");
    EXPECT_EQ(page.line(1), QString());
    EXPECT_EQ(page.lineCount(), 2);
}

TEST(TextPage, refuses_positions_before_the_first_row_or_column)
{
    TextPage page;
    EXPECT_THROW(page.write(0, 1, "x"), std::invalid_argument);
    EXPECT_THROW(page.write(1, 0, "x"), std::invalid_argument);
    // A refused write must not leave an empty row behind.
    EXPECT_EQ(page.lineCount(), 0);
}

TEST(TextPage, an_empty_text_marks_its_row)
{
    TextPage page;
    // Nothing is stored in the cells, yet the page now reaches down to row 3.
    page.write(3, 1, QString());
    EXPECT_EQ(page.lineCount(), 3);
    EXPECT_EQ(page.line(3), QString());
}

}  // namespace
