/*
 * Checks the 44-digit bar code that CodigoBarra builds from a title, the typed line made from that
 * code and the bar pattern drawn from it. Many tests take the fixed title of itau(), change one
 * field and compare slices of Codigo: bank at 0-2, currency at 3, check digit at 4, factor at 5-8,
 * cents at 9-18, free field at 19-43. Made-up banks enter through the shared BankRuleRegistry,
 * which is how a bad free field reaches the code builder. The last test repeats the checks on
 * random titles and converts each typed line back.
 */
#include "bankruleregistry.h"
#include "bankslipserror.h"
#include "bsCobranca.h"
#include "routines.h"
#include "testtitles.h"

#include <gtest/gtest.h>

using namespace bank_slips;
using bank_slips::test::tituloDe;

namespace {

TbsTitulo itau()
{
    // These values return in the expected free field 1091234567800057123457000: 109, 12345678, a
    // digit 0, the agency padded to 0057, 12345, a digit 7, then 000. Changing one of them means
    // changing the literals below.
    TbsTitulo t = tituloDe("341", {{"agencia", "57"}, {"conta", "12345"}, {"carteira", "109"}, {"nosso", "12345678"}});
    t.DataVencimento = QDate(2024, 5, 17);
    t.ValorDocumento = Currency::fromString(u"1234.56");
    return t;
}

// The general check digit, recomputed here from its definition.
int generalDigit(const QString &code44)
{
    // The digit at index 4 is the one being computed, so it is left out and 43 digits remain.
    const QString body = code44.left(4) + code44.mid(5);
    int sum = 0, weight = 2;
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        sum += body[i].digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    // The remainder is 0 to 10, so d runs from 1 to 11, and both 10 and 11 become 1. For
    // 34193971900001234561091234567800057123457000 the sum is 833, the remainder 8 and the digit
    // 3, as index 4 shows.
    const int d = 11 - sum % 11;
    return (d == 0 || d > 9) ? 1 : d;
}

} // namespace

TEST(CodigoBarra, lays_out_bank_currency_digit_factor_value_and_free_field)
{
    TbsTitulo t = itau();
    const QString code = t.CodigoBarra().Codigo;
    ASSERT_EQ(code.size(), 44);
    EXPECT_EQ(code.left(3), "341");
    EXPECT_EQ(code[3], u'9');
    EXPECT_EQ(code.mid(5, 4), FatorVencimento(QDate(2024, 5, 17)));
    EXPECT_EQ(code.mid(9, 10), "0000123456");
    EXPECT_EQ(code.mid(19), "1091234567800057123457000");
    EXPECT_EQ(code[4].digitValue(), generalDigit(code));
}

TEST(CodigoBarra, rounds_the_amount_to_whole_cents_and_takes_the_factor_of_the_due_date)
{
    // Half a cent rounds up (0.005 gives 1) and anything less is dropped (0.0049 gives 0).
    // 99999999.99 is the largest amount that fits, filling all ten digits.
    const struct { const char16_t *valor; const char *campo; } valores[] = {
        {u"1234.56", "0000123456"}, {u"0.005", "0000000001"}, {u"0.0049", "0000000000"},
        {u"99999999.99", "9999999999"}, {u"0", "0000000000"},
    };
    for (const auto &v : valores) {
        TbsTitulo t = itau();
        t.ValorDocumento = Currency::fromString(QString::fromUtf16(v.valor));
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(9, 10), v.campo);
    }
    // The factor counts days from 1997-10-07, which is 0. After 9999 it goes on at 1000 and not at
    // 0000, so two due dates far apart can share a factor.
    const struct { QDate data; const char *fator; } datas[] = {
        {QDate(1997, 10, 7), "0000"}, {QDate(1997, 10, 8), "0001"}, {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"},
    };
    for (const auto &d : datas) {
        TbsTitulo t = itau();
        t.DataVencimento = d.data;
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(5, 4), d.fator);
    }
}

