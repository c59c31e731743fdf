// The rules of the lots page without a window: the lot buttons by the
// focused lot, the price arithmetic, the price columns a user may edit and
// the live-weight negotiation of a lot.
#include "regraslote.h"

#include <gtest/gtest.h>

using namespace purchase_orders::lotes;

namespace {

TEST(BotoesDoLote, follow_the_focused_lot)
{
    struct Case {
        const char *nome;
        LoteFocado lote;
        std::optional<bool> precos, libera, romaneio, acerto, liberado;
    };
    const Case cases[] = {
        {"no lot", {false}, false, false, false, std::nullopt, std::nullopt},
        {"closed settlement", {true, true}, false, false, true, true, std::nullopt},
        {"open lot of a carcass order", {true, false, false, true}, false, false, true, true, std::nullopt},
        {"closed lot of a carcass order", {true, false, true, true}, true, true, true, true, true},
        {"live order, not released", {true, false, false, false}, true, true, true, true, true},
        {"released, no settlement", {true, false, true, true, true, false}, false, true, true, true, false},
        {"released with a settlement", {true, false, true, true, true, true}, false, false, true, true, std::nullopt},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nome);
        const BotoesLote b = botoesDoLote(k.lote);
        EXPECT_EQ(b.alteraPrecos, k.precos);
        EXPECT_EQ(b.liberaFaturamento, k.libera);
        EXPECT_EQ(b.romaneio, k.romaneio);
        EXPECT_EQ(b.imprimeAcerto, k.acerto);
        EXPECT_EQ(b.liberadoFaturamento, k.liberado);
    }
}

TEST(PrecoLote, calculated_unit_price_total_and_net_weights)
{
    // negotiated 100.00, typification 2 %: the bonus as percent or value
    EXPECT_DOUBLE_EQ(unitarioCalculado(100.00, 2, "P", 1.5), 99.50);
    EXPECT_DOUBLE_EQ(unitarioCalculado(100.00, 2, "V", 1.5), 99.50);
    EXPECT_DOUBLE_EQ(unitarioCalculado(100.00, 2, "V", 3), 101.00);
    // 300 kg at 280 per arroba, and per kilogram
    EXPECT_DOUBLE_EQ(totalPreco(300, 280, true), 5600.00);
    EXPECT_DOUBLE_EQ(totalPreco(300, 280, false), 84000.00);
    // cents half to even: 0.125 × 1 → 0.12
    EXPECT_DOUBLE_EQ(totalPreco(0.125, 1, false), 0.12);
    // a live row at its post: (500 − 2 %) × 50 % − 5
    EXPECT_DOUBLE_EQ(pesoLiquidoVivo(500, 2, 50, 5), 240);
    // the grid: 400 less the typification's 3 % (none applied) less 2 kg
    EXPECT_DOUBLE_EQ(pesoLiquidoGradeVivo(400, 0, 3, 2), 386);
    EXPECT_DOUBLE_EQ(pesoLiquidoGradeVivo(400, 1, 3, 0), 396);
    // two carcasses of 120 + 118 and 121 + 119 kg, 1 % applied, 0.5 kg off
    EXPECT_NEAR(pesoLiquidoCarcaca(478, 1, 0.5), 472.72, 1e-9);
    EXPECT_DOUBLE_EQ(pesoLiquidoCarcaca(478, 0, 0), 478);
}

TEST(PrecoLote, funrural_rate_is_the_determined_one_even_zero)
{
    EXPECT_DOUBLE_EQ(aliquotaFunruralPreco(std::nullopt), 0.023);
    EXPECT_DOUBLE_EQ(aliquotaFunruralPreco(0.0), 0.0);
    EXPECT_DOUBLE_EQ(aliquotaFunruralPreco(1.5), 0.015);
}

