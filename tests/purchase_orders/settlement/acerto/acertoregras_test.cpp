// The payment-line rules: rounding, the commitment a form takes and the
// value a percentage gives.
#include "purchase_orders/settlement/acerto/acertoregras.h"

#include <gtest/gtest.h>

using namespace purchase_orders::settlement;

namespace {

// Pins the rules a payment line follows, with plain calls and no database or window. Redonda
// rounds, empenhoDaForma picks the commitment, valorPelaPercentagem turns a percentage into an
// amount, and campoFaltando names the first field that still needs filling. Tables of cases drive
// three of the tests, and a failing row prints its inputs or its label.
TEST(AcertoRegras, redonda_rounds_to_the_decimals_asked_with_ties_to_even)
{
    struct Caso {
        unsigned casas;
        double valor, esperado;
    };
    // A tie goes to the even neighbour: 250.125 gives 250.12 but 0.375 gives 0.38. 1.2345 and
    // 0.00015 have no exact binary form, yet they are expected to round as decimal ties.
    const Caso casos[] = {{2, 250.125, 250.12}, {2, 0.375, 0.38}, {2, 1000.505, 1000.5},
                          {0, 2.5, 2},          {0, 3.5, 4},      {1, 0.25, 0.2},
                          {3, 1.2345, 1.234},   {3, 7.0, 7.0},    {4, 0.00015, 0.0002}};
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(Redonda(c.casas, c.valor), c.esperado) << c.casas << " " << c.valor;
}

TEST(AcertoRegras, the_commitment_follows_transfer_and_the_forms_days)
{
    const EmpenhosConfigurados e{10077, 11, 10};
    struct Caso {
        bool transferencia;
        QVariant dias;
        int esperado;
    };
    // The expected numbers are commitment codes, not days: 10 days still takes code 10 and 11 days
    // takes code 11, while a transfer takes 10077 at 45 days as at 0. Null days count like 0.
    const Caso casos[] = {{false, 10, 10}, {false, 11, 11}, {false, 0, 10}, {false, QVariant(), 10},
                          {true, 45, 10077}, {true, 0, 10077}};
    for (const Caso &c : casos)
        EXPECT_EQ(empenhoDaForma(c.transferencia, c.dias, e).toInt(), c.esperado) << c.transferencia << c.dias.toInt();
}

TEST(AcertoRegras, a_percentage_fills_only_an_empty_value)
{
    // 25 % of 1000.50 is 250.125, a tie that rounds to 250.12. A stored 0.0 counts as empty like a
    // null, while 99.9 is kept and the result is an empty optional.
    EXPECT_DOUBLE_EQ(*valorPelaPercentagem(QVariant(), 25, 1000.50), 250.12);
    EXPECT_DOUBLE_EQ(*valorPelaPercentagem(0.0, 100, 1234.56), 1234.56);
    EXPECT_FALSE(valorPelaPercentagem(99.9, 25, 1000.50).has_value());
}

TEST(AcertoRegras, a_line_lacking_form_species_or_commitment_names_the_first_missing_field)
{
    struct Caso {
        const char *caso;
        QVariant forma, especie, empenho;
        bool unificado;
        const char *coluna; // nullptr: nothing missing
        const char *mensagem;
    };
    // Rows with several gaps fix the order of the checks: form, species, commitment. The unified
    // flag changes the message for the commitment, not the column.
    const Caso casos[] = {
        {"complete", 3, 1, 10, false, nullptr, nullptr},
        {"complete, codes as typed text", QStringLiteral("3"), 1, QStringLiteral(" 10 "), true, nullptr, nullptr},
        {"no form", QVariant(), 1, 10, false, "CODIGO_FORMA_PAGAMENTO", "Informe a Forma de Pagamento!"},
        {"form 0", 0, 1, 10, false, "CODIGO_FORMA_PAGAMENTO", "Informe a Forma de Pagamento!"},
        {"form blank", QStringLiteral("  "), 1, 10, false, "CODIGO_FORMA_PAGAMENTO", "Informe a Forma de Pagamento!"},
        {"no species", 3, QVariant(), 10, false, "SEQUENCIAL_ESPECIE_TITULO", "Informe a Espécie do Título!"},
        {"no commitment", 3, 1, QVariant(), false, "CODIGO_EMPENHO", "Informe o Empenho!"},
        {"commitment 0", 3, 1, 0, false, "CODIGO_EMPENHO", "Informe o Empenho!"},
        {"no account, unified chart", 3, 1, QVariant(), true, "CODIGO_EMPENHO", "Informe a Conta Contábil!"},
        {"nothing: the form first", QVariant(), QVariant(), QVariant(), false, "CODIGO_FORMA_PAGAMENTO",
         "Informe a Forma de Pagamento!"},
        {"species and commitment missing: the species first", 1, QVariant(), QVariant(), true,
         "SEQUENCIAL_ESPECIE_TITULO", "Informe a Espécie do Título!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        const std::optional<CampoFaltando> falta = campoFaltando(c.forma, c.especie, c.empenho, c.unificado);
        if (!c.coluna) {
            EXPECT_FALSE(falta.has_value());
            continue;
        }
        // Stops on an empty optional, since the two lines below dereference it.
        ASSERT_TRUE(falta.has_value());
        EXPECT_EQ(falta->coluna, QString::fromUtf8(c.coluna));
        EXPECT_EQ(falta->mensagem, QString::fromUtf8(c.mensagem));
    }
}

} // namespace
