/*
 * Checks the value rules of titles without a database: exact decimal arithmetic, the cleaning of
 * title numbers, the net value on a given day and the captions of the summary. The net value cases
 * start from one common title made by base(), which com() alters for a single case; the
 * parameterised test then compares the result as text with two decimals. Every case brings its own
 * "today", so the results do not depend on the day the tests run.
 */
#include "decimal.h"
#include "legendasresumo.h"
#include "regrasvalor.h"

#include <gtest/gtest.h>

using payables::Decimal;
using payables::DadosValorLiquido;

namespace {

Decimal d(const char *text)
{
    // Values enter as text, not as double, so no binary rounding slips in before the arithmetic
    // under test.
    return Decimal::fromText(QString::fromLatin1(text));
}

} // namespace

TEST(Decimal, sums_and_products_are_exact_where_binary_floating_point_is_not)
{
    EXPECT_EQ((d("0.1") + d("0.2")).toString(), QStringLiteral("0.3"));
    // Two percent of 1000.00: the product 2000 is divided by 100 and kept to two decimals, giving
    // 20.00.
    EXPECT_EQ((d("1000.00") * d("2")).dividedBy(100, 2).toFixed(2), QStringLiteral("20.00"));
    EXPECT_EQ((d("12345678901234.56") + d("0.01")).toString(), QStringLiteral("12345678901234.57"));
    // A tie goes to the even digit, whatever the sign: in -2.675 the 7 is odd and becomes 8, while
    // in 2.665 the 6 is even and stays.
    EXPECT_EQ(d("-2.675").rounded(2).toString(), QStringLiteral("-2.68"));
    EXPECT_EQ(d("2.665").rounded(2).toString(), QStringLiteral("2.66"));
    EXPECT_EQ(d("1").dividedBy(3, 4).toString(), QStringLiteral("0.3333"));
    EXPECT_EQ(Decimal::fromVariant(QVariant(28750.4)).toFixed(2), QStringLiteral("28750.40"));
    // A null variant counts as zero, so an empty database column can enter a calculation.
    EXPECT_TRUE(Decimal::fromVariant(QVariant()).isZero());
    // Starts as true, so the false expected below can come only from the parser refusing the
    // decimal comma.
    bool ok = true;
    Decimal::fromText(QStringLiteral("12,5"), &ok);
    EXPECT_FALSE(ok);
}

TEST(NumeroTitulo, characters_banks_refuse_are_replaced)
{
    // Accented vowels lose their accent, but ç, ñ and å stay as they are. The seven symbols after
    // "ação" each become one dot, so the text keeps its length.
    const std::pair<const char *, const char *> casos[] = {
        {"NF~123", "NF.123"},
        {"ÁGUA", "AGUA"},
        {"ação$@^`ªº´", "açao......."},
        {"ÇçÑñÅå", "ÇçÑñÅå"},
        {"DUP-1001/2", "DUP-1001/2"},
    };
    for (const auto &[de, para] : casos)
        EXPECT_EQ(payables::limpaNumeroTitulo(QString::fromUtf8(de)), QString::fromUtf8(para)) << de;
}

// One row of the net value table: the title, the day it is looked at and the expected amount as
// text.
struct CasoLiquido {
    const char *nome;
    DadosValorLiquido dados;
    QDate hoje;
    const char *esperado;
};

class ValorLiquido : public ::testing::TestWithParam<CasoLiquido> {};

TEST_P(ValorLiquido, follows_the_net_value_rule)
{
    const CasoLiquido &c = GetParam();
    EXPECT_EQ(payables::valorLiquidoCalculado(c.dados, c.hoje).toFixed(2), QString::fromLatin1(c.esperado)) << c.nome;
}

namespace {

// The common title: 1000.00 with a fine of 20.00 and 1.50 of interest per day late. Fields not set
// here keep the defaults of DadosValorLiquido.
DadosValorLiquido base(const QDate &vencimento)
{
    DadosValorLiquido x;
    x.valor = d("1000.00");
    x.multa = d("20.00");
    x.moraDiaria = d("1.50");
    x.vencimentoOriginal = vencimento;
    return x;
}

// Takes the title by value, so the change touches just this case. The plain function pointer
// accepts lambdas without captures, which is why the cases use the dates at namespace scope.
DadosValorLiquido com(DadosValorLiquido x, void (*f)(DadosValorLiquido &))
{
    f(x);
    return x;
}

// 2024-06-17 is a Monday; 2024-06-15 the Saturday before.
const QDate segunda(2024, 6, 17);
const QDate terca(2024, 6, 18);
const QDate sabado(2024, 6, 15);

} // namespace

