/*
 * Checks the text routines against fixed inputs and results: filling and trimming, digit
 * filtering, check digits and the two texts of a bank slip. The slip tests start from one valid
 * pair, spoil a single position at a time and look at whether the text is refused, accepted or
 * raises an error.
 */
#include "framework/textroutines.h"

#include "qtestapp.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace framework;

namespace {

struct FillCase {
    // Carried along because a std::function cannot print which routine it holds when a case fails.
    const char *routine;
    std::function<QString(const QString &, int)> fn;
    QString text;
    int width;
    QString expected;
};

TEST(TextRoutines, filling_and_alignment_count_the_fill_from_the_untrimmed_text)
{
    // The fill is the width less the untrimmed length, put beside the trimmed text: "  ab" in 5
    // gets one blank and gives " ab", shorter than 5. Centraliza halves the fill and rounds down,
    // on the left only: "ab" in 7 gets 5 / 2 = 2 blanks.
    const FillCase cases[] = {
        {"AlinhaDireita", AlinhaDireita, "ab", 5, "   ab"},
        {"AlinhaDireita", AlinhaDireita, "  ab", 5, " ab"},
        {"AlinhaDireita", AlinhaDireita, "abcdef", 3, "abc"},
        {"AlinhaDireita", AlinhaDireita, "", 3, "   "},
        {"AlinhaDireita", AlinhaDireita, "ab", 0, ""},
        {"AlinhaEsquerda", AlinhaEsquerda, "abcdef", 3, "abc"},
        {"AlinhaEsquerda", AlinhaEsquerda, "ab", 5, "ab   "},
        {"AlinhaEsquerda", AlinhaEsquerda, " ab ", 6, "ab  "},
        {"CompletaEspacos", CompletaEspacos, "abcdef", 3, "abcdef"},
        {"CompletaEspacos", CompletaEspacos, "ab", 4, "ab  "},
        {"CompletaEspacos", CompletaEspacos, "  ab", 4, "ab"},
        {"Centraliza", Centraliza, "ab", 7, "  ab"},
        {"Centraliza", Centraliza, "ab", 8, "   ab"},
        {"Centraliza", Centraliza, "abcdef", 3, "abcdef"},
        {"Centraliza", Centraliza, " ab ", 8, "  ab"},
        {"ZerosEsquerda", ZerosEsquerda, "123", 7, "0000123"},
        {"ZerosEsquerda", ZerosEsquerda, "12345678", 7, "12345678"},
        {"ZerosEsquerda", ZerosEsquerda, " 12", 5, "0012"},
    };
    for (const FillCase &c : cases)
        EXPECT_EQ(c.fn(c.text, c.width), c.expected)
            << c.routine << "(\"" << c.text.toStdString() << "\", " << c.width << ")";
}

TEST(TextRoutines, trimming_removes_blanks_only)
{
    struct { QString text; QString left, right, both; } cases[] = {
        {"   x", "x", "   x", "x"},
        {"x   ", "x   ", "x", "x"},
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"    ", "", "", ""},
        {"\tx\t", "\tx\t", "\tx\t", "\tx\t"},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TiraEspacosEsquerda(c.text), c.left);
        EXPECT_EQ(TiraEspacosDireita(c.text), c.right);
        EXPECT_EQ(TiraEspacos(c.text), c.both);
    }
}

