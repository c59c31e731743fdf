/*
 * Checks the text, date, check-digit, mask and money routines that bank slips are built from.
 * Worked values pin down the edge cases, such as overflow, empty input and rounding. Two groups
 * compare instead: the check digits run against slow reference versions over random numbers, and
 * the field buffer must agree with the general formatter, refusals included. The tests share no
 * state and can run in any order.
 */
#include "bankslipserror.h"
#include "currency.h"
#include "fieldbuffer.h"
#include "routines.h"
#include "bsCobranca.h"

#include "testtitles.h"

#include <gtest/gtest.h>

#include <random>

using namespace bank_slips;

namespace {

// One call of FormatarCampo and its result. With esquerda true the text stands left and is filled
// behind; with false it stands right and is filled in front. The strings are UTF-16 so that
// accents and control characters arrive unchanged.
struct FieldCase
{
    const char16_t *texto;
    int tamanho;
    bool esquerda;
    char16_t preenchimento;
    const char16_t *esperado;
};

} // namespace

TEST(FormatarCampo, formats_each_case_of_the_table)
{
    // Traced: "  12 " in 4 places is trimmed to "12" and filled to "0012". In the row of accented
    // capitals Å, Ø and Ý become blanks while the others lose their accents, so 27 characters stay
    // 27. A text that is too long is cut only when it stands left.
    const FieldCase cases[] = {
        {u"ação", 6, true, u'Z', u"ACAOZZ"},
        {u"ação", 6, true, u'*', u"ACAO  "},      // an asterisk is no letter or digit: blank fill
        {u"7", 3, false, u'x', u"XX7"},            // a letter fill ends in capitals
        {u"00345", 3, false, u'0', u"345"},        // zeros in front may go
        {u"abcdef", 3, true, u' ', u"ABC"},        // a text field keeps its leftmost characters
        {u"", 4, false, u'0', u"0000"},
        {u"  12 ", 4, false, u'0', u"0012"},
        {u"\t\r\n 12\x01", 4, false, u'0', u"0012"}, // every character up to U+0020 is trimmed
        {u"straße", 6, true, u' ', u"STRA E"},      // ß stays one character (and is no allowed letter)
        {u"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝ", 27, true, u' ', u"AAAAA CEEEEIIIINOOOOO UUUU "},
        {u"a#b%c{d}", 8, true, u' ', u"A#B%C{D}"},
        {u"x\u00AAy", 3, true, u' ', u"X Y"},       // inside the text a replaced character stays
        {u"\U0001F600z", 3, true, u'.', u" Z "},    // one character beyond the BMP is one blank
        {u"12", 0, false, u'0', u""},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        EXPECT_EQ(FormatarCampo(QString::fromUtf16(c.texto), c.tamanho, c.esquerda, QChar(c.preenchimento)),
                  QString::fromUtf16(c.esperado));
    }
}

TEST(FormatarCampo, refuses_a_numeric_value_that_does_not_fit_its_width)
{
    for (const char *value : {"12345", "1000", "A123", "10000"}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(FormatarCampo(QString::fromLatin1(value), 3, false, u'0'), BankSlipError);
    }
    // The refusal comes with right alignment and not with the zero fill: a blank fill does not let
    // the value be cut either.
    EXPECT_THROW(FormatarCampo(u"12345", 4, false, u' '), BankSlipError);
    try {
        FormatarCampo(u"12345", 4, false, u'0');
        // Without this a call that returns normally would skip the catch block, and the test would
        // pass with nothing checked.
        FAIL() << "no error";
    } catch (const BankSlipError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O valor \"12345\" não cabe em um campo numérico de 4 posições"));
    }
}

