/*
 * Runs the rules that turn an order's state code into what the screen shows and allows: which
 * buttons are enabled and which of them undoes its step, which changes are refused and with what
 * message, and the state's name and colour. The button and refusal tests walk tables of cases, so
 * a new state or rule is covered by adding a row. Results that can be absent are optionals, and
 * the tests tell an absent value apart from a false one.
 */
#include "situacaoordem.h"

#include <gtest/gtest.h>

using namespace purchase_orders;

TEST(BotoesSituacao, follow_the_state_of_the_order)
{
    // state, may approve -> fechar, cancelar, aprovar enabled; undo button
    struct Case { const char *s; bool pode; bool fechar, cancelar, aprovar; const char *desfazer; };
    // The right to approve touches aprovar alone: FE loses it without the right while fechar stays
    // enabled. In AP the undo flag stays on aprovar even when that button is disabled, so flag and
    // enabling are independent.
    const Case cases[] = {
        {"PE", true, true, true, false, ""},
        {"FE", true, true, false, true, "fechar"},
        {"FE", false, true, false, false, "fechar"},
        {"CA", true, false, true, false, "cancelar"},
        {"AP", true, false, false, true, "aprovar"},
        {"AP", false, false, false, false, "aprovar"},
        {"AC", true, false, false, false, "calcular"},
        {"RE", true, false, false, false, ""},
    };
    for (const Case &c : cases) {
        const auto b = botoesSituacao(c.s, c.pode);
        ASSERT_TRUE(b.has_value()) << c.s;
        EXPECT_EQ(b->fechar.habilitado, c.fechar) << c.s;
        EXPECT_EQ(b->cancelar.habilitado, c.cancelar) << c.s;
        EXPECT_EQ(b->aprovar.habilitado, c.aprovar) << c.s << c.pode;
        // Reduces the four undo flags to the name of the first one set, so that one comparison
        // covers them all.
        const QString desfazer = b->fechar.desfazer ? "fechar" : b->cancelar.desfazer ? "cancelar"
                               : b->aprovar.desfazer ? "aprovar" : b->calcular.desfazer ? "calcular" : "";
        EXPECT_EQ(desfazer, QString(c.desfazer)) << c.s;
    }
    // Calcular: no state enables it; calculated and received orders leave it as it is.
    EXPECT_EQ(botoesSituacao("PE", true)->calcular.habilitado, false);
    EXPECT_FALSE(botoesSituacao("AC", true)->calcular.habilitado.has_value());
    EXPECT_FALSE(botoesSituacao("RE", true)->calcular.habilitado.has_value());
    EXPECT_EQ(botoesSituacao("AC", true)->calcular.dica, "Desfazer calculo de acerto");
    EXPECT_EQ(botoesSituacao("FE", true)->fechar.dica, "Desfazer fechamento");
    EXPECT_EQ(botoesSituacao("FE", true)->aprovar.dica, "Aprova Ordem Compra");
    EXPECT_FALSE(botoesSituacao("", true).has_value());
}

TEST(VerificaSituacao, refuses_changes_to_orders_past_their_time)
{
    // A null msg means the change is accepted. For AP either modificacao or inclusao lifts the
    // refusal; CA is refused even with inclusao set; RE is refused when validarRecebimento is set
    // and inclusao is not.
    struct Case { const char *s; bool modificacao, validarRecebimento, inclusao; const char *msg; };
    const Case cases[] = {
        {"PE", false, true, false, nullptr},
        {"FE", false, true, false, nullptr},
        {"AP", false, true, false, "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Aprovada!"},
        {"AP", false, true, true, nullptr},
        {"AP", true, true, false, nullptr},
        {"CA", false, false, true, "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Cancelada!"},
        {"AC", false, false, false, "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Calculada!"},
        {"RE", false, true, false,
         "ATENÇÃO! Operação não permitida! Esta Ordem de Compra não pode ser alterada pois já foi recebida!"},
        {"RE", false, false, false, nullptr},
        {"RE", false, true, true, nullptr},
    };
    for (const Case &c : cases) {
        const auto recusa = recusaAlteracao(c.s, c.modificacao, c.validarRecebimento, c.inclusao);
        // The value_or placeholder makes an unexpected acceptance show up as a readable mismatch,
        // without reading an empty optional.
        if (c.msg)
            EXPECT_EQ(recusa.value_or("<aceita>"), QString(c.msg)) << c.s;
        else
            EXPECT_FALSE(recusa.has_value()) << c.s << " " << recusa.value_or("").toStdString();
    }
}

TEST(Situacao, names_and_colours)
{
    EXPECT_EQ(nomeSituacao("AC"), "Calculada");
    EXPECT_EQ(nomeSituacao("XX"), "");
    EXPECT_EQ(corSituacao("FE"), QColor(Qt::red));
    EXPECT_EQ(corSituacao("CA"), QColor(255, 0, 255));
    EXPECT_FALSE(corSituacao("XX").has_value());
}
