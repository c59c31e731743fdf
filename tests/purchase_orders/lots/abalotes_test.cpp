// The lots page of the order editor and the day's slaughter schedule,
// driven offscreen through the planner on a fresh database: lots created and
// moved in the schedule, their prices shown and corrected after a re-login,
// cancelled and returned for billing, and every refused step leaving the
// database as it was.
#include "U_OrdemCompra.h"
#include "abalotes.h"
#include "checagenslote.h"
#include "editor/U_LoginOrdemCompra.h"
#include "states/U_OrdemCompraDetalheJustificativa.h"
#include "editor/U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraAlteraEscalaAbate.h"
#include "negociacaopesovivo.h"
#include "NumEdit.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"

#include "../abalotesnoeditor.h"
#include "../plannersession.h"
#include "../operatorhelpers.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace purchase_orders;
using platform::db::Query;
using platform::db::Session;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;

using ordertest::textos;
using ordertest::senhaDe;

namespace {

// Fixture for the lots page. The helpers build their data as rows through m_admin: novaOrdem
// first, then novoLote, which copies the order's slaughter date, then recebe or precosCarcaca on
// that lot. naAbaLotes drives the editor, and many checks read the result from the database
// through m_admin. Answers to message boxes are queued in m_messages before the action that shows
// them.
class Lotes : public PlannerSessionTest<Lotes> {
public:
    static constexpr const char *DatabaseName = "order_lots";

protected:
    // The planner goes before the base class tears down. Two parameters that tests of this fixture
    // switch on are turned off here, so they are also reset when an ASSERT ends a test early.
    void TearDown() override
    {
        m_planner.reset();
        m_admin->exec("UPDATE xarvo_pec.parametros SET ativa_alcada_compra = 0, fechamento_escala_abate = 0"
                      " WHERE codigo_empresa = 1");
        PlannerSessionTest::TearDown();
    }

    // An order of the first line, slaughtered `dias` from today (within the
    // planner's days; the demo has no lots on odd days ahead), with 20
    // oxen and 10 cows; carcass (pesoMorto 1) or live weight.
    int novaOrdem(int pesoMorto = 1, const char *situacao = "AP", int dias = 9)
    {
        // Takes the id from a sequence, so a test can create several orders. With the default
        // `dias` of 9 the order is slaughtered in 9 days and valid until day 14. Producer 101 and
        // property 11 are the ones recebe() uses as well, so they must stay in step.
        const int ordem = m_admin->scalar("SELECT nextval('xarvo_pec.sq_ordem_compra_gado')").toInt();
        m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao,"
                      " situacao, data_compra, data_emissao, data_embarque, data_abate, data_validade, usuario,"
                      " codigo_funcionario, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural,"
                      " id_destino_abate, codigo_indice, peso_morto)"
                      " VALUES ($1, 1, 1, $2, current_date, current_date, current_date + $4, current_date + $4,"
                      " current_date + $4 + 5, 'COMPRADOR', 10, 201, 101, 11, 1, 1, $3)",
                      {ordem, situacao, pesoMorto, dias});
        // Average weights are in arrobas of 15 kg: 20 × 18 × 300 = 108,000 for the oxen and 10 ×
        // 14 × 280 = 39,200 for the cows, 147,200 in all. The test of the daily balance expects
        // that sum, so changing a figure here changes it too.
        m_admin->exec("INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado,"
                      " id_especie_gado, quantidade, peso_medio, valor_arroba, id_raca, situacao, valor_pauta)"
                      " VALUES (nextval('xarvo_pec.sq_item_ordem_compra_gado'), $1, 1, 20, 18, 300, 1, 'O', 4200),"
                      "        (nextval('xarvo_pec.sq_item_ordem_compra_gado'), $1, 2, 10, 14, 280, 1, 'O', 3900)",
                      {ordem});
        return ordem;
    }

    // A lot of the order on its slaughter day at the given sequence.
    int novoLote(int ordem, int sequencia)
    {
        // The lot's id doubles as its number, so tests can look for the id in the confirmation
        // messages. The row is selected from the order: an unknown order would insert nothing and
        // still return an id.
        const int lote = m_admin->scalar("SELECT nextval('xarvo_pec.sq_lote_abate')").toInt();
        m_admin->exec("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data)"
                      " SELECT $2, $1, $2, $3, data_abate FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1",
                      {ordem, lote, sequencia});
        return lote;
    }

    // The order's cattle received into two pens of the lot (null lot: not allocated).
    void recebe(int ordem, const QVariant &lote)
    {
        // Starts at 700001 on an empty table. The child ids are derived from it, 700001 giving
        // 7000011 and 7000012, which ties pen 07 to the 20 oxen and pen 08 to the 10 cows.
        const int r = m_admin->scalar("SELECT COALESCE(max(id_recebimento_gado), 700000) + 1 FROM xarvo_pec.recebimento_gado").toInt();
        m_admin->exec("INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, data_recebimento,"
                      " id_propriedade_rural, id_entidade_proprietario) VALUES ($1, $2, current_date, 11, 101)",
                      {r, ordem});
        m_admin->exec("INSERT INTO xarvo_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado,"
                      " id_especie_gado, quantidade) VALUES ($1 * 10 + 1, $1, 1, 20), ($1 * 10 + 2, $1, 2, 10)",
                      {r});
        m_admin->exec("INSERT INTO xarvo_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, id_item_recebimento_gado,"
                      " numero_curral, quantidade) VALUES ($1 * 10 + 1, $2, $1 * 10 + 1, '07', 20),"
                      " ($1 * 10 + 2, $2, $1 * 10 + 2, '08', 10)",
                      {r, lote});
    }

    // Two carcass price rows of the lot: 20 oxen of 5400 kg, 10 cows of 2100 kg.
    void precosCarcaca(int lote)
    {
        // Species are joined to company 1's weighing classifications, so the result is two rows
        // only while oxen and cows have exactly one classification each. With no discount the net
        // weight equals the gross, and original and current unit price start out equal.
        m_admin->exec("INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso,"
                      " id_classificacao_pesagem, id_tipificacao_gado, quantidade, quantidade_acerto, peso, desconto,"
                      " peso_liquido, valor_unitario_original, valor_unitario, id_especie_gado_nota, especie_pauta)"
                      " SELECT nextval('xarvo_pec.sq_lote_abate_preco'), $1, 'M', c.id_classificacao_pesagem, t.tipo,"
                      "        t.q, t.q, t.p, 0, t.p, t.v, t.v, c.id_especie_gado, c.id_especie_gado"
                      "   FROM (VALUES (1, 20, 5400, 300, 2), (2, 10, 2100, 280, 3)) AS t(especie, q, p, v, tipo)"
                      "   JOIN xarvo_pec.classificacao_pesagem c ON c.id_especie_gado = t.especie AND c.codigo_empresa = 1",
                      {lote});
    }