TEST(FatorVencimento, counts_days_from_1997_10_07_and_restarts_at_1000_after_9999)
{
    // The factor is the number of days since 1997-10-07. Day 9999 is 2025-02-21; day 10000 would
    // need a fifth digit, so it becomes 1000 and a cycle then lasts 9000 days, which brings 1000
    // back on 2049-10-14.
    const struct { QDate data; int fator; } cases[] = {
        {QDate(1997, 10, 7), 0},     {QDate(1997, 10, 8), 1},     {QDate(2000, 7, 3), 1000},
        {QDate(2025, 2, 21), 9999},  {QDate(2025, 2, 22), 1000},  {QDate(2025, 2, 23), 1001},
        {QDate(2049, 10, 13), 9999}, {QDate(2049, 10, 14), 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(fatorVencimentoNumero(c.data), c.fator);
        EXPECT_EQ(FatorVencimento(c.data), QString::number(c.fator));
    }
    // 2025-02-22 + 8999 days closes the second cycle.
    EXPECT_EQ(QDate(2025, 2, 22).addDays(8999), QDate(2049, 10, 13));
}

TEST(FatorVencimento, refuses_an_unset_date_or_one_before_the_base)
{
    EXPECT_THROW(FatorVencimento(QDate()), BankSlipError);
    try {
        FatorVencimento(QDate(1997, 10, 6));
        FAIL() << "no error";
    } catch (const BankSlipError &e) {
        EXPECT_TRUE(e.message().contains("06/10/1997")) << e.what();
        EXPECT_TRUE(e.message().contains("anterior a 07/10/1997")) << e.what();
    }
}

TEST(Modulos, give_the_check_digits_of_the_worked_examples)
{
    // The single digit weighs 2, and 10 - 2 = 8. An empty number has sum 0 and gives 0, not 10.
    EXPECT_EQ(Modulo10(u"1"), "8");
    EXPECT_EQ(Modulo10(u""), "0");
    // 3*2=6, 3*1=3, 5*2=10 -> 1+0, 1*1=1, 6*2=12 -> 1+2, 2*1=2: 6+3+1+1+3+2 = 16 -> 4
    EXPECT_EQ(Modulo10(u"261533"), "4");
    // Remainder 0 would give 11 - 0 = 11, which is no single digit and becomes 0.
    EXPECT_EQ(Modulo11(u"0", 9, false), "0");
    // 1*2 = 2 ... "5" weighs 2: 10 mod 11 = 10 -> Resto gives the two characters "10".
    EXPECT_EQ(Modulo11(u"5", 9, true), "10");
    EXPECT_EQ(Modulo11(u"5", 9, false), "1");
    // "6" weighs 2: 12 mod 11 = 1 -> 11 - 1 = 10 -> 0.
    EXPECT_EQ(Modulo11(u"6", 9, false), "0");
    EXPECT_EQ(Modulo11Base9(u"6"), "0");
    // weights cycle 2..Base: "1111111111" with Base 9 = 2+3+..+9+2+3 = 49 -> r 5 -> 6
    EXPECT_EQ(Modulo11(u"1111111111", 9, true), "5");
    EXPECT_EQ(Modulo11(u"1111111111", 9, false), "6");
    // Base 7: 2+3+4+5+6+7+2+3+4+5 = 41 -> r 8 -> 3
    EXPECT_EQ(Modulo11(u"1111111111", 7, false), "3");
    // The alternative differs from Modulo11 at remainder 0, where it gives 1 instead of 0. For the
    // other remainders tried here it is 11 - r, with 10 turned into 0.
    EXPECT_EQ(Modulo11Alternativo(u"0", 9, false), "1");   // r = 0
    EXPECT_EQ(Modulo11Alternativo(u"6", 9, false), "0");   // r = 1
    EXPECT_EQ(Modulo11Alternativo(u"1", 9, false), "9");   // r = 2
    EXPECT_EQ(Modulo11Alternativo(u"5", 9, true), "10");
    // weights 0,1,9,7,3,1,9,... : 1*0 + 2*1 + 3*9 + 4*7 = 57 -> 7
    EXPECT_EQ(Modulo10Pesos1973(u"1234"), "7");
    // 21 digits is the longest number accepted. After the leading 0 the weights 1, 9, 7, 3 add up
    // to 20 five times, so the sum is 100 and the digit 0.
    EXPECT_EQ(Modulo10Pesos1973(u"111111111111111111111"), QString::number((0 + 1 + 9 + 7 + 3 + 1 + 9 + 7 + 3 + 1 + 9 + 7 + 3 + 1 + 9 + 7 + 3 + 1 + 9 + 7 + 3) % 10));
}

// The check digits by their definition, one digit at a time, against the
// routines over random numbers of every length up to 60 and each base.
int modulo10Reference(const std::string &d)
{
    int sum = 0, weight = 2;
    for (size_t i = d.size(); i-- > 0;) {
        const int p = (d[i] - '0') * weight;
        // A product has at most two digits, so this adds them: 9 * 2 = 18 counts as 1 + 8 = 9.
        sum += p / 10 + p % 10;
        weight = 3 - weight;
    }
    // The outer remainder turns 10 into 0 when the sum ends in 0.
    return (10 - sum % 10) % 10;
}

int modulo11Reference(const std::string &d, int base)
{
    int sum = 0, weight = 2;
    // The test comes before the decrement, so the body sees the last index down to 0 and the
    // unsigned counter is not used after it wraps.
    for (size_t i = d.size(); i-- > 0;) {
        sum += (d[i] - '0') * weight;
        // With base 2 the weight stays at 2 throughout. The function returns the bare remainder,
        // not a check digit, to match modulo11Remainder.
        weight = weight == base ? 2 : weight + 1;
    }
    return sum % 11;
}

TEST(Modulos, agree_with_their_definition_for_every_length_and_base)
{
    // A fixed seed repeats the same numbers on each run, so a failure can be reproduced.
    std::mt19937 rng(1973);
    for (int length = 0; length <= 60; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::string d;
            for (int i = 0; i < length; ++i)
                d += char('0' + rng() % 10);
            SCOPED_TRACE(d);
            EXPECT_EQ(modulo10(d), modulo10Reference(d));
            // The same number given in two pieces, split anywhere.
            const size_t split = rng() % (d.size() + 1);
            // The split may fall at either end, leaving one piece empty. Weights must run on
            // across the join: "12" and "3" give 3*2 + 2*1 + 1*2 = 10, hence 0, as "123" does.
            EXPECT_EQ(modulo10(std::string_view(d).substr(0, split), std::string_view(d).substr(split)),
                      modulo10Reference(d))
                << "split " << split;
            for (int base = 2; base <= 9; ++base)
                EXPECT_EQ(modulo11Remainder(d, base), modulo11Reference(d, base)) << "base " << base;
        }
    }
    // A non-digit anywhere, in an eight-digit step or after them.
    for (int at = 0; at < 20; ++at) {
        // '/' and ':' stand right next to '0' and '9' in ASCII, and \xb9 is '9' with the top bit
        // set, so a range check that is off by one or drops that bit would let them through.
        for (char c : {'/', ':', ' ', 'a', '\xb9'}) {
            // Twenty digits make two steps of eight and four left over, so the bad character
            // visits both kinds of place.
            std::string d(20, '5');
            d[size_t(at)] = c;
            EXPECT_THROW(modulo10(d), ConversionError) << at;
            EXPECT_THROW(modulo10(std::string_view(d).substr(0, 7), std::string_view(d).substr(7)), ConversionError)
                << at;
            EXPECT_THROW(modulo11Remainder(d, 9), ConversionError) << at;
            EXPECT_THROW(modulo11Remainder(d, 7), ConversionError) << at;
        }
    }
}