TEST(ColunasEditaveis, by_order_kind_row_and_settings)
{
    ContextoColunas carcaca;
    carcaca.permiteAlterarPrecos = true;
    // A carcass order: the user's right opens the unit price and sets the editor's flag.
    ColunasEditaveis e = colunasEditaveis(carcaca, true);
    EXPECT_TRUE(e.unitario);
    EXPECT_EQ(e.permiteAlterarPrecosLote, true);
    EXPECT_FALSE(e.pesoBruto);
    EXPECT_FALSE(e.classificacao);
    EXPECT_TRUE(e.especiePauta);
    // ... and at a row change the flag decides; a released lot closes the species.
    carcaca.permiteAlterarPrecosLote = true;
    carcaca.liberado = true;
    e = colunasEditaveis(carcaca, false);
    EXPECT_TRUE(e.unitario);
    EXPECT_FALSE(e.especiePauta);
    EXPECT_FALSE(e.especieNota);
    // Without the right nothing of the price opens.
    ContextoColunas semDireito;
    e = colunasEditaveis(semDireito, true);
    EXPECT_FALSE(e.unitario);
    EXPECT_EQ(e.permiteAlterarPrecosLote, false);
    // The discount control closes the applied discount.
    carcaca.controleDesconto = 1;
    EXPECT_FALSE(colunasEditaveis(carcaca, true).descontoEfetuado);

    ContextoColunas vivo;
    vivo.pesoMorto = false;
    vivo.linhaViva = true;
    e = colunasEditaveis(vivo, true);
    EXPECT_TRUE(e.pesoBruto);
    EXPECT_TRUE(e.classificacao);
    EXPECT_TRUE(e.quantidade);
    EXPECT_TRUE(e.unitario);
    // weighed by receiving item: no gross weight, and at a row change no heads
    vivo.pesagemItemRecebimento = true;
    EXPECT_FALSE(colunasEditaveis(vivo, true).pesoBruto);
    EXPECT_TRUE(colunasEditaveis(vivo, true).quantidade);
    EXPECT_FALSE(colunasEditaveis(vivo, false).quantidade);
    // a condemned carcass row keeps its heads and class
    vivo.pesagemItemRecebimento = false;
    vivo.condenada = true;
    e = colunasEditaveis(vivo, true);
    EXPECT_FALSE(e.quantidadeAcerto);
    EXPECT_FALSE(e.classificacao);
    EXPECT_FALSE(e.descontoEfetuado);
    // quota per price without releases: the unit price stays
    ContextoColunas cota = vivo;
    cota.condenada = false;
    cota.validarCotaOc = 1;
    EXPECT_FALSE(colunasEditaveis(cota, true).unitario);
    // segmented settlement: typification, heads and gross weight stay
    ContextoColunas segmentado = vivo;
    segmentado.condenada = false;
    segmentado.segmentarAcertoVivoDestino = true;
    e = colunasEditaveis(segmentado, true);
    EXPECT_FALSE(e.tipificacao);
    EXPECT_FALSE(e.quantidade);
    EXPECT_FALSE(e.pesoBruto);
    EXPECT_TRUE(e.classificacao);
}

TEST(NegociacaoLote, net_farm_weight_real_yield_and_what_counts_as_a_change)
{
    const NegociacaoLote n = calculaNegociacaoLote(20000, 200, 10395);
    EXPECT_DOUBLE_EQ(n.pesoFazendaLiquido, 19800);
    EXPECT_DOUBLE_EQ(n.rendimento, 52.50);
    EXPECT_DOUBLE_EQ(calculaNegociacaoLote(0, 200, 10395).rendimento, 0);
    EXPECT_DOUBLE_EQ(calculaNegociacaoLote(20000, 0, 0).rendimento, 0);

    EXPECT_FALSE(negociacaoAlterada(15600.0, 15600.0, 52.0, 52.0));
    EXPECT_TRUE(negociacaoAlterada(15600.0, 15700.0, 52.0, 52.0));
    // the yield alone is a change of the negotiation
    EXPECT_TRUE(negociacaoAlterada(15600.0, 15600.0, 52.0, 53.0));
    EXPECT_TRUE(negociacaoAlterada(QVariant(), 15600.0, QVariant(), QVariant()));
}

} // namespace