    // Opens the order in the editor, on the lots page, and runs step there.
    void naAbaLotes(int ordem, const std::function<void(TF_OrdemCompraDetalhe &, lotes::AbaLotes &)> &passo,
                    const std::vector<ScriptedModalRunner::Step> &seguintes = {})
    {
        // `seguintes` are the scripts for dialogs that the step itself opens, in the order they
        // appear; a re-login followed by a reason dialog needs two.
        abreNaAbaLotes(*m_planner, ordem, passo, seguintes);
    }

    QString situacaoLote(int lote)
    {
        // A lot without a situation counts as active and reads as 'A'; a cancelled one reads as
        // 'C'.
        return m_admin->scalar("SELECT COALESCE(situacao_lote_abate, 'A') FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1", {lote})
            .toString();
    }

    // Holds the queued answers to message boxes and the texts already shown, the latest at the
    // back.
    ScriptedMessages m_messages;
};

TEST_F(Lotes, the_page_lists_the_lots_with_pens_species_prices_and_totals)
{
    const int ordem = novaOrdem();
    const int lote = novoLote(ordem, 1);
    recebe(ordem, lote);
    precosCarcaca(lote);
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &editor, lotes::AbaLotes &aba) {
        Query &q = aba.Q_LoteAbate();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.fieldByName("PECUARISTA").asString(), "José Aparecido da Silva");
        // The lot is one row however many pens it has: species and pens are joined with commas,
        // and the 20 and 10 heads are summed to 30.
        EXPECT_EQ(q.fieldByName("ESPECIE").asString(), "Boi Gordo, Vaca Gorda");
        EXPECT_EQ(q.fieldByName("CURRAL").asString(), "07, 08");
        EXPECT_EQ(q.fieldByName("QUANTIDADE").asInteger(), 30);
        EXPECT_EQ(q.fieldByName("SITUACAO_LOTE_GRID").asString(), "CURRAL");
        EXPECT_EQ(q.fieldByName("SITUACAO_LOTE_DESCRICAO").asString(), "Não");
        EXPECT_EQ(q.fieldByName("PROPRIEDADE_RURAL").asString(), "Fazenda Boa Vista");
        EXPECT_EQ(q.fieldByName("NomeUF").asString(), "Mato Grosso do Sul");
        // Prices of the carcass page: 5400/15 × 300 + 2100/15 × 280.
        Query &p = aba.Q_LoteAbatePreco();
        ASSERT_EQ(p.recordCount(), 2);
        // The two rows are worth 108,000 and 39,200, yet TOTAL_GERAL on the current row already
        // holds the sum of both, the same figure as in the totals query below.
        EXPECT_EQ(p.fieldByName("TOTAL_GERAL").asDouble(), 147200.00);
        EXPECT_EQ(aba.Q_TotalLAPreco().fieldByName("TOTAL_GERAL").asDouble(), 147200.00);
        EXPECT_EQ(aba.Q_TotalLAPreco().fieldByName("TOTAL_CABECAS").asDouble(), 30);
        // 5400 + 2100 kg, formatted with the Brazilian separators.
        EXPECT_EQ(aba.cxGrid1DBBandedTableView1->footerText("PESO"), "7.500,00");
        // The gross value shown in the editor agrees with the lot's prices because the items come
        // to the same sum: 20 oxen of 18 arrobas are the 5400 kg of the lot, and 10 cows of 14 are
        // its 2100 kg.
        auto *bruto = editor.findChild<framework::TNumEdit *>("DBEditValorBruto");
        ASSERT_NE(bruto, nullptr);
        EXPECT_EQ(bruto->Value(), 147200.00);
        // An open lot of a carcass order: no price change, no billing.
        EXPECT_FALSE(aba.SpeedButton1->isEnabled());
        EXPECT_FALSE(aba.b_LiberaFaturamento->isEnabled());
        editor.resize(1300, 900);
        const QString png = QDir::temp().filePath("ordem_compra_lotes.png");
        ASSERT_TRUE(editor.grab().save(png));
        // Reads the saved file back, which fails if the screenshot is not a readable image.
        EXPECT_FALSE(QImage(png).isNull());
    });
}

TEST_F(Lotes, the_lot_buttons_follow_the_focused_lot)
{
    // closing date, live order -> "Altera Preços do Lote" and the billing button
    struct Case { const char *nome; int pesoMorto; bool encerrado; bool botoes; };
    // Either condition is enough to enable the buttons: the lot is closed, or the order is for
    // live weight. A lot already released for billing is covered by the test of the live prices.
    const Case cases[] = {
        {"open lot of a carcass order", 1, false, false},
        {"closed lot of a carcass order", 1, true, true},
        {"open lot of a live order", 0, false, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nome);
        const int ordem = novaOrdem(k.pesoMorto);
        const int lote = novoLote(ordem, 1);
        // Written before the editor opens, so that the page loads the lot already closed.
        if (k.encerrado)
            m_admin->exec("UPDATE xarvo_pec.lote_abate SET data_encerramento = current_date, usuario_encerramento = 'X'"
                          " WHERE id_lote_abate = $1", {lote});
        naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
            EXPECT_EQ(aba.SpeedButton1->isEnabled(), k.botoes);
            EXPECT_EQ(aba.b_LiberaFaturamento->isEnabled(), k.botoes);
            // The page's own flag has to agree with the two buttons.
            EXPECT_EQ(aba.liberado_faturamento, k.botoes);
        });
    }
    // An order without lots: every lot button off.
    const int vazia = novaOrdem();
    naAbaLotes(vazia, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
        EXPECT_EQ(aba.Q_LoteAbate().recordCount(), 0);
        for (QToolButton *b : {aba.SpeedButton1, aba.SpeedButton3, aba.SpeedButton4, aba.b_LiberaFaturamento})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    });
}