// Zn in a rule's buffer is the general formatter's right-aligned zero fill,
// digits or not.
// The rightmost places of a value checked against its widest place are
// what the general routine gives, digits or not, fitting or not.
TEST(FieldBuffer, z_tail_gives_what_the_partial_field_formatter_gives)
{
    const char16_t *const texts[] = {u"", u"0", u"123", u"00123", u"1234567", u"123456789012", u"000000012345",
                                     u" 12", u"12 ", u"1a", u"a123456", u"-5", u"ção", u"١٢"};
    for (const char16_t *text : texts) {
        for (int width = 0; width <= 8; ++width) {
            // Covers a widest place that is smaller than, equal to and larger than the width
            // written.
            for (int widest : {0, width, width + 2, 9, 13}) {
                SCOPED_TRACE(testing::Message() << QString::fromUtf16(text).toStdString() << " in " << width
                                                << " of " << widest);
                QString expected;
                try {
                    expected = FormatarCampoParcial(text, width, widest);
                } catch (const BankSlipError &) {
                    // The general routine decides: where it refuses, zTail must refuse too, and
                    // there is no text to compare.
                    EXPECT_THROW(FieldBuffer().zTail(text, width, widest), BankSlipError);
                    continue;
                }
                FieldBuffer b;
                // The letters on both sides would show a write outside the field or a wrong
                // position after it; with width 0 the result is just "ABC".
                b.literal("AB").zTail(text, width, widest).ch('C');
                EXPECT_EQ(b.toString(), QStringLiteral("AB") + expected + QStringLiteral("C"));
            }
        }
    }
}

TEST(FieldBuffer, z_gives_what_the_field_formatter_gives)
{
    const char16_t *const texts[] = {u"", u"0", u"123", u"00123", u"1234567", u" 12", u"12 ", u"1a",
                                     u"-5", u"ção", u"١٢", u"\t7"};
    for (const char16_t *text : texts) {
        for (int width = 0; width <= 8; ++width) {
            SCOPED_TRACE(testing::Message() << QString::fromUtf16(text).toStdString() << " in " << width);
            QString expected;
            try {
                expected = FormatarCampo(text, width, false, u'0');
            } catch (const BankSlipError &) {
                EXPECT_THROW(FieldBuffer().z(text, width), BankSlipError);
                continue;
            }
            FieldBuffer b;
            b.literal("AB").z(text, width).ch('C');
            EXPECT_EQ(b.toString(), QStringLiteral("AB") + expected + QStringLiteral("C"));
        }
    }
}

