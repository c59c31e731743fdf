// Release of a slaughter lot for billing on the real database, as the demo
// buyer: each refusal leaves the stored rows as they were and the user's
// pending price edits pending; a release applies them with it; the undo.
#include "geracaopesagem.h"
#include "liberacaofaturamento.h"
#include "reclassificacao.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/updatesql.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "../operatorsession.h"
#include "lotesdeteste.h"
#include "scriptedmessages.h"

#include <gtest/gtest.h>

#include <functional>

using namespace purchase_orders::weighing;
using platform::db::Query;
using uitest::ScriptedMessages;
using weighingtest::retrato;

class LiberacaoFaturamento : public OperatorSessionTest<LiberacaoFaturamento> {
public:
    static constexpr const char *DatabaseName = "weighing_billing_release";
    static void prepareDatabase(const xarvo::test::TestDatabase &db)
    {
        weighingtest::criaOrdens(db);
        // The order's discount tables belong to the advances' schema; a tree
        // without them yet gets the two columns the check reads.
        db.exec("SET ROLE xarvo;"
                "CREATE TABLE IF NOT EXISTS xarvo_pec.tabela_desconto (id_tabela_desconto integer PRIMARY KEY,"
                " codigo_empresa integer, id_classificacao_pesagem integer, id_tipificacao_gado integer,"
                " id_qualidade_carcaca integer, percentual_desconto numeric(9, 4) NOT NULL DEFAULT 0);"
                "CREATE TABLE IF NOT EXISTS xarvo_pec.ordem_compra_tabela_desconto (id_oc_tabela_desconto integer"
                " PRIMARY KEY, id_tabela_desconto integer, id_ordem_compra_gado integer,"
                " percentual_desconto numeric(9, 4) NOT NULL DEFAULT 0);"
                "RESET ROLE;");
    }

protected:
    // Lote belongs to the order paid by dead weight and LoteVivo to the one paid by live weight.
    // The SQL below repeats both ids as literals, so they change together.
    static constexpr int Lote = 990101;
    static constexpr int LoteVivo = 990201;

    // Runs before each test and again before each refusal case, so it has to clear the settlement,
    // prices, pens and discounts a former case left, and close both lots again without a release.
    void SetUp() override
    {
        OperatorSessionTest::SetUp();
        s_db->exec(weighingtest::situacaoLote(Lote, "A") + weighingtest::situacaoLote(LoteVivo, "A"));
        // The dead-weight lot gets one row of 10 carcasses, weight 10 * 240 = 2400 at a price of
        // 300. The live lot gets a V row and an M row of 10 each, because a release there compares
        // the two quantities.
        s_db->exec(
            "DELETE FROM xarvo_pec.acerto WHERE id_ordem_compra_gado IN (990001, 990002);"
            "DELETE FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate IN (990101, 990201);"
            "DELETE FROM xarvo_pec.lote_abate_curral WHERE id_lote_abate_curral = 990001;"
            "DELETE FROM xarvo_pec.ordem_compra_tabela_desconto WHERE id_ordem_compra_gado = 990001;"
            "UPDATE xarvo_pec.lote_abate SET data_encerramento = now(), usuario_encerramento = 'COMPRADOR',"
            " data_liberacao_fat = NULL WHERE id_lote_abate IN (990101, 990201);"
            "UPDATE xarvo_pec.item_ordem_compra_gado SET situacao = NULL WHERE id_ordem_compra_gado = 990001;"
            "INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso,"
            " id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, quantidade, peso, desconto,"
            " peso_liquido, valor_unitario_original, valor_unitario, id_especie_gado_nota, especie_pauta)"
            " SELECT v.id, v.lote, v.tipo, (SELECT min(id_classificacao_pesagem) FROM xarvo_pec.classificacao_pesagem"
            "   WHERE id_especie_gado = 1 AND codigo_empresa = 1), 2, 1, v.qtd, v.qtd * 240, 0, v.qtd * 240, 300, 300, 1, 1"
            " FROM (VALUES (9901011, 990101, 'M', 10), (9902011, 990201, 'V', 10), (9902012, 990201, 'M', 10))"
            "   AS v(id, lote, tipo, qtd);");
        // Builds a new query each time, so edits still pending from the former case go away with
        // the old one.
        m_precos = std::make_unique<Query>(*m_session);
        m_precos->setSql({"SELECT P.ID_LOTE_ABATE_PRECO, C.ID_ESPECIE_GADO, P.VALOR_UNITARIO_ORIGINAL,",
                          "       P.VALOR_UNITARIO, P.VALOR_UNITARIO AS UNITARIO_CALCULADO, P.QUANTIDADE",
                          "  FROM XARVO_PEC.LOTE_ABATE_PRECO P",
                          "  JOIN XARVO_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM",
                          " WHERE P.ID_LOTE_ABATE = :ID_LOTE_ABATE ORDER BY P.ID_LOTE_ABATE_PRECO"});
        platform::db::UpdateSql u;
        // Only price and quantity can be written back; the row is found by the OLD_ value of its
        // key. The other selected columns are there for the checks to read.
        u.modifySql = {"UPDATE XARVO_PEC.LOTE_ABATE_PRECO SET VALOR_UNITARIO = :VALOR_UNITARIO,",
                       "       QUANTIDADE = :QUANTIDADE WHERE ID_LOTE_ABATE_PRECO = :OLD_ID_LOTE_ABATE_PRECO"};
        m_precos->setUpdateSql(u);
        // With cached updates a post stays in the query and does not reach the table. That is what
        // lets a refusal keep the edits pending and a release store them inside its own
        // transaction.
        m_precos->setCachedUpdates(true);
        m_precos->setParam("ID_LOTE_ABATE", Lote);
        m_precos->open();
    }
    void TearDown() override
    {
        // The query was built on m_session, so it has to go before the base class takes the
        // session down.
        m_precos.reset();
        OperatorSessionTest::TearDown();
    }