TEST_F(Lotes, cancel_and_return_of_a_lot_are_confirmed_and_written_with_the_daily_balance)
{
    // Turns on the purchase limit, so that cancelling and returning a lot also reprocess the daily
    // balance. TearDown turns it off.
    m_admin->exec("UPDATE xarvo_pec.parametros SET ativa_alcada_compra = 1 WHERE codigo_empresa = 1");
    const int ordem = novaOrdem();
    const int lote = novoLote(ordem, 1);
    // The order's instalment falls on a day of the purchase limit.
    m_admin->exec("INSERT INTO xarvo_pec.forma_pagamento_ordem_compra (id_forma_pagamen_ordem_compra,"
                  " id_ordem_compra_gado, codigo_forma_pagamento, porcentagem, data, valor_parcela)"
                  " VALUES (nextval('xarvo_pec.sq_forma_pagamento_compra'), $1, 1, 100, current_date + 400, 1000)",
                  {ordem});
    // The day starts with 50,000 expected and 0 available; the 0 tells a day that was not
    // reprocessed from one that was. The 1000 of the instalment above is not the figure checked
    // later, since it becomes 147,200 before the balance is read.
    m_admin->exec("INSERT INTO xarvo_pec.alcada_compra_diaria (codigo_empresa, data, caixa_previsto, caixa_disponivel)"
                  " VALUES (1, current_date + 400, 50000, 0) ON CONFLICT DO NOTHING");
    auto disponivel = [&] {
        return m_admin->scalar("SELECT caixa_disponivel FROM xarvo_pec.alcada_compra_diaria"
                               " WHERE codigo_empresa = 1 AND data = current_date + 400").toDouble();
    };
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
        EXPECT_TRUE(aba.btnCancelaLote->isVisibleTo(aba.pagina));
        EXPECT_FALSE(aba.btnRetornaLote->isVisibleTo(aba.pagina));
        // No: nothing changes.
        m_messages.answer(platform::ui::mrNo);
        // The question is shown and answered inside the click, so its answer has to be queued
        // before.
        aba.btnCancelaLoteClick();
        EXPECT_EQ(m_messages.shown().back().text, QString("Confirma o cancelamento do Lote %1?").arg(lote));
        EXPECT_EQ(situacaoLote(lote), "A");
        // Still the inserted 0: declining starts no reprocessing either.
        EXPECT_EQ(disponivel(), 0);
        // Yes: cancelled, and the day's balance reprocessed with it (the
        // instalment is the whole order, 147 200.00, as its save set it).
        m_messages.answer(platform::ui::mrYes);
        aba.btnCancelaLoteClick();
        EXPECT_EQ(situacaoLote(lote), "C");
        // 50,000 − 147,200 = −97,200: the balance may go below zero, and cancelling the lot does
        // not take the instalment out of it.
        EXPECT_EQ(disponivel(), 50000 - 147200);
        EXPECT_EQ(aba.Q_LoteAbate().fieldByName("SITUACAO_LOTE_DESCRICAO").asString(), "Sim");
        EXPECT_TRUE(aba.btnRetornaLote->isVisibleTo(aba.pagina));
        // A failing balance takes the return back with it.
        m_admin->execScript("CREATE FUNCTION xarvo_pec.falha_saldo() RETURNS trigger LANGUAGE plpgsql AS"
                            " $$ BEGIN RAISE EXCEPTION 'saldo indisponível'; END $$;"
                            "CREATE TRIGGER falha_saldo BEFORE UPDATE ON xarvo_pec.alcada_compra_diaria"
                            " FOR EACH ROW EXECUTE FUNCTION xarvo_pec.falha_saldo();");
        m_messages.answer(platform::ui::mrYes);
        EXPECT_THROW(aba.btnRetornaLoteClick(), platform::db::DbError);
        // The lot is still cancelled although the user agreed to the return, so the lot's change
        // and the balance must stand or fall in one transaction.
        EXPECT_EQ(situacaoLote(lote), "C");
        // The grid must be usable again even though the click ended in an exception.
        EXPECT_TRUE(aba.cxGrid2DBTableView1->isEnabled());
        // The trigger and its function must go before the second attempt, or the return would fail
        // in the same way.
        m_admin->execScript("DROP TRIGGER falha_saldo ON xarvo_pec.alcada_compra_diaria;"
                            "DROP FUNCTION xarvo_pec.falha_saldo();");
        m_messages.answer(platform::ui::mrYes);
        aba.btnRetornaLoteClick();
        EXPECT_EQ(m_messages.shown().back().text, QString("Confirma o retono do Lote %1?").arg(lote));
        EXPECT_EQ(situacaoLote(lote), "A");
    });
    // A pending order runs no reprocessing, and the cancel stands alone.
    const int pendente = novaOrdem(1, "PE");
    const int outro = novoLote(pendente, 1);
    naAbaLotes(pendente, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
        // The purchase limit is still on for the company, so it is the order's PE state that stops
        // the reprocessing.
        EXPECT_FALSE(aba.deveReprocessar());
        m_messages.answer(platform::ui::mrYes);
        aba.btnCancelaLoteClick();
        EXPECT_EQ(situacaoLote(outro), "C");
    });
}

TEST_F(Lotes, the_european_union_flag_is_written_at_once_where_the_property_allows_it)
{
    const int ordem = novaOrdem();
    const int lote = novoLote(ordem, 1);
    auto flag = [&] {
        return m_admin->scalar("SELECT habilitado_ue FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1", {lote}).toInt();
    };
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
        // Property 11 supplies the European Union.
        aba.alternaHabilitadoUE(0);
        // Read through m_admin while the editor is still open, so the value is in the database
        // without a save of the order.
        EXPECT_EQ(flag(), 1);
        EXPECT_FALSE(aba.Q_LoteAbate().updatesPending());
    });
    // Moves the order to producer 102 and property 12, where the change is not allowed. The flag
    // is already 1, so a toggle that went through would show as 0.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET id_entidade_proprietario = 102, id_propriedade_rural = 12"
                  " WHERE id_ordem_compra_gado = $1", {ordem});
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
        aba.alternaHabilitadoUE(0);
        EXPECT_EQ(flag(), 1);
    });
}

TEST_F(Lotes, the_schedule_creates_the_first_lot_and_sequences_it_after_the_days_lots)
{
    // An odd number of days, so the demo has no lots on that day, and different from the 9 and 11
    // used elsewhere, so lots of other tests do not shift the sequence.
    const int dias = 7;
    const int primeira = novaOrdem(1, "AP", dias);
    const int segunda = novaOrdem(1, "AP", dias);
    auto lotesDe = [&](int ordem) {
        // The sequences of the order's lots joined with commas; empty when it has none.
        return m_admin->scalar("SELECT string_agg(sequencia::text, ',' ORDER BY sequencia) FROM xarvo_pec.lote_abate"
                               " WHERE id_ordem_compra_gado = $1", {ordem}).toString();
    };
    auto novoNoDia = [&](int ordem) {
        // SpeedButton39 opens the schedule as a modal dialog, so the work inside it is passed as
        // the runner's next step. The cast to a reference throws std::bad_cast if some other
        // dialog appears.
        naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) { aba.SpeedButton39->click(); },
                   {[&](QDialog &d) {
                       auto &escala = dynamic_cast<TF_OrdemCompraAlteraEscalaAbate &>(d);
                       EXPECT_EQ(escala.windowTitle(), "Altera Escala de Abate");
                       // The schedule is tied to the order's slaughter day, which cannot be
                       // changed here.
                       EXPECT_FALSE(escala.AdrockDateTimeEdit1->isEnabled());
                       EXPECT_EQ(escala.AdrockDateTimeEdit1->date(),
                                 m_admin->scalar("SELECT current_date + $1", {dias}).toDate());
                       escala.B_Novo->click();
                       escala.resize(1100, 600);
                       EXPECT_TRUE(escala.grab().save(QDir::temp().filePath("altera_escala_abate.png")));
                   }});
    };
    novoNoDia(primeira);
    EXPECT_EQ(lotesDe(primeira), "1");
    novoNoDia(segunda);
    // The sequence counts the lots of the day, not those of the order: the second order's first
    // lot gets 2.
    EXPECT_EQ(lotesDe(segunda), "2");
    // A second lot of the same order is refused before anything is written.
    const size_t antes = m_messages.shown().size();
    m_messages.answer(platform::ui::mrOk);
    novoNoDia(segunda);
    // The count taken before shows that a new message appeared, since back() alone could return an
    // older one.
    ASSERT_GT(m_messages.shown().size(), antes);
    EXPECT_TRUE(m_messages.shown().back().text.startsWith("Já existe um Lote Abate lançado para esta Ordem de Compra"));
    EXPECT_EQ(lotesDe(segunda), "2");
}