TEST(CodigoBarra, refuses_an_amount_the_field_cannot_carry_and_a_missing_due_date)
{
    TbsTitulo t = itau();
    t.ValorDocumento = Currency::fromString(u"-0.01");
    EXPECT_THROW(t.CodigoBarra(), BankSlipError);
    t.ValorDocumento = Currency::fromString(u"100000000.00");
    EXPECT_THROW(t.CodigoBarra(), BankSlipError);
    t.ValorDocumento = Currency::fromString(u"99999999.995"); // rounds to 10^10 cents
    EXPECT_THROW(t.CodigoBarra(), BankSlipError);
    // A fresh title brings back a valid amount; otherwise the amount above would throw and hide
    // whether the date is checked.
    t = itau();
    t.DataVencimento = QDate();
    EXPECT_THROW(t.CodigoBarra(), BankSlipError);
    t.DataVencimento = QDate(1997, 10, 6);
    EXPECT_THROW(t.CodigoBarra(), BankSlipError);
}

namespace {
// Free fields that no real bank would give, to see the bar code refuse them.
class BadFreeField : public BankRule
{
public:
    BadFreeField(QString code, std::string field) : m_code(std::move(code)), m_field(std::move(field)) {}
    // registerRule receives nothing but the object, and among these overrides ClassName alone
    // carries the bank code.
    QString ClassName() const override { return "TbsBanco" + m_code; }
    QString GetNomeBanco() const override { return "ruim"; }
    void digitoNossoNumero(const TbsTitulo &, FieldBuffer &out) const override { out.ch('0'); }
    void campoLivre(const TbsTitulo &, FieldBuffer &out) const override { out.literal(m_field); }

private:
    QString m_code;
    std::string m_field;
};
} // namespace

TEST(CodigoBarra, refuses_a_free_field_that_is_not_25_digits)
{
    auto &registry = BankRuleRegistry::instance();
    // One field too short, one of 26 digits, one of the right length with a letter in it, and a
    // good one under 984 to show that a made-up bank as such is not refused.
    registry.registerRule(std::make_shared<BadFreeField>("981", "123"));
    registry.registerRule(std::make_shared<BadFreeField>("982", "12345678901234567890123456"));
    registry.registerRule(std::make_shared<BadFreeField>("983", "1234567890123456789012A45"));
    registry.registerRule(std::make_shared<BadFreeField>("984", "1234567890123456789012345"));
    for (const char *code : {"981", "982", "983"}) {
        SCOPED_TRACE(code);
        TbsTitulo t = itau();
        t.Cedente.ContaBancaria.Banco.setCodigo(code);
        try {
            t.CodigoBarra();
            FAIL() << "no error";
        } catch (const BankSlipError &e) {
            EXPECT_TRUE(e.message().startsWith("O campo livre do código de barras do banco")) << e.what();
        }
    }
    TbsTitulo ok = itau();
    ok.Cedente.ContaBancaria.Banco.setCodigo("984");
    EXPECT_EQ(ok.CodigoBarra().Codigo.size(), 44);
}

// A free field of 25 characters with one that is no ASCII digit is refused
// wherever it stands, however close its byte is to a digit's; the same
// field of digits only gives a code that carries it.
TEST(CodigoBarra, refuses_a_free_field_with_anything_but_a_digit_at_any_place)
{
    const std::string good = "1234567890123456789012345";
    auto &registry = BankRuleRegistry::instance();
    TbsTitulo t = itau();
    t.Cedente.ContaBancaria.Banco.setCodigo("985");
    // The good field goes in first under the code that the loop registers again each time. The
    // loop relies on the newest rule for a code being the one used: if the first were kept, no
    // error would come.
    registry.registerRule(std::make_shared<BadFreeField>("985", good));
    EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), QString::fromStdString(good));
    // '/' and ':' are the neighbours of '0' and '9'. 0x10 and 0xb0 differ from '0' by one bit,
    // 0x3f shares its upper half, and bytes from 0x80 up are negative where char is signed.
    const char strangers[] = {'/', ':', ' ', 'a', '\0', '\x10', '\x3f', '\x80', '\xb0', '\xff'};
    for (size_t at = 0; at < good.size(); ++at) {
        for (char c : strangers) {
            SCOPED_TRACE(testing::Message() << "position " << at << ", byte " << int(static_cast<unsigned char>(c)));
            std::string field = good;
            field[at] = c;
            registry.registerRule(std::make_shared<BadFreeField>("985", field));
            try {
                t.CodigoBarra();
                ADD_FAILURE() << "no error";
            } catch (const BankSlipError &e) {
                EXPECT_TRUE(e.message().startsWith("O campo livre do código de barras do banco")) << e.what();
            }
        }
    }
}

