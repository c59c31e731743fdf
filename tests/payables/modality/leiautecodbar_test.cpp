/*
 * Checks how a bar code is cut into columns by a bank's layout, and how a value is written for the
 * layout grid. A layout piece names a column, a start position counted from 1 and a length, and
 * the column table says which columns exist and which are numeric. DivideCodigoPorLeiaute gives
 * back either the values with an empty message or a message with no values. The tests share one
 * constant layout and copy it when they need another.
 */
#include "leiautecodbar.h"

#include "imprimetexto.h"

#include <gtest/gtest.h>

using namespace modalidade;

namespace {

// True marks a numeric column, whose digits become a number and which refuses a letter.
const ColunasModalidade colunas{
    {"CODIGO_BANCO", false},    {"MOEDA", false},        {"DIGITO_CODIGO_BARRA", false},
    {"FATOR_VENCIMENTO", false}, {"VALOR_DOCUMENTO", true}, {"NOSSO_NUMERO", false},
    {"CARTEIRA", false},        {"CAMPO_LIVRE", false},
};

// A common slip bar-code layout; the free field in two pieces.
const QList<CampoLeiaute> barra{
    {1, "CODIGO_BANCO", 1, 3, "Banco"},          {2, "MOEDA", 4, 1, "Moeda"},
    {3, "DIGITO_CODIGO_BARRA", 5, 1, "Dígito"}, {4, "FATOR_VENCIMENTO", 6, 4, "Fator"},
    {5, "VALOR_DOCUMENTO", 10, 10, "Valor"},     {7, "CAMPO_LIVRE", 25, 20, "Campo livre (2)"},
    {6, "CAMPO_LIVRE", 20, 5, "Campo livre (1)"},
};

// The marker keeps a column that is absent from the result apart from one that is there but empty.
QVariant valor(const DivisaoCodigo &d, const char *nome)
{
    for (const auto &[n, v] : d.valores)
        if (n == QLatin1String(nome))
            return v;
    return QStringLiteral("<ausente>");
}

} // namespace

TEST(LeiauteCodBar, DivideNaOrdemEJuntaPecasDoMesmoCampo)
{
    // Piece 7 stands before piece 6 in the layout, so the free field comes out right only if
    // pieces are taken by their order number: 10900 from position 20, then the twenty digits from
    // 25.
    const DivisaoCodigo d =
        DivideCodigoPorLeiaute(QStringLiteral("34194992000001234561090000012345678123412340"), barra, colunas);
    ASSERT_EQ(d.mensagem, QString());
    EXPECT_EQ(valor(d, "CODIGO_BANCO"), QStringLiteral("341"));
    EXPECT_EQ(valor(d, "MOEDA"), QStringLiteral("9"));
    EXPECT_EQ(valor(d, "DIGITO_CODIGO_BARRA"), QStringLiteral("4"));
    EXPECT_EQ(valor(d, "FATOR_VENCIMENTO"), QStringLiteral("9920"));
    // The ten digits 0000123456 carry two decimals.
    EXPECT_DOUBLE_EQ(valor(d, "VALOR_DOCUMENTO").toDouble(), 1234.56);
    EXPECT_EQ(valor(d, "CAMPO_LIVRE"), QStringLiteral("1090000012345678123412340"));
    // Seven pieces give six values, as two of them share CAMPO_LIVRE.
    EXPECT_EQ(d.valores.size(), 6);
}

TEST(LeiauteCodBar, Recusas)
{
    // One digit short: the last piece ends at 25 + 20 - 1 = 44.
    const DivisaoCodigo curto =
        DivideCodigoPorLeiaute(QStringLiteral("3419499200000123456109000001234567812341234"), barra, colunas);
    EXPECT_EQ(curto.mensagem,
              QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização "
                             "desse banco!\rExistem campos parametrizados que vão até a posição 44 e o código de "
                             "barras informado possui apenas 43 posições."));
    EXPECT_TRUE(curto.valores.isEmpty());

    QList<CampoLeiaute> semColuna = barra;
    // Positions 20 to 23 exist in the code, so only the unknown column can cause the refusal.
    semColuna.append({8, "AGENCIA_CEDENTE", 20, 4, "Agência"});
    const DivisaoCodigo ausente =
        DivideCodigoPorLeiaute(QStringLiteral("34194992000001234561090000012345678123412340"), semColuna, colunas);
    EXPECT_TRUE(ausente.mensagem.contains(QStringLiteral("\"AGENCIA_CEDENTE\"")));
    EXPECT_TRUE(ausente.valores.isEmpty());

    // The letter is at position 15, inside the numeric value at 10 to 19.
    const DivisaoCodigo letras =
        DivideCodigoPorLeiaute(QStringLiteral("34194992000001A34561090000012345678123412340"), barra, colunas);
    EXPECT_TRUE(letras.mensagem.contains(QStringLiteral("não é um número")));
    EXPECT_TRUE(letras.valores.isEmpty());
}

TEST(LeiauteCodBar, TextoDaGrade)
{
    EXPECT_EQ(TextoCampoGrade(QVariant(123.45)), QStringLiteral("123.45"));
    EXPECT_EQ(TextoCampoGrade(QVariant(123.4)), QStringLiteral("123.4"));
    EXPECT_EQ(TextoCampoGrade(QVariant(123.0)), QStringLiteral("123"));
    EXPECT_EQ(TextoCampoGrade(QVariant(QString())), QStringLiteral(" "));
    EXPECT_EQ(TextoCampoGrade(QVariant()), QStringLiteral(" "));
    EXPECT_EQ(TextoCampoGrade(QVariant(QStringLiteral("09"))), QStringLiteral("09"));
}
