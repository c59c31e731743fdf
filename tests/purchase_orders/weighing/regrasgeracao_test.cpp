// The generation's rules without a database: band weights, the drawing of a
// weighing, the head-count limits and the share of weighings marked.
#include "regrasgeracao.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace purchase_orders::weighing;

// Rounding goes up to the next half kilo, not to the nearest one: 139.1 gives 139.5, where the
// nearest half would be 139, and 0.2 gives 0.5. A value already on a half, such as 101.5, stays as
// it is.
TEST(PesoBanda, rounds_to_the_half_kilo_as_the_scales_do)
{
    const struct {
        double valor, esperado;
    } casos[] = {
        {101.3, 101.5}, {101.7, 102}, {101, 101}, {101.5, 101.5}, {100.5, 100.5},
        {139.1, 139.5}, {96, 96}, {140.48, 140.5}, {139.51, 140}, {0.2, 0.5},
    };
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(PesoBanda(c.valor), c.esperado) << c.valor;
}

TEST(SorteiaPesagem, draws_band_a_from_the_range_and_band_b_from_band_a)
{
    // The range lies 20 % either side of the average: 120 − 24 = 96 and 120 + 24 = 144.
    EXPECT_DOUBLE_EQ(faixaPeso(120).minimo, 96);
    EXPECT_DOUBLE_EQ(faixaPeso(120).maximo, 144);

    const struct {
        int a, b;
        double peso1, peso2, total;
    } casos[] = {
        // 431 / 10 + 96 = 139.1; 138 / 100 + 139.1 = 140.48: both rounded.
        {431, 138, 139.5, 140.5, 280},
        // Band B 139.7 is rounded up; its unrounded value counts for the class.
        {431, 60, 139.5, 140, 279.2},
        // The lowest draw: 96 exactly, band B 96 + 0.
        {0, 0, 96, 96, 192},
    };
    for (const auto &c : casos) {
        std::vector<int> limites;
        // Scripted draws take the place of the random source, and the bound asked for at each draw
        // is recorded to be checked below.
        std::deque<int> sorteios{c.a, c.b};
        const PesagemSorteada p = sorteiaPesagem(120, 10, [&](int n) {
            limites.push_back(n);
            const int v = sorteios.front();
            sorteios.pop_front();
            return v;
        });
        // Must hold before the two bounds are indexed.
        ASSERT_EQ(limites.size(), 2u);
        EXPECT_EQ(limites[0], 432);   // Trunc(144 × 3)
        // The second bound is band A before rounding, truncated: 96 + 43.1 = 139.1 gives 139. The
        // scripted draw 138 is one below it, as 431 is one below 432.
        EXPECT_EQ(limites[1], static_cast<int>(96 + c.a / 10.0));
        EXPECT_DOUBLE_EQ(p.peso1, c.peso1);
        EXPECT_DOUBLE_EQ(p.peso2, c.peso2);
        // The total need not equal peso1 + peso2: in the second case it is 279.2, while 139.5 +
        // 140 makes 279.5.
        EXPECT_NEAR(p.totalClassificacao, c.total, 1e-9);
        EXPECT_LT(p.peso2 - p.peso1, p.peso1 * 0.011);
    }
}

TEST(SorteiaPesagem, one_head_weighs_the_average_in_both_bands)
{
    // Being called at all fails the test, so the result must come from the average alone.
    const PesagemSorteada p = sorteiaPesagem(120, 1, [](int) -> int {
        ADD_FAILURE() << "one head draws nothing";
        return 0;
    });
    EXPECT_DOUBLE_EQ(p.peso1, 120);
    EXPECT_DOUBLE_EQ(p.peso2, 120);
    EXPECT_DOUBLE_EQ(p.totalClassificacao, 240);
}

TEST(ExcedeCabecas, follows_the_planned_heads_of_the_lot)
{
    // Reaching the planned heads exactly is allowed; the lot is exceeded from one head more, as 40
    // and 41 against 40 show.
    const struct {
        ModoGeracao modo;
        int cabecas, existentes, previstas;
        bool excede;
    } casos[] = {
        {ModoGeracao::Nova, 40, 0, 40, false},
        {ModoGeracao::Nova, 41, 0, 40, true},
        {ModoGeracao::Adiciona, 15, 30, 40, true},    // 45 > 40
        {ModoGeracao::Adiciona, 10, 30, 40, false},
        {ModoGeracao::Sobrepoe, 20, 30, 40, false},   // 20 + (20 − 30) = 10
        {ModoGeracao::Sobrepoe, 40, 30, 40, true},    // 40 + 10 = 50
        {ModoGeracao::Sobrepoe, 35, 30, 40, false},   // 35 + 5 = 40
    };
    for (const auto &c : casos)
        EXPECT_EQ(excedeCabecas(c.modo, c.cabecas, c.existentes, c.previstas), c.excede)
            << c.cabecas << " " << c.existentes;
}

TEST(QuantidadeComQualidade, marks_thirty_percent_truncated)
{
    EXPECT_EQ(quantidadeComQualidade(10), 3);
    // 3 × 0.3 = 0.9 is cut to 0, so a very small lot gets no mark, while 4 × 0.3 = 1.2 gives 1.
    EXPECT_EQ(quantidadeComQualidade(3), 0);
    EXPECT_EQ(quantidadeComQualidade(4), 1);
    EXPECT_EQ(quantidadeComQualidade(100), 30);
}
