// The state operations of an order against the real database, as the demo
// buyer (an approver of company 1): every step from every state it may be
// taken in and back, and the steps refused leave the row as it was.
#include "operacoesordem.h"

#include "conexao.h"
#include "httppeer.h"
#include "integrationdb.h"
#include "ordemcompraanimais.h"

#include "platform/db/dberror.h"

#include <gtest/gtest.h>

using namespace purchase_orders;
using integrations::TConexao;
using integrations::TOrdemCompraAnimais;

namespace {

// Bound as $1 in the queries below, while the script in SetUp spells the same 870001 as a literal,
// so the two must change together. It also has to stay at 870000 or above, the range that script
// deletes before inserting the order again.
constexpr int kOrdem = 870001;

class OrderStates : public itest::IntegrationTest<OrderStates> {
public:
    static constexpr const char *DatabaseName = "purchase_orders_states";

protected:
    // The base SetUp runs first because the script needs m_admin. Log and resource rows go before
    // the API rows, and clearing them lets the webhook test insert its fixed ids 501 and 601
    // again. Both parameters are zeroed for all companies, since with them on a close can go
    // straight to AP. The order starts as PE with a refused negotiation ('R', 'caro'), which gives
    // the undo of a close something to reset.
    void SetUp() override
    {
        IntegrationTest::SetUp();
        m_admin->execScript(
            "DELETE FROM xarvo_mat.integracao_log; DELETE FROM xarvo_mat.integracao_recurso;"
            " DELETE FROM xarvo_mat.integracao_api;"
            " DELETE FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado >= 870000;"
            " UPDATE xarvo_pec.parametro_ordem_compra_gado SET validar_cota_oc = 0, aprovacao_preco_acima_wf = 0;"
            " INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao, data_emissao,"
            "   data_abate, id_entidade_proprietario, id_propriedade_rural, id_destino_abate, tipo_abate,"
            "   negociacao_mercado_futuro, situacao_negociacao_m_futuro, justifica_recusa_negociacao)"
            " VALUES (870001, 1, 'PE', '2024-03-07 08:00:00', '2024-03-10 00:00:00', 103, 13, 2, 'P', 1, 'R', 'caro');"
            " INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado,"
            "   id_especie_gado, quantidade, peso_medio, valor_arroba)"
            " VALUES (87001, 870001, 1, 10, 18.5, 300);");
    }