TEST_F(Lotes, the_schedule_moves_lots_deletes_free_ones_and_is_read_only_once_exported)
{
    const int dias = 11;
    const int a = novaOrdem(1, "AP", dias);
    const int b = novaOrdem(1, "AP", dias);
    const int loteA = novoLote(a, 1);
    const int loteB = novoLote(b, 2);
    // The second lot alone has pens, 30 heads with 10 cows among them. They give the totals below,
    // and they make this lot the one that cannot be deleted.
    recebe(b, loteB);
    auto sequencias = [&] {
        // One "id:sequence" per lot, ordered by id, so moving a lot changes the numbers but not
        // the order of the pairs.
        return m_admin->scalar("SELECT string_agg(id_lote_abate || ':' || sequencia, ' ' ORDER BY id_lote_abate)"
                               "  FROM xarvo_pec.lote_abate WHERE id_lote_abate IN ($1, $2)", {loteA, loteB}).toString();
    };
    const QString inicial = QString("%1:1 %2:2").arg(loteA).arg(loteB);
    ASSERT_EQ(sequencias(), inicial);
    naAbaLotes(a, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) { aba.SpeedButton39->click(); },
               {[&](QDialog &d) {
                   auto &escala = dynamic_cast<TF_OrdemCompraAlteraEscalaAbate &>(d);
                   ASSERT_EQ(escala.MainTable->recordCount(), 2);
                   EXPECT_EQ(escala.Q_Total().fieldByName("TOTAL_GERAL").asInteger(), 30);
                   EXPECT_EQ(escala.Q_Total().fieldByName("TOTAL_VACA").asInteger(), 10);
                   // The first lot later in the day, then back.
                   ASSERT_TRUE(escala.MainTable->locate("ID_LOTE_ABATE", loteA));
                   // The button acts on the focused row, which is why the lot is located first.
                   // Moving it later swaps it with its neighbour, 1 and 2 becoming 2 and 1, and
                   // the swap is in the database at once.
                   escala.SpeedButton1->click();
                   EXPECT_EQ(sequencias(), QString("%1:2 %2:1").arg(loteA).arg(loteB));
                   // The focus stays with the moved lot; otherwise the next click would act on the
                   // other one.
                   EXPECT_EQ(escala.MainTable->fieldByName("ID_LOTE_ABATE").asInteger(), loteA);
                   escala.SpeedButton3->click();
                   EXPECT_EQ(sequencias(), inicial);
                   // A lot with pens stays.
                   ASSERT_TRUE(escala.MainTable->locate("ID_LOTE_ABATE", loteB));
                   m_messages.answer(platform::ui::mrOk);
                   escala.B_ExcluiClick();
                   ASSERT_FALSE(m_messages.shown().empty());
                   EXPECT_EQ(m_messages.shown().back().text,
                             "O Lote não pode ser excluído.\rVerifique na Escala do Abate a Alocação de Currais");
                   EXPECT_EQ(sequencias(), inicial);
                   // A lot without pens goes without a question.
                   const size_t perguntas = m_messages.shown().size();
                   ASSERT_TRUE(escala.MainTable->locate("ID_LOTE_ABATE", loteA));
                   escala.B_ExcluiClick();
                   EXPECT_EQ(m_messages.shown().size(), perguntas);
                   // The day is not renumbered: the remaining lot keeps sequence 2.
                   EXPECT_EQ(sequencias(), QString("%1:2").arg(loteB));
               }});
    // With the closing of the schedule a weighed carcass stops the moves; an exported day is read only.
    m_admin->exec("UPDATE xarvo_pec.parametros SET fechamento_escala_abate = 1 WHERE codigo_empresa = 1");
    // This phase has to come before the export below, which disables B_Novo too; here the moves
    // are blocked while a new lot is still possible.
    m_admin->exec("INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso1) VALUES (8800001, $1, 120)",
                  {loteB});
    naAbaLotes(b, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) { aba.SpeedButton39->click(); },
               {[&](QDialog &d) {
                   auto &escala = dynamic_cast<TF_OrdemCompraAlteraEscalaAbate &>(d);
                   EXPECT_FALSE(escala.SpeedButton1->isEnabled());
                   EXPECT_FALSE(escala.SpeedButton3->isEnabled());
                   EXPECT_TRUE(escala.B_Novo->isEnabled());
               }});
    // The export is recorded per day and company, and `dias` makes it the day of this schedule.
    m_admin->exec("INSERT INTO inac.historico_exportacao_escala (data, codigo_empresa) VALUES (current_date + $1, 1)", {dias});
    naAbaLotes(b, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) { aba.SpeedButton39->click(); },
               {[&](QDialog &d) {
                   auto &escala = dynamic_cast<TF_OrdemCompraAlteraEscalaAbate &>(d);
                   EXPECT_FALSE(escala.B_Novo->isEnabled());
                   EXPECT_FALSE(escala.B_Exclui->isEnabled());
                   EXPECT_FALSE(escala.SpeedButton1->isEnabled());
               }});
}