    ContextoLiberacao contexto(int lote = Lote)
    {
        // Describes a release as the page would. Only the dead-weight lot passes the open price
        // query, since m_precos is opened for that lot alone; the live lot is checked without one.
        // The slaughter date is worked out by the database, so it agrees with the dates the other
        // statements take from current_date.
        ContextoLiberacao c;
        c.idLote = lote;
        c.idOrdem = lote == Lote ? weighingtest::Ordem : weighingtest::OrdemVivo;
        c.empresaLinha = 1;
        c.dataAbate = m_session->scalar("SELECT current_date - 1").toDate();
        c.pesoMorto = lote == Lote ? 1 : 0;
        c.precosLote = lote == Lote ? m_precos.get() : nullptr;
        return c;
    }

    void editaPreco(const char *campo, const QVariant &valor)
    {
        // The post ends the edit of the row but, with cached updates, leaves it waiting in the
        // query.
        m_precos->edit();
        m_precos->fieldByName(campo).setValue(valor);
        m_precos->post();
    }

    std::unique_ptr<Query> m_precos;
};

TEST_F(LiberacaoFaturamento, each_refusal_leaves_the_lot_and_its_prices_as_stored_and_the_edits_pending)
{
    // The scripted answers show where each check stands. The pens and closed-lot refusals take a
    // single Ok, so they come before the question; the other refusals take Yes and then Ok, so
    // they come after the user has agreed. A null edicao means no price edit, and an empty
    // mensagem means the user backs out without a warning.
    const struct {
        const char *caso;
        const char *preparo;                    // as the administrator
        std::function<void(ContextoLiberacao &)> ajuste;
        const char *edicao;                     // a pending price edit: field
        QVariant valor;
        std::vector<int> respostas;
        const char *mensagem;                   // the warning, "" for none
    } casos[] = {
        {"pens of the order not allocated to a lot",
         "INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado) VALUES (990001, 990001)"
         " ON CONFLICT DO NOTHING;"
         "INSERT INTO xarvo_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado, id_especie_gado,"
         " quantidade) VALUES (990001, 990001, 1, 40) ON CONFLICT DO NOTHING;"
         "INSERT INTO xarvo_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado,"
         " numero_curral, quantidade) VALUES (990001, NULL, 990001, '07', 40);",
         {}, nullptr, {}, {platform::ui::mrOk},
         "Atenção!\r\rExiste Curral não alocado para o Abate:\r07 - ( Boi Gordo )\r\rVerifique a Escala do Abate!"},
        {"lot not closed at slaughter",
         "UPDATE xarvo_pec.lote_abate SET data_encerramento = NULL WHERE id_lote_abate = 990101;", {}, nullptr, {},
         {platform::ui::mrOk},
         "Atenção!! \r\rEste lote não pode ser liberado para o faturamento, pois não foi encerrado no Abate."},
        {"the user says no", "", {}, "VALOR_UNITARIO", 310, {platform::ui::mrNo}, ""},
        {"no discount negotiation", "",
         [](ContextoLiberacao &c) { c.controleDesconto = 1; }, nullptr, {},
         {platform::ui::mrYes, platform::ui::mrOk},
         "Operação não permitida! Não existe negociação de desconto cadastrada para a \rEspécie: Boi Gordo\r"
         "Classificação: Classificação Boi Gordo\rTipificação: Macho castrado\rQualidade: Acabamento uniforme\r"
         "Processo Interrompido"},
        {"a unit price edited to zero", "", {}, "VALOR_UNITARIO", 0, {platform::ui::mrYes, platform::ui::mrOk},
         "Existe Classificação sem Valor Unitário Preenchido ou Valor Unitário menor ou igual a zero.\r"
         "Processo Interrompido"},
        {"no invoice species on a cancelled lot",
         "UPDATE xarvo_pec.lote_abate_preco SET id_especie_gado_nota = NULL WHERE id_lote_abate = 990101;",
         {}, nullptr, {}, {platform::ui::mrYes, platform::ui::mrOk},
         "Existe Classificação sem Espécie Nota Preenchida.\rProcesso Interrompido"},
        {"no tax-list species",
         "UPDATE xarvo_pec.lote_abate_preco SET especie_pauta = NULL WHERE id_lote_abate = 990101;", {}, nullptr, {},
         {platform::ui::mrYes, platform::ui::mrOk}, "Existe Classificação sem Espécie Pauta Preenchida.\rProcesso Interrompido"},
        {"no discount", "UPDATE xarvo_pec.lote_abate_preco SET desconto = NULL WHERE id_lote_abate = 990101;", {},
         nullptr, {}, {platform::ui::mrYes, platform::ui::mrOk},
         "Existe Classificação sem Desconto Preenchido.\rProcesso Interrompido"},
        {"net weight below one kilo",
         "UPDATE xarvo_pec.lote_abate_preco SET peso_liquido = 0.5 WHERE id_lote_abate = 990101;", {}, nullptr, {},
         {platform::ui::mrYes, platform::ui::mrOk},
         "Existe Classificação sem Peso Líquido Preenchido ou Peso Líquido menor ou igual a zero.\rProcesso Interrompido"},
        {"tax-list species not the slaughtered one",
         "UPDATE xarvo_pec.lote_abate_preco SET especie_pauta = 2 WHERE id_lote_abate = 990101;", {}, nullptr, {},
         {platform::ui::mrYes, platform::ui::mrOk},
         "Existe Espécie Pauta diferente da Espécie Abatida.\rProcesso Interrompido"},
        {"no typification",
         "UPDATE xarvo_pec.lote_abate_preco SET id_tipificacao_gado = NULL WHERE id_lote_abate = 990101;", {}, nullptr,
         {}, {platform::ui::mrYes, platform::ui::mrOk}, "Tipificação das Pesagens não informada.\rProcesso Interrompido"},
        {"commission shown and empty", "", [](ContextoLiberacao &c) { c.comissaoVisivel = true; }, nullptr, {},
         {platform::ui::mrYes, platform::ui::mrOk},
         "É necessário informar o Valor da Comissão para poder liberar a Ordem de Compra para Faturamento!\r"
         "Processo Interrompido"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Brings back rows, lot state and a fresh price query, so no case inherits the preparation
        // or the pending edit of the one before.
        SetUp();
        if (*c.preparo)
            s_db->exec(c.preparo);
        // The case name is also a switch: the word cancelled in it puts the lot in state C, so
        // renaming that case changes what it tests.
        if (QString::fromUtf8(c.caso).contains("cancelled"))
            s_db->exec(weighingtest::situacaoLote(Lote, "C"));
        if (c.edicao)
            editaPreco(c.edicao, c.valor);
        // The pending edit is not part of this image, as it exists only in the query; a value that
        // leaked into the table would show as a difference.
        const QString antes = retrato(*m_session, Lote);
        ContextoLiberacao ctx = contexto();
        if (c.ajuste)
            c.ajuste(ctx);
        ScriptedMessages mensagens;
        for (int r : c.respostas)
            mensagens.answer(r);
        bool abortou = false;
        try {
            EXPECT_EQ(liberaFaturamento(ctx), ResultadoLiberacao::Desistiu);
        } catch (const platform::ui::Abort &) {
            abortou = true;
        }
        // A warning has to end in Abort, while a No returns Desistiu without throwing. This
        // catches a refusal that warns and then returns normally, which the comparison inside the
        // try would let through.
        EXPECT_EQ(abortou, *c.mensagem != 0);
        EXPECT_TRUE(mensagens.allAnswered());
        if (*c.mensagem) {
            EXPECT_EQ(mensagens.shown().back().text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(mensagens.shown().back().title, "Atenção");
        }
        EXPECT_FALSE(m_session->inTransaction());
        EXPECT_EQ(retrato(*m_session, Lote), antes);
        // Pending exactly when the case made an edit: a refusal may neither drop the user's edit
        // nor leave one behind by itself.
        EXPECT_EQ(m_precos->updatesPending(), c.edicao != nullptr);
        if (c.edicao) {
            EXPECT_EQ(m_precos->fieldByName(c.edicao).value().toDouble(), c.valor.toDouble());
        }
    }
}

TEST_F(LiberacaoFaturamento, a_live_order_pays_no_more_carcasses_than_live_heads)
{
    // The M row now has 11 carcasses against the 10 live heads of the V row. Back at 10 against
    // 10, the same release goes through.
    s_db->exec("UPDATE xarvo_pec.lote_abate_preco SET quantidade = 11 WHERE id_lote_abate_preco = 9902012;");
    const QString antes = retrato(*m_session, LoteVivo);
    ScriptedMessages mensagens;
    mensagens.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
    EXPECT_THROW(liberaFaturamento(contexto(LoteVivo)), platform::ui::Abort);
    EXPECT_EQ(mensagens.shown().back().text,
              "Quantidades divergentes entre peso vivo e peso morto da Espécie Boi Gordo.\rProcesso Interrompido");
    EXPECT_EQ(retrato(*m_session, LoteVivo), antes);

    s_db->exec("UPDATE xarvo_pec.lote_abate_preco SET quantidade = 10 WHERE id_lote_abate_preco = 9902012;");
    ScriptedMessages outra;
    outra.answer(platform::ui::mrYes);
    EXPECT_EQ(liberaFaturamento(contexto(LoteVivo)), ResultadoLiberacao::Liberado);
}

TEST_F(LiberacaoFaturamento, a_quota_refusal_rolls_the_release_back_and_keeps_what_the_quota_check_writes)
{
    // Price 350 differs from the stored 300, so the test can tell what the transaction sees from
    // what remains after it.
    editaPreco("VALOR_UNITARIO", 350);
    const QString antes = retrato(*m_session, Lote);
    ContextoLiberacao c = contexto();
    // Writes on the session of the release itself, so a call from within the release is taken back
    // by its rollback.
    auto marcaItens = [this] {
        m_session->exec("UPDATE xarvo_pec.item_ordem_compra_gado SET situacao = 'A' WHERE id_ordem_compra_gado = $1",
                        {weighingtest::Ordem});
    };
    c.validaCota = [&] {
        // The quota check sees the edited price as stored inside the release.
        EXPECT_EQ(m_session->scalar("SELECT valor_unitario FROM xarvo_pec.lote_abate_preco"
                                    " WHERE id_lote_abate_preco = 9901011").toDouble(), 350);
        marcaItens();
        // Ends the check without a message of its own, which is why the script needs only the Yes
        // to the release question.
        platform::ui::abortSilently();
    };
    // The same write is repeated after the refusal, outside the transaction rolled back; without
    // this step the mark made by the quota check would be lost with the release.
    c.aposRecusaCota = marcaItens;
    ScriptedMessages mensagens;
    mensagens.answer(platform::ui::mrYes);
    EXPECT_THROW(liberaFaturamento(c), platform::ui::Abort);
    EXPECT_EQ(retrato(*m_session, Lote), antes);
    // The edit had already been written inside the transaction, yet it still counts as pending.
    // The query may forget its edits only once the release is committed, or the 350 would be gone
    // from both places.
    EXPECT_TRUE(m_precos->updatesPending());
    // SetUp cleared these states to NULL, so the A found here can only come from the write made
    // after the rollback.
    EXPECT_EQ(m_session->scalar("SELECT string_agg(DISTINCT situacao, ',') FROM xarvo_pec.item_ordem_compra_gado"
                                " WHERE id_ordem_compra_gado = $1", {weighingtest::Ordem}).toString(), "A");
}

TEST_F(LiberacaoFaturamento, a_release_stores_the_pending_edits_with_it_and_can_be_undone_until_settled)
{
    editaPreco("VALOR_UNITARIO", 310);
    ContextoLiberacao c = contexto();
    bool cotaVerificada = false;
    // Returning normally lets the release go on; a quota check refuses by throwing, as in the test
    // before.
    c.validaCota = [&] { cotaVerificada = true; };
    {
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrYes);
        EXPECT_EQ(liberaFaturamento(c), ResultadoLiberacao::Liberado);
        EXPECT_EQ(mensagens.shown().at(0).text, "Deseja liberar a ordem de compra para o faturamento?");
    }
    EXPECT_TRUE(cotaVerificada);
    EXPECT_FALSE(m_session->inTransaction());
    // With the release committed the edits count as stored, so a later save cannot write them a
    // second time.
    EXPECT_FALSE(m_precos->updatesPending());
    EXPECT_EQ(m_session->scalar("SELECT valor_unitario FROM xarvo_pec.lote_abate_preco"
                                " WHERE id_lote_abate_preco = 9901011").toDouble(), 310);
    EXPECT_FALSE(m_session->scalar("SELECT data_liberacao_fat FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1",
                                   {Lote}).isNull());

    // A settlement that is not cancelled keeps the release.
    s_db->exec("INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado, cancelado) VALUES (990001, 990001, 0);"
               "INSERT INTO xarvo_pec.acerto_lote (id_acerto, id_lote_abate) VALUES (990001, 990101);");
    // Taken with the release in place, as the refused undo must leave exactly that.
    const QString liberado = retrato(*m_session, Lote);
    {
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrYes);
        // The user agrees, but the settlement blocks the undo with a DbError and not with a
        // warning, so the caller has to be ready for both kinds of exception.
        EXPECT_THROW(desfazLiberacaoFaturamento(c), platform::db::DbError);
        EXPECT_EQ(mensagens.shown().at(0).text, "Deseja desfazer a liberação da ordem de compra para o faturamento?");
    }
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_EQ(retrato(*m_session, Lote), liberado);

    // Once the settlement is cancelled it no longer holds the release; the row itself may stay.
    s_db->exec("UPDATE xarvo_pec.acerto SET cancelado = 1 WHERE id_acerto = 990001;");
    {
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrNo);
        EXPECT_EQ(desfazLiberacaoFaturamento(c), ResultadoLiberacao::Desistiu);
    }
    {
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrYes);
        EXPECT_EQ(desfazLiberacaoFaturamento(c), ResultadoLiberacao::Desfeito);
    }
    EXPECT_TRUE(m_session->scalar("SELECT data_liberacao_fat FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1",
                                  {Lote}).isNull());
}