TEST(CodigoBarra, turns_a_computed_check_digit_of_0_into_1)
{
    // Search our-numbers until both remainders 0 and 1 of the general digit show up.
    bool seen0 = false, seen1 = false;
    for (int n = 1; n < 2000 && !(seen0 && seen1); ++n) {
        TbsTitulo t = itau();
        t.NossoNumero = QString::number(n);
        const QString code = t.CodigoBarra().Codigo;
        const QString body = code.left(4) + code.mid(5);
        // The raw remainder tells the two cases apart, which the finished digit cannot: remainder
        // 0 gives 11 and remainder 1 gives 10, and both end as 1. Remainder 10 gives 1 without the
        // replacement, so it is not counted.
        const QString r = Modulo11(body, 9, true);
        if (r == "0" || r == "1") {
            EXPECT_EQ(code[4], u'1') << code.toStdString();
            (r == "0" ? seen0 : seen1) = true;
        }
    }
    EXPECT_TRUE(seen0);
    EXPECT_TRUE(seen1);
}

TEST(CodigoBarra, sets_the_asbace_key_for_bank_021_only_and_gives_independent_objects)
{
    const QList<test::BankCase> cases = test::bankCases();
    for (const test::BankCase &c : cases) {
        if (c.banco != "021")
            continue;
        TbsTitulo t = tituloDe(c.banco, c.valores);
        t.CodigoBarra();
        EXPECT_EQ(t.ChaveASBACE, c.campoLivre);
        break;
    }
    TbsTitulo t = itau();
    // A title can be used again after its bank changes, so a key left from before must be cleared,
    // not just left unset.
    t.ChaveASBACE = "velha";
    TbsCobCodBar a = t.CodigoBarra();
    EXPECT_TRUE(t.ChaveASBACE.isEmpty());
    TbsCobCodBar b = t.CodigoBarra();
    a.Codigo[0] = u'X';
    EXPECT_EQ(b.Codigo.left(3), "341");
}

TEST(LinhaDigitavel, groups_the_code_with_its_three_check_digits)
{
    const TbsCobCodBar code(QStringLiteral("34193971900001234561091234567800057123457000"));
    const QString line = code.LinhaDigitavel();
    // 3419 10912 +dv | 3456780005 +dv | 7123457000 +dv | 3 | 97190000123456
    EXPECT_EQ(line, "34191.09123 34567.800056 71234.570001 3 97190000123456");
    // 47 digits, 3 dots and 4 spaces.
    EXPECT_EQ(line.size(), 54);
    EXPECT_EQ(codigoBarraDaLinhaDigitavel(line), code.Codigo);
    EXPECT_THROW(TbsCobCodBar("3419397190000123456109123456780005712345700").LinhaDigitavel(), BankSlipError);
    EXPECT_THROW(TbsCobCodBar("3419397190000123456109123456780005712345700X").LinhaDigitavel(), BankSlipError);
}

// A character that is no ASCII digit is refused wherever it stands,
// however close its code is to a digit's.
TEST(LinhaDigitavel, refuses_a_code_with_anything_but_a_digit_at_any_place)
{
    const QString good = QStringLiteral("34193971900001234561091234567800057123457000");
    // 0x0660 and 0xff10 are digits to Unicode, so a test such as QChar::isDigit would let them
    // pass. 0x8030 and 0x1030 have the low byte of '0' and would pass if cut down to eight bits.
    const char16_t strangers[] = {u'/', u':', u' ', u'a', u'\0', 0x0660, 0xff10, 0x8030, 0xffff, 0x1030};
    for (int at = 0; at < 44; ++at) {
        for (char16_t c : strangers) {
            SCOPED_TRACE(testing::Message() << "position " << at << ", character " << int(c));
            QString code = good;
            code[at] = QChar(c);
            EXPECT_THROW(TbsCobCodBar(code).LinhaDigitavel(), BankSlipError);
        }
    }
}