TEST_F(Lotes, the_lot_checks_answer_with_their_warnings)
{
    const int ordem = novaOrdem();
    // Neither a lot nor a receipt exists yet, so the order may get its lot.
    EXPECT_TRUE(lotes::LancarLoteAbatePreco(ordem));
    const int lote = novoLote(ordem, 1);
    // One answer for each warning expected below: existing lot, received cattle, unallocated pens
    // and open lot. Another warning in this test needs another answer.
    for (int i = 0; i < 4; ++i)
        m_messages.answer(platform::ui::mrOk);
    EXPECT_FALSE(lotes::LancarLoteAbatePreco(ordem));
    EXPECT_TRUE(textos(m_messages).last().startsWith("Já existe um Lote Abate"));
    // Received cattle answer with the first message, also with a lot.
    recebe(ordem, QVariant());
    // The lot and the receipt both stand in the way now, and the receipt's message is the one
    // shown, so it takes precedence.
    EXPECT_FALSE(lotes::LancarLoteAbatePreco(ordem));
    EXPECT_TRUE(textos(m_messages).last().startsWith("Esta Ordem de Compra já foi recebida."));
    // The unallocated pens of the day are listed.
    const QDateTime abate = m_admin->scalar("SELECT data_abate FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1",
                                            {ordem}).toDateTime();
    // Here true means trouble: there are unallocated pens, the ones received above with a null
    // lot. The other checks in this test return true when the action may go ahead.
    EXPECT_TRUE(lotes::VerificaCurralNaoAlocado(ordem, 1, abate));
    EXPECT_EQ(textos(m_messages).last(), "Atenção!\r\rExiste Curral não alocado para o Abate:\r07 - ( Boi Gordo )\r"
                                         "08 - ( Vaca Gorda )\r\rVerifique a Escala do Abate!");
    // The pens count for the order's slaughter day; a day later there is nothing to warn about.
    EXPECT_FALSE(lotes::VerificaCurralNaoAlocado(ordem, 1, abate.addDays(1)));
    // Closing of the lot.
    EXPECT_FALSE(lotes::ValidaLoteEncerrado(lote));
    EXPECT_TRUE(textos(m_messages).last().startsWith("Atenção!! \r\rEste lote não pode ser liberado"));
    m_admin->exec("UPDATE xarvo_pec.lote_abate SET data_encerramento = current_date, usuario_encerramento = 'X'"
                  " WHERE id_lote_abate = $1", {lote});
    EXPECT_TRUE(lotes::ValidaLoteEncerrado(lote));
    // Accessory expenses follow the order's settlements.
    EXPECT_TRUE(lotes::despesaAcessoriaHabilitada(ordem));
    m_admin->exec("INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado) VALUES (880001, $1)", {ordem});
    // One settlement is enough to disable the expenses.
    EXPECT_FALSE(lotes::despesaAcessoriaHabilitada(ordem));
}

TEST_F(Lotes, live_lot_prices_are_corrected_after_the_relogin_and_refused_changes_write_nothing)
{
    const int ordem = novaOrdem(0);
    const int lote = novoLote(ordem, 1);
    // The database function below splits the farm weight by heads, 15,000 × 20 / 30 = 10,000 kg
    // for the oxen and 5,000 for the cows, and takes 52 % of each as net weight, 5,200 and 2,600.
    m_admin->exec("UPDATE xarvo_pec.lote_abate SET peso_fazenda = 15000, rendimento_negociado = 52 WHERE id_lote_abate = $1",
                  {lote});
    m_admin->exec("SELECT xarvo_pec.pkg_ordem_compra_gado_gerar_lote_abate_preco_lote($1)", {lote});
    auto linhas = [&] {
        return m_admin->scalar("SELECT string_agg(quantidade || '/' || peso || '/' || peso_liquido || '/' || valor_unitario::numeric(12,2),"
                               " ' ' ORDER BY id_lote_abate_preco) FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1",
                               {lote}).toString();
    };
    const QString geradas = linhas();
    ASSERT_EQ(geradas, "20.0/10000.00/5200.00/300.00 10.0/5000.00/2600.00/280.00");
    // Builds the dialog step for a given password. The password is captured by copy because the
    // step runs after this call has returned.
    auto login = [&](const QString &senha) {
        return [senha](QDialog &d) {
            auto &l = dynamic_cast<TF_LoginOrdemCompra &>(d);
            l.Edit2->setText(senha);
            l.B_Ok->click();
            // A refused login leaves the dialog open, so it has to be cancelled or the modal loop
            // would not end.
            if (!l.conectou)
                l.B_Cancel->click();
        };
    };
    // A failed re-login opens no column.
    m_messages.answer(platform::ui::mrOk);
    // The answer queued above is for the message about the wrong password.
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
        ASSERT_TRUE(aba.SpeedButton1->isEnabled());
        aba.SpeedButton1->click();
        EXPECT_FALSE(aba.login_alteracao_LoteAbatePreco);
        EXPECT_FALSE(aba.cxGrid1DBBandedTableView1->queryModel()->isEditable());
    }, {login("errada")});
    // After the re-login the gross weight is corrected: net weight and total follow.
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
        aba.SpeedButton1->click();
        ASSERT_TRUE(aba.login_alteracao_LoteAbatePreco);
        // The prices of a live order are on the second page of the control.
        EXPECT_EQ(aba.PageControlPrecosLote->currentIndex(), 1);
        auto *modelo = aba.cxGrid1DBBandedTableView1->queryModel();
        EXPECT_TRUE(modelo->isEditable());
        EXPECT_FALSE(modelo->isReadOnlyField("PESO"));
        // The weight can be typed, while the total is derived from it and stays locked.
        EXPECT_TRUE(modelo->isReadOnlyField("TOTAL"));
        Query &p = aba.Q_LoteAbatePreco();
        ASSERT_TRUE(p.locate("QUANTIDADE", 20));
        aba.validaCelula("PESO", 10400.0);
        // The total comes from the gross weight, 10,400 / 15 × 300. The net weight would give
        // 108,160 instead.
        EXPECT_EQ(p.fieldByName("TOTAL").asDouble(), 208000.00);   // 10400 at 300 per arroba
        p.post();
        // Raising the heads beyond the lot's is refused and nothing is written.
        m_messages.answer(platform::ui::mrOk);
        aba.validaCelula("QUANTIDADE_ACERTO", 25.0);
        // The number of heads is checked on posting, not when the cell is filled: 25 against the
        // 20 of this row.
        EXPECT_THROW(p.post(), std::exception);
        EXPECT_EQ(m_messages.shown().back().text, "Quantidade maior que a permitida! ");
        // Drops the refused 25 before the row is used again.
        p.cancel();
        // The price-list species is chosen from the order's classified species and posted at once.
        ASSERT_EQ(aba.Q_EspecieGadoPauta().recordCount(), 2);
        ASSERT_TRUE(p.locate("QUANTIDADE", 20));
        aba.validaCelula("DESC_ESPECIE_PAUTA", 2);
        // Browse shows that choosing the species posted the row by itself, without a call to
        // post().
        EXPECT_EQ(p.state(), Query::State::Browse);
        EXPECT_EQ(p.fieldByName("DESC_ESPECIE_PAUTA").asString(), "Vaca Gorda");
    }, {login(senhaDe("comprador"))});
    // The corrected weight reached the table and the net weight followed it, 52 % of 10,400 =
    // 5,408. The cows' row is as generated.
    EXPECT_EQ(linhas(), "20.0/10400.00/5408.00/300.00 10.0/5000.00/2600.00/280.00");
    // The first row is the oxen's, whose price-list species was changed to 2 above.
    EXPECT_EQ(m_admin->scalar("SELECT string_agg(especie_pauta::text, ' ' ORDER BY id_lote_abate_preco)"
                              "  FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1", {lote}).toString(), "2 2");
    // A lot released for billing keeps its prices.
    m_admin->exec("UPDATE xarvo_pec.lote_abate SET data_liberacao_fat = current_date WHERE id_lote_abate = $1", {lote});
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
        EXPECT_FALSE(aba.SpeedButton1->isEnabled());
        // The button is disabled, so the flag is set by hand to reach the check made when the row
        // is posted.
        aba.login_alteracao_LoteAbatePreco = true;
        aba.PageControlPrecosLote->setCurrentIndex(1);
        Query &p = aba.Q_LoteAbatePreco();
        ASSERT_TRUE(p.locate("QUANTIDADE", 20));
        p.edit();
        p.fieldByName("VALOR_UNITARIO").setValue(310.0);
        m_messages.answer(platform::ui::mrOk);
        EXPECT_THROW(p.post(), std::exception);
        EXPECT_TRUE(m_messages.shown().back().text.startsWith("Atenção! Não é possivel alterar as informações"));
        // This refusal ends the edit by itself, unlike the one for a released lot in the
        // negotiation grid, which leaves the row in edit.
        EXPECT_EQ(p.state(), Query::State::Browse);
    });
    EXPECT_EQ(linhas(), "20.0/10400.00/5408.00/300.00 10.0/5000.00/2600.00/280.00");
}