TEST_F(LiberacaoFaturamento, the_button_handler_runs_the_editor_steps_by_outcome)
{
    std::vector<std::string> passos;
    // The handler gets this flag by reference and keeps it set while a release or an undo is under
    // way. The first two steps record a question mark if it is not set when they run.
    bool liberando = false;
    // In order: the step after a release, the step after an undo, and the one that closes the
    // handling in either direction.
    EfeitosLiberacao efeitos{[&] { passos.push_back(liberando ? "liberado" : "?"); },
                             [&] { passos.push_back(liberando ? "desfeito" : "?"); },
                             [&] { passos.push_back("final"); }};
    // The cases build on one another, as nothing is reset in between: the second releases the lot,
    // and the last two need it released. Backing out with No still runs the final step, while a
    // refusal runs none.
    const struct {
        bool liberar;
        std::vector<int> respostas;
        bool aborta;
        std::vector<std::string> esperado;
    } casos[] = {
        {true, {platform::ui::mrNo}, false, {"final"}},
        {true, {platform::ui::mrYes}, false, {"liberado", "final"}},
        {true, {platform::ui::mrOk}, true, {}},   // a refusal: no step runs, the flag is cleared all the same
        {false, {platform::ui::mrNo}, false, {"final"}},
        {false, {platform::ui::mrYes}, false, {"desfeito", "final"}},
    };
    for (const auto &c : casos) {
        passos.clear();
        ScriptedMessages mensagens;
        for (int r : c.respostas)
            mensagens.answer(r);
        ContextoLiberacao ctx = contexto();
        if (c.aborta)
            ctx.validaLoteEncerrado = [] {
                platform::ui::Messages::warning("Atenção!! \r\rEste lote não pode ser liberado para o faturamento,"
                                                " pois não foi encerrado no Abate.");
                return false;
            };
        bool abortou = false;
        try {
            b_LiberaFaturamentoClick(c.liberar, ctx, efeitos, liberando);
        } catch (const platform::ui::Abort &) {
            abortou = true;
        }
        EXPECT_EQ(abortou, c.aborta);
        // Checked after the refusal as well: a flag left set would make the page believe that a
        // release is still running.
        EXPECT_FALSE(liberando);
        EXPECT_EQ(passos, c.esperado);
        EXPECT_TRUE(mensagens.allAnswered());
    }
}

