/*
 * Checks the key, parsing and formatting rules of NumEditKeys on plain values, without making a
 * widget. A key case draws text, caret and selection as one string; state() turns it into a
 * NumEditState, press() returns the new state, and picture() draws that again for the comparison.
 * The decimal separator is an argument of each call, a comma throughout these tests.
 */
#include "framework/numeditkeys.h"

#include "qtestapp.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// "12|,00" is the text 12,00 with the caret after 12; "1[2,0]0" has 2,0
// selected (the caret at the selection's start).
NumEditState state(const QString &picture)
{
    // The picture has to hold either one pair of brackets or one bar, as the positions are taken
    // from them.
    NumEditState s;
    QString text = picture;
    if (const int open = text.indexOf('['); open >= 0) {
        const int close = text.indexOf(']');
        s.selStart = open;
        // In "1[2,0]0" the brackets are at 1 and 5, so the selection starts at 1 and has 5 - 1 - 1
        // = 3 characters.
        s.selLength = close - open - 1;
        // The closing bracket goes first; removing the opening one would shift it by one.
        text.remove(close, 1);
        text.remove(open, 1);
    } else {
        s.selStart = text.indexOf('|');
        text.remove(s.selStart, 1);
    }
    s.text = text;
    return s;
}

// The reverse of state(), so that a failed comparison shows caret and selection as well as the
// text.
QString picture(const NumEditState &s)
{
    QString text = s.text;
    if (s.selLength > 0) {
        // The end mark goes in first, while selStart + selLength still counts in the unmarked
        // text.
        text.insert(s.selStart + s.selLength, ']');
        text.insert(s.selStart, '[');
    } else {
        text.insert(s.selStart, '|');
    }
    return text;
}

constexpr char16_t BS = NumEditKeys::Backspace;
constexpr char16_t CtrlC = NumEditKeys::CtrlC;
constexpr char16_t CtrlV = NumEditKeys::CtrlV;