TEST_F(Lotes, a_carcass_unit_price_change_asks_its_reason_and_cancel_writes_nothing)
{
    const int ordem = novaOrdem(1);
    const int lote = novoLote(ordem, 1);
    precosCarcaca(lote);
    // A closed lot of a carcass order: its prices may change after the re-login.
    m_admin->exec("UPDATE xarvo_pec.lote_abate SET data_encerramento = current_date, usuario_encerramento = 'X'"
                  " WHERE id_lote_abate = $1", {lote});
    // The company's parameter decides whether a changed unit price asks for a reason.
    m_admin->exec("UPDATE xarvo_pec.parametros SET utiliza_motivo_reclassificacao = 1 WHERE codigo_empresa = 1");
    auto precos = [&] {
        // The LEFT JOIN keeps rows without a reason, shown as "-", so one comparison covers price
        // and reason.
        return m_admin->scalar("SELECT string_agg(valor_unitario::numeric(12,2) || '/' || COALESCE(m.descricao, '-'), ' '"
                               " ORDER BY p.id_lote_abate_preco) FROM xarvo_pec.lote_abate_preco p"
                               " LEFT JOIN xarvo_pec.motivo_reclassificacao m USING (id_motivo_reclassificacao)"
                               " WHERE p.id_lote_abate = $1", {lote}).toString();
    };
    const QString antes = precos();
    ASSERT_EQ(antes, "300.00/- 280.00/-");
    auto login = [&](QDialog &d) {
        auto &l = dynamic_cast<TF_LoginOrdemCompra &>(d);
        l.Edit2->setText(senhaDe("comprador"));
        l.B_Ok->click();
    };
    // Steps for the reason dialog: true picks a reason and confirms, false leaves without one.
    auto motivo = [](bool escolhe) {
        return [escolhe](QDialog &d) {
            auto &j = dynamic_cast<TF_OrdemCompraDetalheJustificativa &>(d);
            if (!escolhe) {
                j.SpeedButton1->click();
                return;
            }
            // The entry is found by its text; a reason missing from the list would give index −1
            // and leave nothing chosen.
            j.DBLookupComboBox1->setCurrentIndex(j.DBLookupComboBox1->findText("Erro de digitação do preço"));
            j.SpeedButton2->click();
        };
    };
    // This step opens three dialogs, the login and then the reason twice, and the scripts passed
    // at its end stand in that order.
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
        aba.SpeedButton1->click();
        ASSERT_TRUE(aba.login_alteracao_LoteAbatePreco);
        Query &p = aba.Q_LoteAbatePreco();
        ASSERT_TRUE(p.locate("QUANTIDADE", 20));
        // Cancelled reason: refused, nothing written.
        p.edit();
        p.fieldByName("VALOR_UNITARIO").setValue(305.0);
        m_messages.answer(platform::ui::mrOk);
        // Posting opens the reason dialog, and leaving it without a reason ends in a message and
        // an exception.
        EXPECT_THROW(p.post(), std::exception);
        EXPECT_EQ(m_messages.shown().back().text, "Para alterar o Valor unitário, é necessário informar a Justificativa! ");
        EXPECT_EQ(precos(), antes);
        // A reason chosen: the price and its reason are kept.
        p.post();
        // The refused row was still in edit with 305, so the second post asks for the reason again
        // and this time completes.
        EXPECT_EQ(p.state(), Query::State::Browse);
    }, {login, motivo(false), motivo(true)});
    // The oxen's row alone has changed, and its new price and reason are stored together.
    EXPECT_EQ(precos(), "305.00/Erro de digitação do preço 280.00/-");
}

} // namespace