TEST_F(LiberacaoFaturamento, a_lot_weighed_by_generation_and_closed_is_priced_and_released)
{
    // An open lot without weighings or prices.
    s_db->exec("DELETE FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = 990102;"
               "DELETE FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = 990102;"
               "UPDATE xarvo_pec.lote_abate SET data_encerramento = NULL, usuario_encerramento = NULL,"
               " data_liberacao_fat = NULL WHERE id_lote_abate = 990102;"
               "UPDATE xarvo_pec.classificacao_pesagem SET peso_inicial = 0, peso_final = 999.99, ativo = 1;");
    PedidoGeracao p;
    p.idLote = 990102;
    p.especie = 1;
    p.cabecas = 10;
    p.media = 120;
    p.quantidadePrevista = 40;
    p.dataInicio = QDateTime(QDate::currentDate().addDays(-1), QTime(6, 0));
    int passo = 0;
    // Same idea as a fixed random source, stepping by 53: with n = 10 the first draws are 3, 6 and
    // 9. The counter is a local captured by reference, which holds as long as it is used only
    // during this call.
    executaGeracao(*m_session, p, [&](int n) { return n <= 0 ? 0 : (passo += 53) % n; });
    ContextoLiberacao c = contexto();
    c.idLote = 990102;
    // m_precos is open on the other lot, so the release must not be given it; applying its edits
    // here would mix the two lots.
    c.precosLote = nullptr;
    {
        // Not closed yet: refused.
        ScriptedMessages mensagens;
        // A single Ok is enough, as the refusal comes before the release question is asked.
        mensagens.answer(platform::ui::mrOk);
        EXPECT_THROW(liberaFaturamento(c), platform::ui::Abort);
    }
    // Closes the lot and makes its price rows from the weighings, the two things the release was
    // missing.
    encerraPesagem(*m_session, 990102, 1);
    // Heads and total weight of the M price rows have to equal those of the weighings, 10 heads
    // here. Both sides are built as text by the database, so the weights are compared exactly and
    // not as rounded doubles.
    EXPECT_EQ(m_session->scalar("SELECT sum(quantidade)::integer || '/' || sum(peso)::text FROM xarvo_pec.lote_abate_preco"
                                " WHERE id_lote_abate = 990102 AND tipo_peso = 'M'").toString(),
              m_session->scalar("SELECT count(*) || '/' || sum(peso1 + peso2)::text FROM xarvo_pec.carcaca_pesagem"
                                " WHERE id_lote_abate = 990102").toString());
    ScriptedMessages mensagens;
    mensagens.answer(platform::ui::mrYes);
    EXPECT_EQ(liberaFaturamento(c), ResultadoLiberacao::Liberado);
    EXPECT_FALSE(m_session->scalar("SELECT data_liberacao_fat FROM xarvo_pec.lote_abate WHERE id_lote_abate = 990102")
                     .isNull());
    // A released lot's weighing is not closed again.
    EXPECT_THROW(encerraPesagem(*m_session, 990102, 1), platform::db::DbError);
}