// A weekend due date gives grace until Monday, but once that is missed the days count from the
// Saturday: on Tuesday 1000.00 + 20.00 + 3 x 1.50 = 1024.50. The daily discount works the other
// way: 10 days early at 0.75 takes off 7.50.
INSTANTIATE_TEST_SUITE_P(
    Regra, ValorLiquido,
    ::testing::Values(
        CasoLiquido{"not yet due", base(terca.addDays(10)), terca, "1000.00"},
        CasoLiquido{"a Saturday due date counts from Monday on a Monday", base(sabado), segunda, "1000.00"},
        CasoLiquido{"on the Tuesday fine and three days of interest", base(sabado), terca, "1024.50"},
        CasoLiquido{"paid title", com(base(sabado), [](DadosValorLiquido &x) { x.baixado = true; }), terca, "0.00"},
        CasoLiquido{"no original due date: nothing falls due",
                    com(base(QDate()), [](DadosValorLiquido &x) { x.descontoDiario = d("2.00"); }), terca, "1000.00"},
        CasoLiquido{"dated percentage discount",
                    com(base(terca.addDays(10)),
                        [](DadosValorLiquido &x) {
                            // The discount is a percentage unless a case says otherwise: 5% of
                            // 1000.00 leaves 950.00 while its date is still ahead.
                            x.desconto = d("5");
                            x.dataDesconto = terca.addDays(5);
                        }),
                    terca, "950.00"},
        CasoLiquido{"dated value discount after its date is lost",
                    com(base(terca.addDays(10)),
                        [](DadosValorLiquido &x) {
                            x.desconto = d("30.00");
                            x.descontoPercentual = false;
                            x.dataDesconto = terca.addDays(-1);
                        }),
                    terca, "1000.00"},
        CasoLiquido{"daily discount per day before the due date",
                    com(base(terca.addDays(10)), [](DadosValorLiquido &x) { x.descontoDiario = d("0.75"); }), terca,
                    "992.50"},
        CasoLiquido{"with a rebate only the dated discount is deducted",
                    com(base(terca.addDays(10)),
                        [](DadosValorLiquido &x) {
                            // 1000.00 - 100.00 - 10.00 = 890.00. The ten days at 1.00 would take
                            // off another 10.00, but the rebate rules them out.
                            x.abatimento = d("100.00");
                            x.desconto = d("10.00");
                            x.descontoPercentual = false;
                            x.dataDesconto = terca.addDays(3);
                            x.descontoDiario = d("1.00");
                        }),
                    terca, "890.00"},
        CasoLiquido{"interest amount and bank-slip fee",
                    com(base(terca.addDays(1)),
                        [](DadosValorLiquido &x) {
                            // Due tomorrow, so neither fine nor daily interest applies: 1000.00 +
                            // 12.34 + 3.50 = 1015.84.
                            x.valorJuros = d("12.34");
                            x.taxaBoleto = d("3.50");
                        }),
                    terca, "1015.84"}));

TEST(LegendasResumo, foreign_lines_follow_configuration_and_payments)
{
    struct Caso {
        const char *nome;
        payables::MoedasDoTitulo moedas;
        QStringList linhas;
        const char *estrangeira;
    };
    auto m = [](const char *e1, bool conta, const char *p1, const char *p2) {
        payables::MoedasDoTitulo x;
        x.cifraNacional = QStringLiteral("R$");
        x.cifraEstrangeira1 = QString::fromUtf8(e1);
        x.contaMoedaInternacional = conta;
        x.cifraPagamento1 = QString::fromUtf8(p1);
        x.cifraPagamento2 = QString::fromUtf8(p2);
        x.cifraTitulo = QStringLiteral("R$");
        return x;
    };
    // The configured currency gets a line of its own unless the account is international. Payments
    // abroad replace it with one line for each currency paid, and the first of these becomes the
    // foreign currency; without them that field falls back to R$.
    const Caso casos[] = {
        {"no foreign currency anywhere", m("", false, "", ""), {}, "R$"},
        {"configured foreign currency, nothing paid abroad", m("US$", false, "", ""), {QStringLiteral("Liquidado US$")}, "R$"},
        {"international account, nothing paid abroad", m("US$", true, "", ""), {}, "R$"},
        {"paid in two foreign currencies", m("US$", false, "€", "US$"),
         {QStringLiteral("Liquidado €"), QStringLiteral("Liquidado US$")}, "€"},
    };
    for (const Caso &c : casos) {
        const auto l = payables::legendasResumo(c.moedas);
        EXPECT_EQ(l.liquidadoEstrangeiro, c.linhas) << c.nome;
        EXPECT_EQ(l.moedaEstrangeira, QString::fromUtf8(c.estrangeira)) << c.nome;
        EXPECT_EQ(l.moedaNacional, QStringLiteral("Moeda Nacional (R$) ")) << c.nome;
    }
}
