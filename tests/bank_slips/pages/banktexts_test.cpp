// The five bank texts of the slip (agency/assignor code, our-number,
// wallet, document kind, bank use) as each bank's rule forms them.

#include "bankslipserror.h"
#include "slipfiller.h"
#include "slipsamples.h"

#include <gtest/gtest.h>

#include <functional>

namespace bank_slips::test {
namespace {

// One row of the table: the bank whose sample title is taken, the change made to it, and the texts
// expected, in the order agency, our-number, wallet, document kind, bank use.
struct TextCase
{
    const char *banco;
    // Runs on the finished sample and before the texts are formed, so it overrides what the sample
    // set.
    std::function<void(TbsTitulo &)> ajuste;
    // The expected texts; "#" stands for the title's check digit.
    const char *agencia, *nosso, *carteira, *especie, *uso;
};

// Stands in for "no change", so the loop can call ajuste without a test; calling an empty
// std::function would throw.
void semAjuste(TbsTitulo &) {}

// Rows of the same bank show what switches its rule. Blanks inside the expected texts count: bank
// 347 gives "1 ", and bank 237 keeps " x " as typed where bank 094 turns " 12 " into "0000012".
// Rows with "#" check where the digit stands, not its value; the others spell it out.
const TextCase kCasos[] = {
    {"001", semAjuste, "1234-5/00654321-7", "00000001234567890", "18", "DM", ""},
    {"001", [](TbsTitulo &t) { t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1; }, "1234-5/00654321-7",
     "00000001234567890-0", "18", "DM", ""},
    {"001", [](TbsTitulo &t) { t.Cedente.CodigoConvenio = "123456"; t.NossoNumero = "12345"; }, "1234-5/00654321-7",
     "00000012345", "18", "DM", ""},
    {"004", semAjuste, "1234-5/0654321-7", "0765432-4", "21", "DM", ""},
    {"021", semAjuste, "1234/00000654321-7", "07654321-88", "09", "DM", ""},
    {"033", semAjuste, "1234/1234567", "000012345678-9", "101", "DM", ""},
    {"094", [](TbsTitulo &t) { t.Cedente.ContaBancaria.UsoBanco = " 12 "; }, "1234-5/11223344-7", "0055667788-4", "09",
     "DM", "0000012"},
    {"104", semAjuste, "1234/123456-7", "24000000000000123-0", "09", "DM", ""},
    {"104", [](TbsTitulo &t) { t.EspecieDocumento = edNotaPromissoriaRural; }, "1234/123456-7", "24000000000000123-0",
     "09", "NPR", ""},
    {"104", [](TbsTitulo &t) { t.EspecieDocumento = edWarrant; }, "1234/123456-7", "24000000000000123-0", "09", "", ""},
    {"237", [](TbsTitulo &t) { t.Cedente.ContaBancaria.UsoBanco = " x "; }, "1234-5/0654321-7", "09/00000000002-P", "09",
     "DM", " x "},
    {"237",
     [](TbsTitulo &t) {
         // Under this rule the our-number is split after its fourth character, 20240001234 giving
         // 2024/0001234, and the wallet grows from 09 to 009.
         t.Cedente.ContaBancaria.NossoNumeroRegraPadrao = 1;
         t.NossoNumero = "20240001234";
     },
     "1234-5/0654321-7", "009/2024/0001234-#", "009", "DM", ""},
    {"237", [](TbsTitulo &t) { t.Cedente.ContaBancaria.BancoCorrespondente = "422"; }, "1234-5/0654321-7",
     "09/24000000027-#", "09", "DM", "CIP130"},
    {"341", semAjuste, "0057/54321-7", "109/12345678-0", "109", "DM", ""},
    {"347", semAjuste, "1234.7654321.9", "0000000123456", "1 ", "01", ""},
    {"399", semAjuste, "1234/12345-06", "1234567890-3", "09", "", ""},
    {"399", [](TbsTitulo &t) { t.CobrancaRegistrada = 0; t.DataJuliana = "1234"; }, "654321", "1234567890", "09", "",
     ""},
    {"409", semAjuste, "  12-3/654321-7", "1/12345678900/7", "09 ", "DM", ""},
    {"453", semAjuste, "0123 00.0067890-1", "7654321-5", "CV", "DM", "0000000000"},
    {"745", semAjuste, "1234/123456789", "12345678901-0", "112", "DM", ""},
    {"745", [](TbsTitulo &t) { t.EspecieDocumento = edRecibo; }, "1234/123456789", "12345678901-0", "112", "", ""},
    {"748", semAjuste, "1234.2.12345", "24/100001-1", "001", "DM", ""},
    {"748", [](TbsTitulo &t) { t.NossoNumero = "1005"; }, "1234.2.12345", "10/000005-#", "001", "DM", ""},
    {"756", semAjuste, "1234/0012345", "1234567", "1", "DM", ""},
    {"756", [](TbsTitulo &t) { t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1; }, "1234/0012345", "1234567-3", "1",
     "DM", ""},
};

TEST(BankTexts, EachBankFormsItsFiveTexts)
{
    for (const TextCase &c : kCasos) {
        // A fresh sample for each row, so no adjustment leaks into the next.
        SlipSample s = amostra(QLatin1String(c.banco));
        c.ajuste(s.titulo);
        // Built after the adjustment, so the trace names the our-number really tested.
        SCOPED_TRACE(std::string(c.banco) + " " + s.titulo.NossoNumero.toStdString());
        const TextosBanco x = textosBanco(s.titulo, SlipLayout::Boleto);
        const QString digito = s.titulo.DigitoNossoNumero();
        EXPECT_EQ(x.agenciaCodigoCedente, QString::fromUtf8(c.agencia));
        EXPECT_EQ(x.nossoNumero, QString::fromUtf8(c.nosso).replace(u'#', digito));
        EXPECT_EQ(x.carteira, QString::fromUtf8(c.carteira));
        EXPECT_EQ(x.especieDocumento, QString::fromUtf8(c.especie));
        EXPECT_EQ(x.usoBanco, QString::fromUtf8(c.uso));
    }
}

TEST(BankTexts, BankWithoutRuleKeepsTheDefaults)
{
    SlipSample s = amostra(QStringLiteral("341"));
    // Only the code changes; agency, account and wallet stay those of the 341 sample. Against that
    // bank's own row the defaults show what a rule adds: "57/54321" instead of "0057/54321-7", and
    // "12345678" without wallet or digit.
    s.titulo.Cedente.ContaBancaria.Banco.setCodigo("999");
    const TextosBanco x = textosBanco(s.titulo, SlipLayout::Boleto);
    EXPECT_EQ(x.agenciaCodigoCedente, "57/54321");
    EXPECT_EQ(x.nossoNumero, "12345678");
    EXPECT_EQ(x.carteira, "109");
    EXPECT_EQ(x.especieDocumento, "");
    EXPECT_EQ(x.usoBanco, "");
}

TEST(BankTexts, OurNumberMustBeANumberAboveZero)
{
    SlipSample s = amostra(QStringLiteral("001"));
    // ADD_FAILURE lets the loop go on to the next value, where FAIL would leave the test. The
    // message quotes the our-number as given, so "0000" is not shortened to "0".
    for (const char *nosso : {"", "0", "0000"}) {
        s.titulo.NossoNumero = QLatin1String(nosso);
        try {
            textosBanco(s.titulo, SlipLayout::Boleto);
            ADD_FAILURE() << "accepted our-number '" << nosso << "'";
        } catch (const BankSlipError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Nosso Número em branco ou Inválido (%1)!").arg(QLatin1String(nosso)));
        }
    }
    // A value that is no number at all ends in ConversionError, not in the message for blank or
    // zero.
    s.titulo.NossoNumero = "12A";
    EXPECT_THROW(textosBanco(s.titulo, SlipLayout::Boleto), ConversionError);
}

} // namespace
} // namespace bank_slips::test