namespace {

// Carcasses of the lot: `cabecas` of `peso` kg each, with their slaughter
// records; the first record discounts `desconto` kg.
void pesa(Session &admin, int lote, int cabecas, double peso, double desconto = 0)
{
    // Each head gets two weights of half of `peso`, so that their sum is the carcass weight;
    // generate_series makes one row per head. All of them are species 1.
    admin.exec("INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso1, peso2, id_especie_gado)"
               " SELECT nextval('xarvo_pec.sq_carcaca_pesagem'), $1, $3 / 2, $3 / 2, 1 FROM generate_series(1, $2)",
               {lote, cabecas, peso});
    // The slaughter record reuses the carcass id, and the sequence runs from 1. It selects all
    // carcasses of the lot, so pesa() is meant for one call per lot; a second would bring the same
    // ids again.
    admin.exec("INSERT INTO xarvo_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, id_lote_abate, sequencia_abate)"
               " SELECT id_carcaca_pesagem, id_carcaca_pesagem, id_lote_abate,"
               "        row_number() OVER (ORDER BY id_carcaca_pesagem)"
               "   FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1",
               {lote});
    // Without a discount there is no occurrence row at all. Otherwise the record with the smallest
    // id takes the whole discount and lends its id to the occurrence.
    if (desconto > 0)
        admin.exec("INSERT INTO xarvo_pec.registro_abate_ocorrencia (id_registro_abate_ocorrencia, id_registro_abate,"
                   " desconto_quilos) SELECT min(id_registro_abate), min(id_registro_abate), $2"
                   "   FROM xarvo_pec.registro_abate WHERE id_lote_abate = $1",
                   {lote, desconto});
}

TEST_F(Lotes, the_lot_negotiation_writes_farm_weight_or_yield_and_regenerates_the_live_prices)
{
    const int ordem = novaOrdem(0);
    const int lote = novoLote(ordem, 1);
    // One carcass stands for the whole lot here: 10,395 kg, with 200 kg discounted.
    pesa(*m_admin, lote, 1, 10395, 200);
    auto negociacao = [&] {
        return m_admin->scalar("SELECT peso_fazenda || '/' || rendimento_negociado FROM xarvo_pec.lote_abate"
                               " WHERE id_lote_abate = $1", {lote}).toString();
    };
    auto precos = [&] {
        return m_admin->scalar("SELECT string_agg(peso || '/' || percentual_aproveitamento::numeric(6,2), ' '"
                               " ORDER BY id_lote_abate_preco) FROM xarvo_pec.lote_abate_preco"
                               " WHERE id_lote_abate = $1 AND tipo_peso = 'V'", {lote}).toString();
    };
    // Starts from values other than those typed below, so that each write can be seen.
    m_admin->exec("UPDATE xarvo_pec.lote_abate SET peso_fazenda = 19000, rendimento_negociado = 50 WHERE id_lote_abate = $1",
                  {lote});
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &editor, lotes::AbaLotes &) {
        lotes::NegociacaoPesoVivo &n = editor.negociacaoPesoVivo();
        // Loads the negotiation rows, which the button and the cells below work on.
        n.abreLotes();
        Query &q = n.Q_LoteAbateNegociacao();
        ASSERT_EQ(q.recordCount(), 1);
        n.bNegociacaoPesoVivoLoteClick();
        EXPECT_TRUE(n.cxGrid6DBBandedTableView1->queryModel()->isEditable());
        // Farm weight 20 000 less 200 kg against 10 395 kg slaughtered.
        n.gravaCelula("PESO_FAZENDA", 20000.0);
        // 20,000 − 200 = 19,800 kg, and 10,395 / 19,800 = 52.5 %. That is the yield reached; the
        // negotiated one stays at 50.
        EXPECT_EQ(q.fieldByName("PESO_FAZENDA_LIQUIDO").asDouble(), 19800);
        EXPECT_EQ(q.fieldByName("RENDIMENTO").asDouble(), 52.50);
        EXPECT_EQ(negociacao(), "20000.00/50.00");
        // The farm weight is split by heads without the discount: 20,000 × 20 / 30 = 13,333.33 and
        // 6,666.67. The percentage is the negotiated 50, not the 52.5 reached.
        EXPECT_EQ(precos(), "13333.33/50.00 6666.67/50.00");
        // The yield alone is a change of the negotiation: written, prices regenerated.
        n.gravaCelula("RENDIMENTO_NEGOCIADO", 53.0);
        EXPECT_EQ(negociacao(), "20000.00/53.00");
        // A new yield moves just the percentage; the weights depend on the farm weight and stay.
        EXPECT_EQ(precos(), "13333.33/53.00 6666.67/53.00");
        // The same values write nothing.
        n.gravaCelula("RENDIMENTO_NEGOCIADO", 53.0);
        // Typing the value already stored leaves no edit open and nothing to save.
        EXPECT_EQ(q.state(), Query::State::Browse);
        EXPECT_FALSE(q.updatesPending());
    });
    // A lot released for billing keeps its negotiation; the row stays in edit.
    m_admin->exec("UPDATE xarvo_pec.lote_abate SET data_liberacao_fat = current_date WHERE id_lote_abate = $1", {lote});
    const QString antes = precos();
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &editor, lotes::AbaLotes &) {
        lotes::NegociacaoPesoVivo &n = editor.negociacaoPesoVivo();
        n.abreLotes();
        m_messages.answer(platform::ui::mrOk);
        EXPECT_THROW(n.gravaCelula("PESO_FAZENDA", 21000.0), std::exception);
        EXPECT_EQ(m_messages.shown().back().text, "Atenção! Operção não permitida, os dados da negociação não podem ser "
                                                  "alterados com o Lote Liberado para Faturamento!");
        // The refused value stays in the row being edited, so the test cancels it before the
        // editor closes.
        EXPECT_EQ(n.Q_LoteAbateNegociacao().state(), Query::State::Edit);
        n.Q_LoteAbateNegociacao().cancel();
    });
    EXPECT_EQ(negociacao(), "20000.00/53.00");
    EXPECT_EQ(precos(), antes);
}

TEST_F(Lotes, the_orders_live_weight_totals_come_from_its_weighed_carcasses)
{
    const int ordem = novaOrdem(0);
    const int lote = novoLote(ordem, 1);
    // 60 carcasses of 255 kg make 15,300 kg; the figures below are worked out from that.
    pesa(*m_admin, lote, 60, 255);
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET peso_liquido_balancao = 29400 WHERE id_ordem_compra_gado = $1",
                  {ordem});
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &editor, lotes::AbaLotes &) {
        auto *origem = editor.findChild<framework::TNumEdit *>("edtPesoOrigem");
        auto *rendimento = editor.findChild<framework::TNumEdit *>("edtRendimentoNegociado");
        ASSERT_TRUE(origem && rendimento);
        for (auto [e, valor] : {std::pair{rendimento, 52.0}, std::pair{origem, 30000.0}}) {
            // Setting the value is not enough: the commit and the exit handler have to run as
            // well, as when the user leaves the field. The negotiated yield goes first, so that it
            // is in place when the origin weight is handled.
            e->setValue(valor);
            platform::ui::DataLink::of(e)->commit();
            platform::ui::ExitHandler::of(e)->run();
        }
        Query &o = *editor.MainTable;
        // 15,300 / 30,000 = 51 %.
        EXPECT_DOUBLE_EQ(o.fieldByName("RENDIMENTO_REAL").asDouble(), 51);
        // (30,000 − 29,400) / 60 heads = 10 kg per head.
        EXPECT_DOUBLE_EQ(o.fieldByName("QUEBRA_PESO_VIAGEM_CB").asDouble(), 10);
        // The negotiated 52 % of 30,000 is 15,600 kg; the 300 kg by which the 15,300 weighed fall
        // short make 5 kg for each of the 60 heads.
        EXPECT_DOUBLE_EQ(o.fieldByName("QUEBRA_SOBRA_CB").asDouble(), 5);
        // This weight is an input and must come through the calculation unchanged.
        EXPECT_DOUBLE_EQ(o.fieldByName("PESO_LIQUIDO_BALANCAO").asDouble(), 29400);
        editor.PageControl2->setCurrentIndex(0);
        editor.PageControl1->setCurrentWidget(editor.findChild<QWidget *>("TabPesoVivo"));
        editor.resize(1300, 900);
        EXPECT_TRUE(editor.grab().save(QDir::temp().filePath("ordem_compra_peso_vivo.png")));
    });
    // Without weighed carcasses the totals are 0.
    const int nova = novaOrdem(0);
    naAbaLotes(nova, [&](TF_OrdemCompraDetalhe &editor, lotes::AbaLotes &) {
        // With no carcasses there are zero heads to divide by, and the call must give 0 instead of
        // failing.
        editor.negociacaoPesoVivo().AtualizaTotaisPesoVivo();
        EXPECT_EQ(editor.MainTable->fieldByName("RENDIMENTO_REAL").asDouble(), 0);
        EXPECT_EQ(editor.MainTable->fieldByName("QUEBRA_SOBRA_CB").asDouble(), 0);
    });
}