// One row of the table: decimals is the limit given to press(), beep marks a refused key, and pass
// marks a key left to the edit itself, with the state unchanged.
struct KeyCase {
    const char *name;
    QString before;
    char16_t key;
    int decimals;
    QString after;
    bool beep;
    bool pass;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// bytes of the struct.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class NumEditKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumEditKeyTable, key_press)
{
    const KeyCase &c = GetParam();
    const NumEditKeyResult r = NumEditKeys::press(state(c.before), QChar(c.key), c.decimals, ',');
    EXPECT_EQ(picture(r.state), c.after);
    EXPECT_EQ(r.beep, c.beep);
    EXPECT_EQ(r.passToEdit, c.pass);
}

// With two decimals, 12,50 is full. A digit at its end beeps, while one typed inside is inserted
// and the last decimal falls off: 7 at "12,|50" makes 12,750, cut to 12,75. A new separator cuts
// in the same way, 1|2345 becoming 1,23. The minus toggles the sign and the caret moves along with
// its digit, but stays at 0 when it stood in front of the sign.
INSTANTIATE_TEST_SUITE_P(
    Typing, NumEditKeyTable,
    ::testing::Values(
        KeyCase{"digit_inserts_at_caret", "12|", u'3', 2, "123|", false, false},
        KeyCase{"digit_replaces_selection", "[12,00]", u'7', 2, "7|", false, false},
        KeyCase{"letter_beeps", "12|", u'a', 2, "12|", true, false},
        KeyCase{"blank_beeps", "12|", u' ', 2, "12|", true, false},
        KeyCase{"comma_is_the_separator", "1234|", u',', 2, "1234,|", false, false},
        KeyCase{"dot_becomes_the_separator", "1234|", u'.', 2, "1234,|", false, false},
        KeyCase{"second_separator_jumps_behind_the_first", "1|2,50", u',', 2, "12,|50", false, false},
        KeyCase{"second_separator_from_the_decimals", "12,5|0", u'.', 2, "12,|50", false, false},
        KeyCase{"separator_with_all_selected_replaces", "[12,50]", u',', 2, ",|", false, false},
        KeyCase{"separator_cuts_to_the_decimals", "1|2345", u',', 2, "1,|23", false, false},
        KeyCase{"separator_without_decimals_beeps", "12|", u',', 0, "12|", true, false},
        KeyCase{"full_decimals_at_end_beep", "12,50|", u'1', 2, "12,50|", true, false},
        KeyCase{"full_decimals_overwrite_inside", "12,|50", u'7', 2, "12,7|5", false, false},
        KeyCase{"full_decimals_overwrite_last", "12,5|0", u'7', 2, "12,57|", false, false},
        KeyCase{"integer_part_is_free", "1|2,50", u'9', 2, "19|2,50", false, false},
        KeyCase{"backspace_at_end_of_full_decimals", "12,50|", BS, 2, "12,5|", false, false},
        KeyCase{"backspace_inside_full_decimals_removes_one", "12,5|0", BS, 2, "12,|0", false, false},
        KeyCase{"backspace_deletes_selection", "1[2,5]0", BS, 2, "1|0", false, false},
        KeyCase{"copy_inside_full_decimals_keeps_them", "12,5|0", CtrlC, 2, "12,5|0", false, true},
        KeyCase{"paste_passes_to_the_edit", "12|", CtrlV, 2, "12|", false, true},
        KeyCase{"paste_at_end_of_full_decimals_beeps", "12,50|", CtrlV, 2, "12,50|", true, false},
        KeyCase{"nothing_in_front_of_the_minus", "|-12,00", u'5', 2, "|-12,00", true, false},
        KeyCase{"not_even_backspace_in_front_of_the_minus", "|-12,00", BS, 2, "|-12,00", true, false},
        KeyCase{"minus_makes_negative", "12,|00", u'-', 2, "-12,|00", false, false},
        KeyCase{"minus_makes_positive", "-12,|00", u'-', 2, "12,|00", false, false},
        KeyCase{"minus_from_the_front", "|-12,00", u'-', 2, "|12,00", false, false},
        KeyCase{"minus_on_zero_does_nothing", "0,0|0", u'-', 2, "0,0|0", false, false},
        KeyCase{"minus_with_all_selected_replaces", "[12,00]", u'-', 2, "-|", false, false},
        KeyCase{"digit_after_lone_minus", "-|", u'5', 2, "-5|", false, false}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// Dots and letters are skipped, and so is a second separator: 12,3,4 reads as 12,34. A minus
// counts only in front, so "12-" is 12, and text without digits gives 0.
TEST(NumEditKeys, parse_keeps_digits_and_the_first_separator)
{
    struct { QString text; double value; } cases[] = {
        {"1234,5", 1234.5},
        {"1.234,50", 1234.5},
        {"-12,00", -12.0},
        {"12,3,4", 12.34},
        {"", 0.0},
        {"-", 0.0},
        {",", 0.0},
        {"abc", 0.0},
        {"-0,05", -0.05},
        {"12-", 12.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(NumEditKeys::parse(c.text, ','), c.value) << c.text.toStdString();
}

// A value that rounds to zero loses its sign: -0.001 with two decimals is 0,00, not -0,00. With no
// decimals the separator goes too.
TEST(NumEditKeys, formats_plain_and_grouped)
{
    struct { double value; int decimals; QString plain, grouped; } cases[] = {
        {1234.5, 2, "1234,50", "1.234,50"},
        {-1234567.891, 2, "-1234567,89", "-1.234.567,89"},
        {0, 2, "0,00", "0,00"},
        {999, 0, "999", "999"},
        {1000, 0, "1000", "1.000"},
        {-0.001, 2, "0,00", "0,00"},
        {12.5, 3, "12,500", "12,500"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NumEditKeys::plain(c.value, c.decimals, ','), c.plain);
        EXPECT_EQ(NumEditKeys::grouped(c.value, c.decimals, ',', '.'), c.grouped);
    }
}

} // namespace