TEST(LinhaDigitavel, conversion_back_checks_every_digit)
{
    const QString line = "34191.09123 34567.800056 71234.570001 3 97190000123456";
    QString wrongGroup = line;
    wrongGroup[10] = u'0'; // group 1 check digit
    EXPECT_THROW(codigoBarraDaLinhaDigitavel(wrongGroup), BankSlipError);
    QString wrongGeneral = line;
    // Index 38 is the general digit, which belongs to none of the three groups. Their own digits
    // still fit, so the refusal has to come from recomputing the general one.
    wrongGeneral[38] = u'4';
    EXPECT_THROW(codigoBarraDaLinhaDigitavel(wrongGeneral), BankSlipError);
    EXPECT_THROW(codigoBarraDaLinhaDigitavel(u"3419"), BankSlipError);
}

TEST(PadraoBarras, interleaves_pairs_between_start_and_stop)
{
    // 1 is a wide element and 0 a narrow one. The bars take digit 1 (10001) and the spaces digit 2
    // (01001); alternating them gives 1001000011.
    EXPECT_EQ(TbsCobCodBar("12").PadraoBarras(), "0000" "1001000011" "100");
    EXPECT_EQ(TbsCobCodBar("1").PadraoBarras(), TbsCobCodBar("01").PadraoBarras()); // odd: a 0 in front
    EXPECT_EQ(TbsCobCodBar("1a").PadraoBarras(), "Erro");
    EXPECT_EQ(TbsCobCodBar(QString(43, u'5')).PadraoBarras().size(), 4 + 220 + 3);

    const BarImage image = TbsCobCodBar(QString(44, u'7')).Imagem();
    // Each pair has 6 narrow and 4 wide elements, 18 pixels, so 22 pairs take 396; the start adds
    // 4 and the stop 5.
    EXPECT_EQ(image.largura, 405); // 4 + 220 + 3 elements, 1 and 3 pixels wide
    EXPECT_EQ(image.altura, 50);
    // Only the dark elements are stored: two in the start, five for each pair and two in the stop,
    // 114 in all.
    EXPECT_EQ(image.barras.size(), 2 + 44 / 2 * 5 + 2);
    EXPECT_EQ(image.barras.first(), QRectF(0, 0, 1, 50));
    EXPECT_EQ(image.barras.last().right(), 405);
    EXPECT_TRUE(TbsCobCodBar("x").Imagem().erro);
}

// Properties of every bank on generated titles.
TEST(CodigoBarra, every_bank_gives_a_valid_bar_code_and_typed_line_for_generated_titles)
{
    // The fixed seed makes a failing title come up again on the next run.
    std::mt19937 rng(12345);
    for (const QString &banco : test::codigosBancos()) {
        SCOPED_TRACE(banco.toStdString());
        const BankRule *rule = BankRuleRegistry::instance().find(banco);
        for (int i = 0; i < 300; ++i) {
            TbsTitulo t = test::tituloAleatorio(banco, rng);
            const QString free = rule->GetCampoLivreCodigoBarra(t);
            ASSERT_EQ(free.size(), 25) << free.toStdString();
            // A free field of zeros alone is accepted by the second condition, whatever
            // nossoNumeroValido says of it.
            ASSERT_TRUE(nossoNumeroValido(free) || free == QString(25, u'0'));
            const TbsCobCodBar code = t.CodigoBarra();
            ASSERT_EQ(code.Codigo.size(), 44);
            EXPECT_EQ(code.Codigo.left(3), banco);
            EXPECT_EQ(code.Codigo.mid(19), free);
            // Ten digits can exceed a 32-bit int, hence toLongLong.
            EXPECT_EQ(code.Codigo.mid(9, 10).toLongLong(), t.ValorDocumento.roundedCents());
            EXPECT_EQ(code.Codigo.mid(5, 4).toInt(), fatorVencimentoNumero(t.DataVencimento));
            EXPECT_EQ(code.Codigo[4].digitValue(), generalDigit(code.Codigo));
            const QString line = code.LinhaDigitavel();
            EXPECT_EQ(codigoBarraDaLinhaDigitavel(line), code.Codigo) << line.toStdString();
            EXPECT_FALSE(t.DigitoNossoNumero().isEmpty());
        }
    }
}