    QString estado() { return snapshot("situacao"); }
    // The whole order row and its approval history, to compare before and after.
    QString snapshot(const char *coluna = nullptr)
    {
        // A column name cannot be a bound parameter, so it is placed into the text and has to be a
        // plain column name chosen by the test. NULL comes back as an empty string, which is why
        // cleared columns are compared with "".
        if (coluna)
            return m_admin->scalar(QStringLiteral("SELECT %1::text FROM xarvo_pec.ordem_compra_gado"
                                                  " WHERE id_ordem_compra_gado = $1").arg(coluna), {kOrdem}).toString();
        return m_admin->scalar("SELECT row_to_json(o)::text || (SELECT string_agg(tipo, ',' ORDER BY"
                               " id_historico_aprovacao_compra) FROM xarvo_pec.historico_aprovacao_compra h"
                               " WHERE h.id_ordem_compra_gado = o.id_ordem_compra_gado)"
                               " FROM xarvo_pec.ordem_compra_gado o WHERE id_ordem_compra_gado = $1", {kOrdem})
            .toString();
    }
    // Joins the approval rows in id order, for example "AP,CA" after an approval and its undo.
    // Without rows string_agg gives NULL, which reads here as an empty string.
    QString historico()
    {
        return m_admin->scalar("SELECT string_agg(tipo, ',' ORDER BY id_historico_aprovacao_compra)"
                               " FROM xarvo_pec.historico_aprovacao_compra WHERE id_ordem_compra_gado = $1", {kOrdem})
            .toString();
    }
    // Runs a step without a webhook; the error's text, or empty.
    QString passo(OperacaoOrdem operacao, const QString &justificativa = {})
    {
        // Refusals reach the tests as text because DbError is caught here. Exceptions of unrelated
        // types pass through and fail the test, so the webhook test calls executaOperacao directly
        // and catches its std::runtime_error there.
        try {
            executaOperacao(*m_session, {operacao, double(kOrdem), 1, justificativa}, nullptr);
            return {};
        } catch (const platform::db::DbError &e) {
            return e.message();
        }
    }
};

// One row of the walk below. A null `recusa` means the step must succeed; otherwise the error must
// contain that text and `para` repeats `de`. `historico` is the whole history so far, not what the
// step adds.
struct Passo {
    OperacaoOrdem operacao;
    const char *de;
    const char *para;        // the state after; the same as `de` when refused
    const char *recusa;      // part of the refusal, or nullptr
    const char *historico;   // the approval history after the step
};

TEST_F(OrderStates, an_order_walks_through_every_state_and_back_and_refused_steps_change_nothing)
{
    using O = OperacaoOrdem;
    // The rows form one chain on a single order: each `de` is the `para` of the row before, so a
    // row that changes the state cannot be moved or removed on its own. The history grows just
    // when an approval is given (AP) or undone (CA); that CA is not the cancelled state, and
    // Cancelar adds nothing. Undoing a calculation leads to RE rather than back to PE, so the
    // close tried after it is refused.
    const Passo passos[] = {
        {O::DesfazerFechar, "PE", "PE", "Só uma ordem de compra fechada pode ter o fechamento desfeito.", ""},
        {O::Aprovar, "PE", "PE", "Só uma ordem de compra fechada pode ser aprovada.", ""},
        {O::DesfazerAprovar, "PE", "PE", "A ordem de compra não está aprovada.", ""},
        {O::DesfazerCancelar, "PE", "PE", "Só uma ordem de compra cancelada", ""},
        {O::DesfazerCalcular, "PE", "PE", "não está calculado", ""},
        {O::Fechar, "PE", "FE", nullptr, ""},
        {O::Fechar, "FE", "FE", "Só uma ordem de compra pendente pode ser fechada.", ""},
        {O::DesfazerAprovar, "FE", "FE", "A ordem de compra não está aprovada.", ""},
        {O::Aprovar, "FE", "AP", nullptr, "AP"},
        {O::Aprovar, "AP", "AP", "Só uma ordem de compra fechada pode ser aprovada.", "AP"},
        {O::DesfazerFechar, "AP", "AP", "Só uma ordem de compra fechada", "AP"},
        {O::DesfazerAprovar, "AP", "FE", nullptr, "AP,CA"},
        {O::DesfazerFechar, "FE", "PE", nullptr, "AP,CA"},
        {O::Cancelar, "PE", "CA", nullptr, "AP,CA"},
        {O::Cancelar, "CA", "CA", "A ordem de compra já está cancelada.", "AP,CA"},
        {O::Fechar, "CA", "CA", "Só uma ordem de compra pendente pode ser fechada.", "AP,CA"},
        {O::DesfazerCancelar, "CA", "PE", nullptr, "AP,CA"},
        {O::Calcular, "PE", "AC", nullptr, "AP,CA"},
        {O::Calcular, "AC", "AC", "já está calculado", "AP,CA"},
        {O::DesfazerCalcular, "AC", "RE", nullptr, "AP,CA"},
        {O::DesfazerCalcular, "RE", "RE", "não está calculado", "AP,CA"},
        {O::Fechar, "RE", "RE", "Só uma ordem de compra pendente pode ser fechada.", "AP,CA"},
    };
    int n = 0;
    for (const Passo &p : passos) {
        SCOPED_TRACE(testing::Message() << "step " << n++ << " from " << p.de << " to " << p.para);
        // ASSERT rather than EXPECT: once the order is off the expected state, the remaining rows
        // would test other transitions than they name.
        ASSERT_EQ(estado(), p.de);
        const QString antes = snapshot();
        const QString erro = passo(p.operacao, QStringLiteral("sem documentos"));
        // The table holds only a part of some messages, hence contains(); fromUtf8 keeps the
        // accents of the literals intact in the comparison.
        if (p.recusa) {
            EXPECT_TRUE(erro.contains(QString::fromUtf8(p.recusa))) << erro.toStdString();
            EXPECT_EQ(snapshot(), antes);
        } else {
            EXPECT_EQ(erro, "");
        }
        EXPECT_EQ(estado(), p.para);
        EXPECT_EQ(historico(), p.historico);
        // The same session runs the next step, so a refusal that left its transaction open would
        // carry over into it.
        EXPECT_FALSE(m_session->inTransaction());
    }
}

TEST_F(OrderStates, closing_keeps_the_day_and_user_and_undoing_clears_them_and_reopens_the_negotiation)
{
    ASSERT_EQ(passo(OperacaoOrdem::Fechar), "");
    EXPECT_EQ(snapshot("usuario_fechamento"), "COMPRADOR");
    // The expected day is computed by the database, so clock and text format match the stored
    // value: a timestamp at midnight of the current day.
    EXPECT_EQ(snapshot("data_fechamento"), m_admin->scalar("SELECT current_date::timestamp::text").toString());
    EXPECT_EQ(snapshot("justificativa_acima_tabela"), "");

    // An approval undone closes it again today.
    ASSERT_EQ(passo(OperacaoOrdem::Aprovar), "");
    // The first close already wrote today and COMPRADOR. Without these older values the checks
    // below would pass even if undoing the approval left the closing data alone.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET data_fechamento = '2020-01-01', usuario_fechamento = 'X'"
                  " WHERE id_ordem_compra_gado = $1", {kOrdem});
    ASSERT_EQ(passo(OperacaoOrdem::DesfazerAprovar), "");
    EXPECT_EQ(snapshot("usuario_fechamento"), "COMPRADOR");
    EXPECT_EQ(snapshot("data_fechamento"), m_admin->scalar("SELECT current_date::timestamp::text").toString());