TEST(TextRoutines, digits_only_and_repetition)
{
    EXPECT_EQ(SoNumeros("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(SoNumeros("abc"), "");
    EXPECT_EQ(SoNumeros("١٢3"), "3"); // only the characters 0 to 9 are digits
    EXPECT_EQ(Replica('-', 4), "----");
    EXPECT_EQ(Replica('-', 0), "");
    EXPECT_EQ(Replica('-', -2), "");
}

TEST(TextRoutines, digito_modulo_by_modulus)
{
    // 261533 modulo 10, weights 2 and 1 from the right with the digits of each product added: 6 +
    // 3 + 1 + 1 + 3 + 2 = 16, so 4. Modulo 11, weights 2 to 7: 6 + 9 + 20 + 5 + 36 + 14 = 90,
    // remainder 2, so 9.
    struct { QString number; int modulo; int expected; } cases[] = {
        {"261533", 10, 4},        // the banking standard's own example
        {"2615-33", 10, 4},       // separators take no weight
        {"2.615.33", 10, 4},
        {"0", 10, 0},
        {"", 10, 0},
        {"123456", 11, 0},        // r = 1 gives 0
        {"01230067896", 11, 0},
        {"261533", 11, 9},
        {"261533", 7, 0},         // any other modulus gives 0
        {"999", 7, 0},
        {"123", 0, 0},            // no modulus at all: 0, never a division by zero
    };
    for (const auto &c : cases)
        EXPECT_EQ(DigitoModulo(c.number, c.modulo), c.expected)
            << c.number.toStdString() << " mod " << c.modulo;
}

TEST(TextRoutines, digito_modulo11_of_up_to_seven_digits)
{
    EXPECT_EQ(DigitoModulo11("1"), "9"); // 0000001: s = 2, r = 2
    EXPECT_EQ(DigitoModulo11("0000001"), "9");
    EXPECT_EQ(DigitoModulo11("7"), "8");
    // 106 is the sum with weights 2 to 7 from the right and 2 again for the seventh digit; 106 mod
    // 11 is 7, and 11 - 7 = 4. A weight of 8 there would give 112 and the digit 9.
    EXPECT_EQ(DigitoModulo11("1234567"), "4");
    EXPECT_EQ(DigitoModulo11("0"), "0");
    EXPECT_EQ(DigitoModulo11(" 1 "), "9");
    EXPECT_THROW(DigitoModulo11("12a"), std::invalid_argument);
    EXPECT_THROW(DigitoModulo11("12345678"), std::invalid_argument);
}

// A bank slip of the banking standard's documentation and its typed line.
const QString BarCode = "00193373700000001000500940144816060680935031";
// By index: check digits at 9, 20 and 31, each closing its field, the general digit at 32, and the
// last fourteen digits from 33 on.
const QString TypedLine = "00190500954014481606906809350314337370000000100";

// What both slip texts share: one digit short or one too many is refused,
// and a character that is not a digit (bad, put at position `at` of the
// valid text) is an error, not a refusal.
void expectLengthAndDigitsChecked(bool (*valida)(const QString &), const QString &valid,
                                  const QString &extraDigit, int at, QChar bad)
{
    EXPECT_FALSE(valida(valid.left(valid.size() - 1)));
    EXPECT_FALSE(valida(valid + extraDigit));
    QString wrong = valid;
    wrong[at] = bad;
    // The length is right here, so the error can come only from the character.
    EXPECT_THROW(valida(wrong), std::invalid_argument);
}

TEST(TextRoutines, bar_code_general_check_digit)
{
    EXPECT_TRUE(ValidaCodigoBarras(BarCode));
    // Position 4 holds the general digit; of the ten possible values just the original 3 may pass.
    for (int digit = 0; digit <= 9; ++digit) {
        QString code = BarCode;
        code[4] = QChar('0' + digit);
        EXPECT_EQ(ValidaCodigoBarras(code), code == BarCode) << digit;
    }
    QString swapped = BarCode; // two digits exchanged: caught
    // These positions hold 5 and 0, so the exchange does change the code.
    std::swap(swapped[20], swapped[21]);
    EXPECT_FALSE(ValidaCodigoBarras(swapped));
    expectLengthAndDigitsChecked(ValidaCodigoBarras, BarCode, "0", 10, 'A');
}

TEST(TextRoutines, typed_line_checks_the_three_field_digits_only)
{
    EXPECT_TRUE(ValidaLinhaDigitavel(TypedLine));
    for (int position : {9, 20, 31}) { // each field's check digit
        QString line = TypedLine;
        // One more than the right digit, with 9 wrapping to 0, as happens at position 20.
        line[position] = QChar('0' + (line[position].unicode() - '0' + 1) % 10);
        EXPECT_FALSE(ValidaLinhaDigitavel(line)) << position;
    }
    QString general = TypedLine; // the general digit and the value are not examined
    general[32] = '0';
    general[46] = '9';
    EXPECT_TRUE(ValidaLinhaDigitavel(general));
    expectLengthAndDigitsChecked(ValidaLinhaDigitavel, TypedLine, "1", 5, '.');
}

} // namespace