TEST(Modulos, refuse_non_digits_and_too_long_a_1973_number)
{
    EXPECT_THROW(Modulo10(u"12a"), ConversionError);
    // Unlike the field formatter, the check digits trim nothing: a blank in front is an error.
    EXPECT_THROW(Modulo11(u" 1", 9, false), ConversionError);
    EXPECT_THROW(Modulo11Alternativo(u"-1", 9, false), ConversionError);
    EXPECT_THROW(Modulo10Pesos1973(u"1234567890123456789012"), BankSlipError);
    try {
        Modulo10(u"12a");
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' não é um valor inteiro válido"));
    }
}

TEST(AplicarMascara, formats_taxpayer_numbers_and_postcodes)
{
    // The mask has 14 places for 11 digits. The leading "!" fills from the right, and the unused
    // first group vanishes together with its dot. A backslash makes the next character a literal.
    EXPECT_EQ(AplicarMascara(u"!###\\.###\\.###\\.###\\-##;0; ", u"12345678901"), "123.456.789-01");
    EXPECT_EQ(AplicarMascara(u"!##\\.###\\.###\\/####\\-##;0; ", u"12345678000195"), "12.345.678/0001-95");
    EXPECT_EQ(AplicarMascara(u"00000-000;0; ", u"12345678"), "12345-678");
    // Without "!" the digits fill from the left, and the character after the last semicolon marks
    // the places left open.
    EXPECT_EQ(AplicarMascara(u"00000-000;0;_", u"1234"), "1234_-___");
    EXPECT_EQ(AplicarMascara(u"#####\\-##;0; ", u"1234567"), "12345-67");
}

TEST(RemoverZerosEsquerda, keeps_the_text_from_its_first_hyphen_or_significant_digit)
{
    EXPECT_EQ(RemoverZerosEsquerda(u"000"), "");
    EXPECT_EQ(RemoverZerosEsquerda(u""), "");
    EXPECT_EQ(RemoverZerosEsquerda(u"0012300"), "12300");
    EXPECT_EQ(RemoverZerosEsquerda(u"00-10"), "-10");
    // The letter is passed over like a zero; the text starts at the first hyphen or digit from 1
    // to 9.
    EXPECT_EQ(RemoverZerosEsquerda(u"0A05"), "5");
}

TEST(nossoNumeroValido, accepts_digits_that_are_not_all_zeros_of_any_length)
{
    EXPECT_TRUE(nossoNumeroValido(u"1"));
    EXPECT_TRUE(nossoNumeroValido(u"0001"));
    // Longer than any 64-bit number: still a valid our-number.
    EXPECT_TRUE(nossoNumeroValido(u"123456789012345678901234567890"));
    EXPECT_FALSE(nossoNumeroValido(u""));
    EXPECT_FALSE(nossoNumeroValido(u"0000"));
    EXPECT_FALSE(nossoNumeroValido(u"12 3"));
    EXPECT_FALSE(nossoNumeroValido(u"-12"));
    EXPECT_FALSE(nossoNumeroValido(u"１２")); // full-width digits are no digits here
}

TEST(Currency, keeps_ten_thousandths_and_rounds_cents_half_away_from_zero)
{
    bool ok = false;
    EXPECT_EQ(Currency::fromString(u"1234.56", &ok).raw(), 12345600);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Currency::fromString(u"0.0050").roundedCents(), 1);
    EXPECT_EQ(Currency::fromString(u"0.0049").roundedCents(), 0);
    EXPECT_EQ(Currency::fromString(u"-0.0050").roundedCents(), -1);
    // 2.675 is held exactly as 26750 ten-thousandths, that is 267.5 cents, and rounds to 268. A
    // double lies slightly below 2.675 and would give 267.
    EXPECT_EQ(Currency::fromString(u"2.675").roundedCents(), 268);
    // A fifth decimal is refused and not rounded away: the value becomes 0 and ok turns false.
    EXPECT_EQ(Currency::fromString(u"1.23456", &ok).raw(), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Currency::fromString(u"12,5", &ok).raw(), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Currency::fromRaw(12345678).toString(2), "1234.57");
    EXPECT_EQ(Currency::fromRaw(-5).toString(4), "-0.0005");
    // -0.49 cents rounds to zero, and the minus sign must go with it.
    EXPECT_EQ(Currency::fromRaw(-49).toString(2), "0.00");
}