    ASSERT_EQ(passo(OperacaoOrdem::DesfazerFechar), "");
    EXPECT_EQ(snapshot("data_fechamento"), "");
    EXPECT_EQ(snapshot("usuario_fechamento"), "");
    // SetUp stored 'R' and 'caro', so the pending 'P' and the empty reason come from the steps
    // above and not from the inserted row.
    EXPECT_EQ(snapshot("situacao_negociacao_m_futuro"), "P");
    EXPECT_EQ(snapshot("justifica_recusa_negociacao"), "");
}

TEST_F(OrderStates, prices_to_justify_need_the_justification_and_keep_it)
{
    // AM on the item is what makes the close ask for a justification; the item as SetUp inserts it
    // needs none, as the plain closes in the other tests show.
    m_admin->exec("UPDATE xarvo_pec.item_ordem_compra_gado SET situacao = 'AM' WHERE id_ordem_compra_gado = $1",
                  {kOrdem});
    EXPECT_TRUE(exigeJustificativaPreco(*m_session, kOrdem));
    const QString antes = snapshot();
    // Three blanks count as no justification at all.
    EXPECT_EQ(passo(OperacaoOrdem::Fechar, "   "),
              "Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços");
    EXPECT_EQ(snapshot(), antes);
    EXPECT_EQ(passo(OperacaoOrdem::Fechar, "Lote de qualidade superior"), "");
    EXPECT_EQ(estado(), "FE");
    EXPECT_EQ(snapshot("justificativa_acima_tabela"), "Lote de qualidade superior");
}

TEST_F(OrderStates, within_the_tolerance_a_close_approves_at_once)
{
    // Replaces the zeros from SetUp for company 1, the company of the order.
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET validar_cota_oc = 2, aprovacao_preco_acima_wf = 1"
                  " WHERE codigo_empresa = 1");
    EXPECT_FALSE(exigeJustificativaPreco(*m_session, kOrdem));
    // One close takes the order from PE to AP without a call to Aprovar, and it leaves the same AP
    // history row as a separate approval.
    EXPECT_EQ(passo(OperacaoOrdem::Fechar), "");
    EXPECT_EQ(estado(), "AP");
    EXPECT_EQ(historico(), "AP");
}

TEST_F(OrderStates, cancelling_an_order_with_a_receipt_or_invoice_is_refused)
{
    // An invoice alone is enough for the refusal; no receipt is inserted, although the message
    // begins with the receipt.
    m_admin->exec("INSERT INTO xarvo_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado,"
                  " numero_nota) VALUES (87001, $1, '123')", {kOrdem});
    const QString antes = snapshot();
    EXPECT_TRUE(passo(OperacaoOrdem::Cancelar, "x").startsWith("Atenção! Existe Recebimento Gado"));
    EXPECT_EQ(snapshot(), antes);
}

TEST_F(OrderStates, only_an_approver_of_the_orders_company_approves)
{
    // The order must be closed first: from PE the approval would be refused for its state, and the
    // test would not show the permission check.
    ASSERT_EQ(passo(OperacaoOrdem::Fechar), "");
    // The buyer approves for company 1 only.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET codigo_empresa = 2 WHERE id_ordem_compra_gado = $1",
                  {kOrdem});
    const QString antes = snapshot();
    EXPECT_EQ(passo(OperacaoOrdem::Aprovar), "Usuário sem permissão para esta operação!");
    EXPECT_EQ(snapshot(), antes);
    // Nor where approval is off for the company.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET codigo_empresa = 1 WHERE id_ordem_compra_gado = $1",
                  {kOrdem});
    // The order is back in company 1, so the switched-off parameter is the one remaining reason
    // for the refusal.
    m_admin->exec("UPDATE xarvo_pec.parametros SET aprovacao_ordem_compra = 0 WHERE codigo_empresa = 1");
    EXPECT_EQ(passo(OperacaoOrdem::Aprovar), "Usuário sem permissão para esta operação!");
    // SetUp does not reset this parameter, so the test has to put it back for the others that
    // approve.
    m_admin->exec("UPDATE xarvo_pec.parametros SET aprovacao_ordem_compra = 1 WHERE codigo_empresa = 1");
    // After two refusals the order is still closed and no approval was recorded.
    EXPECT_EQ(estado(), "FE");
    EXPECT_EQ(historico(), "");
}