TEST_F(Lotes, future_market_closed_lots_and_the_reload_of_negotiated_prices)
{
    const int ordem = novaOrdem(0, "PE");
    // The order needs a price table to reload from, and a null situation so that enabling the
    // future market has to fill it.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET id_preco_originacao = 1, situacao_negociacao_m_futuro = NULL"
                  " WHERE id_ordem_compra_gado = $1", {ordem});
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &editor, lotes::AbaLotes &) {
        lotes::NegociacaoPesoVivo &n = editor.negociacaoPesoVivo();
        // Enabling the future market on an order without situation: pending, light yellow.
        n.HabilitaNegociacaoMercadoFuturo(true);
        EXPECT_EQ(editor.MainTable->fieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").asString(), "P");
        EXPECT_EQ(n.txtDescricaoSituacaoMercadoFuturo->text(), "Pendente");
        EXPECT_EQ(n.txtDescricaoSituacaoMercadoFuturo->palette().color(QPalette::Window), QColor(0xFF, 0xF4, 0x93));
        EXPECT_TRUE(n.edtJustificativaMercadoFuturo->isReadOnly());
        n.HabilitaNegociacaoMercadoFuturo(false);
        // Disabling it returns the situation to null, as it was at the start.
        EXPECT_TRUE(editor.MainTable->fieldByName("SITUACAO_NEGOCIACAO_M_FUTURO").isNull());
        // The negotiated prices reloaded from the table, which changed meanwhile.
        m_admin->exec("UPDATE xarvo_pec.preco_originacao_item SET valor_base = valor_base + 7 WHERE id_preco_originacao = 1");
        n.cxButtonAlteraPrecoNegociadoClick();
        // The reload puts the order itself in edit, so the new prices are part of a change to the
        // order.
        EXPECT_EQ(editor.MainTable->state(), Query::State::Edit);
        EXPECT_EQ(editor.QNegociacaoEspecie().recordCount(), 4);
        // Taken back after the reload, so that the price table is left as the demo data had it.
        m_admin->exec("UPDATE xarvo_pec.preco_originacao_item SET valor_base = valor_base - 7 WHERE id_preco_originacao = 1");
    });
    // Read after the table was put back, so these are the order's own copies, taken while the 7
    // was added. The negotiated price starts equal to the table's.
    EXPECT_EQ(m_admin->scalar("SELECT string_agg(valor_tabela::numeric(10,2) || '/' || valor_negociado::numeric(10,2), ' '"
                              " ORDER BY id_preco_originacao_item) FROM xarvo_pec.preco_originacao_item_oc"
                              " WHERE id_ordem_compra_gado = $1", {ordem}).toString(),
              "317.00/317.00 292.00/292.00 297.00/297.00 322.00/322.00");
    // A closed lot of an order whose negotiated species are checked.
    const int lote = novoLote(ordem, 1);
    // TearDown does not cover this parameter, hence the reset at the end of the test.
    m_admin->exec("UPDATE xarvo_pec.parametros SET validar_especie_negociada_oc = 1 WHERE codigo_empresa = 1");
    naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &editor, lotes::AbaLotes &) {
        EXPECT_TRUE(editor.validarLoteEncerradoComNegociacaoOC());
        // The lot is closed while the editor is open, so the second call has to look at the
        // database again to notice it.
        m_admin->exec("UPDATE xarvo_pec.lote_abate SET data_encerramento = current_date, usuario_encerramento = 'X'"
                      " WHERE id_lote_abate = $1", {lote});
        m_messages.answer(platform::ui::mrOk);
        EXPECT_FALSE(editor.validarLoteEncerradoComNegociacaoOC());
        EXPECT_EQ(m_messages.shown().back().text, "Atenção!! O Lote já foi encerrado.");
    });
    m_admin->exec("UPDATE xarvo_pec.parametros SET validar_especie_negociada_oc = 0 WHERE codigo_empresa = 1");
}

TEST_F(Lotes, the_funrural_of_a_price_row_uses_the_determined_rate_even_zero)
{
    const int ordem = novaOrdem();
    const int lote = novoLote(ordem, 1);
    precosCarcaca(lote);
    // 7 is a value none of the rates below gives, so a row left alone can be recognised.
    m_admin->exec("UPDATE xarvo_pec.lote_abate_preco SET valor_desconto_funrural = 7 WHERE id_lote_abate = $1", {lote});
    // producer 101 withholds at his own rate of 1.5 %
    struct Case { const char *nome; int digita; const char *pecuarista; double esperado; };
    // The cases share a total of 100,000: 1.5 % gives 1,500 and 2.3 % gives 2,300. A rate of 0
    // counts as determined and gives 0; it must not fall back to 2.3 % as if no rate were set.
    const Case cases[] = {
        {"the producer's own rate", 1, "destaca_funrural = 1, incidencia_funrural = 'F', aliquota_funrural = 1.5", 1500.0},
        {"a determined rate of 0", 1, "destaca_funrural = 1, incidencia_funrural = 'F', aliquota_funrural = 0", 0.0},
        {"no rate determined: 2.3 %", 1, "destaca_funrural = 0", 2300.0},
        {"Funrural not typed per order: the row keeps its value", 0, "destaca_funrural = 0", 7.0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nome);
        // The case carries a piece of SQL for the SET clause, so it is built into the text rather
        // than bound.
        m_admin->exec(QString("UPDATE xarvo_pec.pecuarista SET %1 WHERE id_entidade = 101").arg(k.pecuarista));
        m_admin->exec("UPDATE xarvo_pec.parametros SET digita_funrural_ordem_compra = $1 WHERE codigo_empresa = 1", {k.digita});
        naAbaLotes(ordem, [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
            Query &p = aba.Q_LoteAbatePreco();
            ASSERT_TRUE(p.locate("QUANTIDADE", 20));
            p.edit();
            // Set in the row being edited, which cancel() then drops, so the stored 7 is still
            // there for the next case.
            p.fieldByName("TOTAL").setValue(100000.0);
            EXPECT_DOUBLE_EQ(aba.CalculaFunruralPreco(), k.esperado);
            p.cancel();
        });
    }
    // Producer 101 owns the orders that novaOrdem creates, so the producer's own rate is restored
    // for the other tests.
    m_admin->exec("UPDATE xarvo_pec.pecuarista SET destaca_funrural = 1, incidencia_funrural = 'F', aliquota_funrural = 1.5"
                  " WHERE id_entidade = 101");
    m_admin->exec("UPDATE xarvo_pec.parametros SET digita_funrural_ordem_compra = 0 WHERE codigo_empresa = 1");
}

} // namespace
