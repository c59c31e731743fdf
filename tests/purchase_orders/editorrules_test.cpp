// The order editor's rules that need no database: buttons by state and
// permission, the price situation of an item, the cash status of an instalment.
#include "botoesdetalhe.h"
#include "cartaoassinatura.h"
#include "formapagamento.h"
#include "situacaopreco.h"

#include <gtest/gtest.h>

using namespace purchase_orders;

namespace {

// Turns a three-state rule into a word the tables can hold. An empty optional gives "-", meaning
// the rule has no say about that control, which differs from "off", where it disables it. The
// emptiness check must come first, because dereferencing an empty optional is undefined.
QString texto(const std::optional<bool> &v)
{
    return !v ? QStringLiteral("-") : *v ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

// Runs one table through regrasBotoesDetalhe. The discount columns show the pattern: in FE and AP
// they follow desconto, while PE and CA give "on" even without that right. In the same way
// cancelar is "on" in PE and CA although cancel is false, but AC keeps it "off" although cancel is
// true.
TEST(RegrasBotoesDetalhe, follow_the_state_the_modification_and_the_users_rights)
{
    // state, modification id (-1 none), may cancel, may approve, may change discounts ->
    // fechar, cancelar, aprovar (on/off), which shows undo, modificar, discount, future market, item add
    struct Case {
        // Rows are filled by position, so a new field must be added at the same place in every
        // row. The first five fields are inputs, the rest expected results.
        const char *s;
        double mod;
        bool cancel, aprova, desconto;
        const char *fechar, *cancelar, *aprovar, *desfazer, *modificar, *descontos, *futuro, *itemInclui, *dicaFechar;
    };
    const Case cases[] = {
        {"PE", -1, false, false, false, "on", "on", "off", "", "-", "on", "on", "on", "Fecha Ordem Compra"},
        {"FE", -1, true, true, false, "on", "on", "on", "fechar", "off", "off", "off", "-", "Desfazer fechamento"},
        {"FE", -1, false, false, true, "on", "off", "off", "fechar", "off", "on", "off", "-", "Desfazer fechamento"},
        {"FE", 5, true, false, false, "off", "on", "off", "", "off", "off", "off", "on", "Desfazer fechamento"},
        // A modification id that is there but not above zero changes nothing.
        {"FE", 0, true, true, true, "-", "-", "-", "", "-", "-", "-", "-", ""},
        {"CA", -1, false, false, false, "off", "on", "off", "cancelar", "off", "on", "off", "-", "Fecha Ordem Compra"},
        {"AC", -1, true, true, true, "off", "off", "off", "", "off", "on", "off", "-", "Fecha Ordem Compra"},
        {"AP", -1, true, true, false, "off", "on", "on", "aprovar", "on", "off", "off", "-", "Fecha Ordem Compra"},
        {"AP", -1, false, false, true, "off", "off", "off", "aprovar", "on", "on", "off", "-", "Fecha Ordem Compra"},
        {"RE", -1, true, true, true, "off", "off", "off", "", "on", "on", "off", "off", "Fecha Ordem Compra"},
        {"XX", -1, true, true, true, "-", "-", "-", "", "-", "-", "-", "-", ""},
    };
    for (const Case &c : cases) {
        EntradaBotoesDetalhe e;
        e.situacao = QString::fromLatin1(c.s);
        // A negative mod leaves idModificaOc as the struct initialises it, whereas 0 is really
        // assigned. The FE rows depend on that difference: -1 expects the buttons of a closed
        // order, 0 expects "-" for them.
        if (c.mod >= 0)
            e.idModificaOc = c.mod;
        e.podeCancelar = c.cancel;
        e.podeAprovar = c.aprova;
        e.podeAlterarDesconto = c.desconto;
        const RegrasBotoesDetalhe r = regrasBotoesDetalhe(e);
        const QString where = QStringLiteral("%1/%2").arg(c.s).arg(c.mod);
        EXPECT_EQ(texto(r.fechar.habilitado), c.fechar) << where.toStdString();
        EXPECT_EQ(texto(r.cancelar.habilitado), c.cancelar) << where.toStdString();
        EXPECT_EQ(texto(r.aprovar.habilitado), c.aprovar) << where.toStdString();
        // Folds the three undo flags into one button name. The order matters if more than one flag
        // is set, since the first match wins: fechar, then cancelar, then aprovar.
        const QString desfazer = r.fechar.desfazer ? "fechar" : r.cancelar.desfazer ? "cancelar"
                               : r.aprovar.desfazer ? "aprovar" : "";
        EXPECT_EQ(desfazer, QString(c.desfazer)) << where.toStdString();
        EXPECT_EQ(texto(r.modificar), c.modificar) << where.toStdString();
        EXPECT_EQ(texto(r.descontoInclui), c.descontos) << where.toStdString();
        // Adding and changing discounts share one expected column, so the two rules have to agree
        // in every row.
        EXPECT_EQ(texto(r.descontoAltera), c.descontos) << where.toStdString();
        EXPECT_EQ(texto(r.mercadoFuturo), c.futuro) << where.toStdString();
        EXPECT_EQ(texto(r.itemInclui), c.itemInclui) << where.toStdString();
        // The hint follows the state rather than the undo flag: FE with modification 5 has fechar
        // "off" and still expects "Desfazer fechamento".
        EXPECT_EQ(r.fechar.dica, QString::fromUtf8(c.dicaFechar)) << where.toStdString();
    }
    // The table covers only the hint of fechar. The undo hints of the other two buttons are
    // checked here with nothing but the state set, so they must not depend on the user's rights.
    EntradaBotoesDetalhe cancelada;
    cancelada.situacao = QStringLiteral("CA");
    EXPECT_EQ(regrasBotoesDetalhe(cancelada).cancelar.dica, "Desfazer cancelamento");
    EntradaBotoesDetalhe aprovada;
    aprovada.situacao = QStringLiteral("AP");
    EXPECT_EQ(regrasBotoesDetalhe(aprovada).aprovar.dica, "Desfazer aprovação");
}

TEST(RegrasBotoesDetalhe, an_order_under_approval_fixes_parties_and_items_and_the_lock_decides_the_rest)
{
    // state, negotiation lock -> partes, datas, negociacao, payment add, payment grid, item change
    struct Case {
        const char *s;
        bool bloqueio;
        // An input, although it stands just before the expected columns. It decides itemInclui for
        // AP without the lock, "on" in that row, while PE allows adding items even with it false.
        bool inclui;
        const char *partes, *datas, *negociacao, *pagamento, *grade, *itemAltera, *itemInclui;
    };
    const Case cases[] = {
        {"AP", true, false, "off", "on", "off", "off", "off", "off", "off"},
        {"AP", false, true, "off", "off", "on", "on", "on", "off", "on"},
        {"FE", true, false, "off", "on", "off", "off", "off", "off", "off"},
        {"RE", false, false, "off", "off", "on", "on", "on", "off", "off"},
        {"PE", true, false, "-", "-", "-", "on", "on", "on", "on"},
        {"CA", true, false, "-", "-", "-", "-", "-", "-", "-"},
    };
    for (const Case &c : cases) {
        EntradaBotoesDetalhe e;
        e.situacao = QString::fromLatin1(c.s);
        // Set for every row, because the locking of parties, dates and negotiation is tested only
        // with order approval in use. The lock then swaps two groups: AP locked has datas "on" and
        // negociacao "off", AP unlocked the reverse.
        e.aprovacaoOrdemCompra = true;
        e.bloqueiaNegociacaoAprovada = c.bloqueio;
        e.habilitaBotaoInclui = c.inclui;
        const RegrasBotoesDetalhe r = regrasBotoesDetalhe(e);
        const std::string where = std::string(c.s) + (c.bloqueio ? " locked" : "");
        EXPECT_EQ(texto(r.partes), c.partes) << where;
        EXPECT_EQ(texto(r.datas), c.datas) << where;
        EXPECT_EQ(texto(r.negociacao), c.negociacao) << where;
        EXPECT_EQ(texto(r.pagamentoIncluiExclui), c.pagamento) << where;
        EXPECT_EQ(texto(r.pagamentoEditavel), c.grade) << where;
        EXPECT_EQ(texto(r.itemAltera), c.itemAltera) << where;
        EXPECT_EQ(texto(r.itemInclui), c.itemInclui) << where;
    }
    // Without the approval of orders nothing is locked.
    EntradaBotoesDetalhe livre;
    livre.situacao = QStringLiteral("AP");
    // Checks for no value rather than for true: the rule must stay silent here, while the AP rows
    // above, with approval in use, expect "off".
    EXPECT_FALSE(regrasBotoesDetalhe(livre).partes.has_value());
}

TEST(SituacaoPreco, against_the_price_table_the_edges_belong_to_the_lower_band)
{
    struct Case { double preco; const char *situacao; const char *descricao; };
    const Case cases[] = {
        {300, "PO", "Preço Ok"}, {310, "PO", "Preço Ok"}, {310.0001, "DM", "Preço Dentro da Margem"},
        {315, "DM", "Preço Dentro da Margem"}, {315.01, "AM", "Preço Acima da Margem"},
    };
    for (const Case &c : cases) {
        // The margin is an amount added to the table price, not a percentage. With 310 and 5 the
        // middle band ends at 315, so 315.01 is already "AM"; five percent would have reached
        // 325.5.
        const SituacaoPreco s = situacaoPorTabela(c.preco, 310, 5);
        EXPECT_EQ(s.situacao, c.situacao) << c.preco;
        EXPECT_EQ(s.descricao, QString::fromUtf8(c.descricao)) << c.preco;
        EXPECT_FALSE(s.recusa.has_value());
    }
}

// The form picks the limit, 310 for "VI" and 318 for "PR", and a price equal to the limit still
// passes. Above it, or with no quota at all, method "F" only marks the item "A", while "G" refuses
// it with a message.
TEST(SituacaoPreco, against_the_quota_marks_or_blocks_by_the_method)
{
    CotaDoDia cota;
    cota.existe = true;
    cota.precoAvista = 310;
    cota.precoAprazo = 318;
    CotaDoDia liberada = cota;
    // The release takes the place of the 318 limit for "PR". So 325 and 330 give "L", and 331 is
    // refused with a message that quotes 330,00 instead of 318,00.
    liberada.liberadoAprazo = 330;   // a release for the term form only
    const CotaDoDia semCota;
    // quota, method, form, price -> situation or refusal
    struct Case { const CotaDoDia *c; const char *metodo, *forma; double preco; const char *situacao; const char *recusa; };
    const Case cases[] = {
        {&semCota, "F", "VI", 300, "A", nullptr},
        {&semCota, "G", "VI", 300, nullptr, "Não existe Cota para esta data! "},
        {&cota, "F", "VI", 310, "O", nullptr},
        {&cota, "F", "VI", 310.5, "A", nullptr},
        {&cota, "F", "PR", 318, "O", nullptr},
        {&cota, "G", "VI", 311, nullptr, "Valor ultrapassa a Cota! O Valor à Vista permitido é 310,00"},
        {&cota, "G", "PR", 1318.5, nullptr, "Valor ultrapassa a Cota! O Valor à Prazo permitido é 318,00"},
        {&liberada, "F", "PR", 325, "L", nullptr},
        {&liberada, "G", "PR", 330, "L", nullptr},
        {&liberada, "G", "PR", 331, nullptr, "Valor ultrapassa a Cota! O Valor à Prazo permitido é 330,00"},
        // The term release does not lift the at-sight limit.
        {&liberada, "F", "VI", 311, "A", nullptr},
    };
    for (const Case &c : cases) {
        const SituacaoPreco s = situacaoPorCota(*c.c, c.metodo, c.forma, c.preco);
        const std::string where = std::string(c.metodo) + c.forma + std::to_string(c.preco);
        if (c.recusa) {
            // ASSERT rather than EXPECT, because the next line dereferences the optional. A
            // failure here ends the whole test, so later rows are not run.
            ASSERT_TRUE(s.recusa.has_value()) << where;
            EXPECT_EQ(*s.recusa, QString::fromUtf8(c.recusa)) << where;
        } else {
            EXPECT_FALSE(s.recusa.has_value()) << where;
            EXPECT_EQ(s.situacao, c.situacao) << where;
        }
    }
    EXPECT_EQ(descricaoSituacaoItem("A"), "Ag. Liberação");
    EXPECT_EQ(descricaoSituacaoItem("L"), "Liberado");
}

TEST(StatusCaixa, an_instalment_fits_up_to_the_last_cent_of_the_days_cash)
{
    // The instalment comes first and the day's cash second. Being one cent over, 10000 against
    // 9999.99, is enough for "Excedido", so any tolerance in the comparison must stay below a
    // cent.
    EXPECT_EQ(statusCaixa(10000, 10000), "OK");
    EXPECT_EQ(statusCaixa(10000, 9999.99), "Excedido");
    EXPECT_EQ(statusCaixa(0, 0), "OK");
    // In binary floating point 0.1 + 0.2 comes out slightly above 0.3, so a plain greater-than
    // would report "Excedido" for equal amounts.
    EXPECT_EQ(statusCaixa(0.1 + 0.2, 0.3), "OK");
    EXPECT_TRUE(percentualExcedido(100.01));
    EXPECT_FALSE(percentualExcedido(100));
}

// Both slash and backslash count as separators, whatever the platform, and only the last part is
// kept. The type is judged by the final suffix without regard to case, so "cartao.pdf.exe" counts
// as .exe and "CARTAO.BAT" as .bat.
TEST(CartaoAssinatura, the_file_keeps_only_its_base_name_and_no_runnable_type)
{
    struct Case { const char *gravado; const char *nome; };
    const Case cases[] = {
        {"cartao.pdf", "cartao.pdf"},
        {"C:\\Users\\joao\\Documents\\cartao.jpg", "cartao.jpg"},
        {"../../etc/cron.d/cartao.png", "cartao.png"},
        {"..", ""},
        {"   ", ""},
        {"cartao.pdf.exe", ""},
        {"assinatura.desktop", ""},
        {"abre.sh", ""},
        {"CARTAO.BAT", ""},
        {"cartao; rm -rf ~.pdf", "cartao; rm -rf ~.pdf"},   // one file name, never a command
    };
    for (const Case &c : cases)
        EXPECT_EQ(nomeArquivoCartao(QString::fromUtf8(c.gravado)), QString::fromUtf8(c.nome)) << c.gravado;
}

TEST(CartaoAssinatura, expires_only_when_its_validity_ended_before_today)
{
    // Today is passed in as a fixed value, so the results do not depend on the clock of the
    // machine running the tests.
    const QDate hoje(2026, 5, 10);
    EXPECT_FALSE(situacaoCartao(false, std::nullopt, hoje).anexado);
    EXPECT_EQ(situacaoCartao(false, std::nullopt, hoje).texto, "Cartão de Assinatura não Anexado no Cadastro de Pecuarista");
    EXPECT_TRUE(situacaoCartao(true, std::nullopt, hoje).anexado);
    // The last day of validity still counts as valid, and a card with no end date, as in the check
    // before, does not expire.
    EXPECT_TRUE(situacaoCartao(true, hoje, hoje).anexado);
    EXPECT_TRUE(situacaoCartao(true, hoje.addDays(30), hoje).anexado);
    // Missing and expired cards both report anexado as false; only texto tells them apart. The
    // expiry text shows the end of validity, here the day before hoje, written day first with
    // leading zeros.
    const SituacaoCartao vencido = situacaoCartao(true, hoje.addDays(-1), hoje);
    EXPECT_FALSE(vencido.anexado);
    EXPECT_EQ(vencido.texto, "Cartão de Assinatura Expirado em 09/05/2026");
}