TEST_F(OrderStates, an_approval_the_webhook_refuses_leaves_nothing_approved_and_keeps_the_log)
{
    // Plays the webhook's server. Its address goes into the API row 501, and the resource row 601
    // ties the name OrdemCompraAnimais to that API.
    itest::HttpPeer peer;
    m_admin->exec("INSERT INTO xarvo_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)"
                  " VALUES (501, 'CorvantaWebhooks', $1, 'integrador', 'segredo')", {peer.baseUrl()});
    m_admin->exec("INSERT INTO xarvo_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso,"
                  " stored_procedure) VALUES (601, 501, 'OrdemCompraAnimais', 'webhooks/ordem-compra')");
    const std::string dsn = operatorDsn();
    // Each notification opens its own connection from the DSN, apart from m_session. That is why
    // its log row can remain when the session's step is rolled back.
    const NotificaAprovacao notifica = [&](const QString &id, const QString &operacao) {
        TOrdemCompraAnimais notificacao(std::make_unique<TConexao>(dsn));
        return notificacao.Post_OrdemCompraAnimais(id, operacao, "N");
    };
    ASSERT_EQ(passo(OperacaoOrdem::Fechar), "");

    peer.setRoutes(nlohmann::json::array({{{"body", R"({"status":"OK","message":"Recebido"})"}}}));
    // Called directly because passo() passes no notifier. On success the return value is the new
    // state.
    EXPECT_EQ(executaOperacao(*m_session, {OperacaoOrdem::Aprovar, double(kOrdem), 1, {}}, notifica), "AP");
    EXPECT_EQ(estado(), "AP");
    EXPECT_EQ(historico(), "AP");
    ASSERT_EQ(peer.requests().size(), 1u);
    // The recorded body is itself JSON text inside the request's JSON, so it is parsed separately.
    // An approval is announced as "insert".
    EXPECT_EQ(nlohmann::json::parse(peer.requests().back()["body"].get<std::string>())["operacao"], "insert");
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_mat.integracao_log").toInt(), 1);

    // The peer still answers, but a status of Erro in the body must count as a refusal.
    peer.setRoutes(nlohmann::json::array({{{"body", R"({"status":"Erro","message":"Pecuarista sem cadastro"})"}}}));
    const QString antes = snapshot();
    try {
        executaOperacao(*m_session, {OperacaoOrdem::DesfazerAprovar, double(kOrdem), 1, {}}, notifica);
        // Without this line a call that threw nothing would skip the check in the handler and go
        // unnoticed here.
        ADD_FAILURE() << "the refused notification did not fail the undo";
    } catch (const std::runtime_error &e) {
        // The message joins a fixed prefix, a carriage return and the text the peer sent.
        EXPECT_EQ(QString::fromUtf8(e.what()), "Erro ao comunicar com o WebHooks \rPecuarista sem cadastro");
    }
    // The history holds AP at this point, so the snapshot covers the row and the history together:
    // neither a state change nor a CA entry of the undo remains.
    EXPECT_EQ(snapshot(), antes);
    EXPECT_EQ(estado(), "AP");
    EXPECT_FALSE(m_session->inTransaction());
    // The refused call stays in the log.
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_mat.integracao_log").toInt(), 2);
    // One request for the approval and one for the undo: the refused call is not repeated.
    EXPECT_EQ(peer.requests().size(), 2u);
}

TEST_F(OrderStates, each_button_chooses_the_undo_on_the_state_it_leads_to)
{
    using T = TipoOperacao;
    using O = OperacaoOrdem;
    // A button runs its undo when the order is already in the state it leads to: Fechar on FE
    // gives DesfazerFechar. On the other states listed it goes forward, and an empty state counts
    // as one of those.
    const struct { T tipo; const char *situacao; O esperada; } casos[] = {
        {T::Fechar, "PE", O::Fechar}, {T::Fechar, "FE", O::DesfazerFechar}, {T::Fechar, "", O::Fechar},
        {T::Cancelar, "PE", O::Cancelar}, {T::Cancelar, "CA", O::DesfazerCancelar},
        {T::Calcular, "RE", O::Calcular}, {T::Calcular, "AC", O::DesfazerCalcular},
        {T::Aprovar, "FE", O::Aprovar}, {T::Aprovar, "AP", O::DesfazerAprovar},
    };
    for (const auto &c : casos)
        EXPECT_EQ(direcao(c.tipo, c.situacao), c.esperada) << c.situacao;
    EXPECT_EQ(confirmacao(O::DesfazerAprovar), "Deseja desfazer aprovação?");
}

} // namespace
