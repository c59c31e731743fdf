// The billing button of the order editor's lots page: the planner opens the
// order, the button releases the focused lot with a price edit still being
// typed, then undoes the release; a refused release leaves the lot as stored.
#include "U_OrdemCompra.h"
#include "editor/U_OrdemCompraDetalhe.h"
#include "lots/abalotes.h"
#include "receiving/recebimentoordem.h"
#include "weighing/U_GeraPesagemCarcaca.h"
#include "weighing/U_ReclassificacaoPesagens.h"

#include "framework/NumEdit.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/modalresult.h"

#include "../abalotesnoeditor.h"
#include "../plannersession.h"
#include "lotesdeteste.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace purchase_orders;
using platform::db::Query;
using platform::db::Session;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;

// Rows are set up and read back through m_admin, while the editor is opened from m_planner, so the
// tests compare what the page shows with what is stored.
class LiberacaoNoEditor : public PlannerSessionTest<LiberacaoNoEditor> {
public:
    static constexpr const char *DatabaseName = "weighing_release_editor";

protected:
    // A carcass order of the first line in nine days with one closed lot
    // priced in one row of 20 oxen; returns the lot.
    int loteFechado(int &ordem)
    {
        // The id is handed back through the reference because the tests need both the order, to
        // open the editor, and the lot, to read its rows.
        ordem = m_admin->scalar("SELECT nextval('xarvo_pec.sq_ordem_compra_gado')").toInt();
        m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao,"
                      " situacao, data_compra, data_emissao, data_embarque, data_abate, data_validade, usuario,"
                      " codigo_funcionario, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural,"
                      " id_destino_abate, codigo_indice, peso_morto)"
                      " VALUES ($1, 1, 1, 'AP', current_date, current_date, current_date + 9, current_date + 9,"
                      " current_date + 14, 'COMPRADOR', 10, 201, 101, 11, 1, 1, 1)",
                      {ordem});
        // These 20 heads are the planned quantity that the generation dialog later offers.
        m_admin->exec("INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado,"
                      " id_especie_gado, quantidade, peso_medio, valor_arroba, id_raca, situacao, valor_pauta)"
                      " VALUES (nextval('xarvo_pec.sq_item_ordem_compra_gado'), $1, 1, 20, 18, 300, 1, 'O', 4200)",
                      {ordem});
        const int lote = m_admin->scalar("SELECT nextval('xarvo_pec.sq_lote_abate')").toInt();
        // The lot takes its date from the order's slaughter date and is stored as already closed,
        // which a release requires. Tests that need an open lot clear the two closing columns
        // afterwards.
        m_admin->exec("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data,"
                      " data_encerramento, usuario_encerramento)"
                      " SELECT $2, $1, $2, 1, data_abate, now(), 'COMPRADOR' FROM xarvo_pec.ordem_compra_gado"
                      "  WHERE id_ordem_compra_gado = $1",
                      {ordem, lote});
        // The row has to be complete, with both species, typification, discount and net weight,
        // since a release refuses a price row that lacks one of them. The weight is 5400 for 20
        // heads, and with no discount the net weight is the same. The class is picked from the
        // table, so the insert adds nothing if species 1 has no class in company 1.
        m_admin->exec("INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso,"
                      " id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, quantidade, quantidade_acerto,"
                      " peso, desconto, peso_liquido, valor_unitario_original, valor_unitario, id_especie_gado_nota,"
                      " especie_pauta)"
                      " SELECT nextval('xarvo_pec.sq_lote_abate_preco'), $1, 'M', c.id_classificacao_pesagem, 2, 1, 20, 20,"
                      "        5400, 0, 5400, 300, 300, 1, 1"
                      "   FROM xarvo_pec.classificacao_pesagem c WHERE c.id_especie_gado = 1 AND c.codigo_empresa = 1"
                      "  ORDER BY c.id_classificacao_pesagem LIMIT 1",
                      {lote});
        return lote;
    }

    void noEditor(int ordem, const std::function<void(TF_OrdemCompraDetalhe &, lotes::AbaLotes &)> &passo,
                  const std::vector<ScriptedModalRunner::Step> &seguintes = {})
    {
        // The step runs with the lots page open; seguintes serve the modal dialogs that the step
        // itself brings up, one after the other.
        abreNaAbaLotes(*m_planner, ordem, passo, seguintes);
    }

    QVariant liberacao(int lote)
    {
        // Null as long as the lot is not released; the release writes a date here and the undo
        // clears it again.
        return m_admin->scalar("SELECT data_liberacao_fat FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1", {lote});
    }
};

TEST_F(LiberacaoNoEditor, the_billing_button_releases_the_lot_with_the_price_being_typed_and_undoes_it)
{
    int ordem = 0;
    const int lote = loteFechado(ordem);
    m_admin->exec("UPDATE xarvo.config_xarvo SET utiliza_ordem_recebimento = 1");
    noEditor(ordem, [&](TF_OrdemCompraDetalhe &editor, lotes::AbaLotes &aba) {
        ASSERT_TRUE(aba.b_LiberaFaturamento->isEnabled());
        // True while the lot can still be released and false once it has been, so it tells what
        // the next click will do and not that a release took place.
        ASSERT_TRUE(aba.liberado_faturamento);
        // The receiving link can be changed while no lot of the order is released.
        RecebimentoOrdem &rec = editor.recebimento();
        // The three controls of the receiving link have to change together, so each stage checks
        // them as one.
        const auto vinculoHabilitado = [&rec](bool esperado) {
            EXPECT_EQ(rec.b_vincularOrdemRecebimento->isEnabled(), esperado);
            EXPECT_EQ(rec.DBEditOrdemRecebimento->isEnabled(), esperado);
            EXPECT_EQ(rec.bPesquisaOrdemRecebimento->isEnabled(), esperado);
        };
        vinculoHabilitado(true);
        // This is the page's own query, not a copy, so an edit made through it is what the button
        // finds when it is clicked.
        Query &precos = aba.Q_LoteAbatePreco();
        ASSERT_EQ(precos.recordCount(), 1);

        // A price typed to zero is refused; the lot stays unreleased and the price pending.
        precos.edit();
        // There is no post, as when the user is still in the cell; the click has to take the
        // unfinished edit along before it checks the prices.
        precos.fieldByName("VALOR_UNITARIO").setValue(0);
        {
            ScriptedMessages mensagens;
            // Yes goes to the release question and Ok to the warning, so the price is checked only
            // after the user has confirmed.
            mensagens.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
            aba.b_LiberaFaturamento->click();
            EXPECT_TRUE(mensagens.shown().back().text.startsWith("Existe Classificação sem Valor Unitário"));
        }
        EXPECT_TRUE(liberacao(lote).isNull());
        // The zero never reached the table: the stored price is still the original 300.
        EXPECT_EQ(m_admin->scalar("SELECT valor_unitario FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1",
                                  {lote}).toDouble(), 300);
        // The refused edit stays in the query, so the user can correct the typed value without
        // starting again.
        EXPECT_TRUE(precos.updatesPending());
        EXPECT_FALSE(m_session->inTransaction());
        vinculoHabilitado(true);

        // Corrected to 310 and released: the price is stored with the release.
        precos.edit();
        // Again left without a post, this time with a value the release accepts and has to store.
        precos.fieldByName("VALOR_UNITARIO").setValue(310);
        {
            ScriptedMessages mensagens;
            mensagens.answer(platform::ui::mrYes);
            aba.b_LiberaFaturamento->click();
            EXPECT_EQ(mensagens.shown().at(0).text, "Deseja liberar a ordem de compra para o faturamento?");
        }
        EXPECT_FALSE(liberacao(lote).isNull());
        // Price and release date are stored by the same click; the 300 of the refused attempt is
        // replaced by 310 only now.
        EXPECT_EQ(m_admin->scalar("SELECT valor_unitario FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1",
                                  {lote}).toDouble(), 310);
        // From here the same button means undo, which its changed hint and the question of the
        // next click confirm.
        EXPECT_FALSE(aba.liberado_faturamento);
        EXPECT_FALSE(aba.SpeedButton1->isEnabled());
        EXPECT_EQ(aba.b_LiberaFaturamento->toolTip(), "Desfaz Liberação da Ordem de Compra para o Faturamento.");
        EXPECT_FALSE(aba.login_alteracao_LoteAbatePreco);
        // Released: the link is locked at once, without a message.
        vinculoHabilitado(false);

        // Undo answered No: nothing changes, the link stays locked.
        {
            ScriptedMessages mensagens;
            // A No ends after the single question, and neither the stored date nor the controls
            // may move.
            mensagens.answer(platform::ui::mrNo);
            aba.b_LiberaFaturamento->click();
            EXPECT_EQ(mensagens.shown().size(), 1u);
        }
        EXPECT_FALSE(liberacao(lote).isNull());
        vinculoHabilitado(false);

        {
            ScriptedMessages mensagens;
            mensagens.answer(platform::ui::mrYes);
            aba.b_LiberaFaturamento->click();
            EXPECT_EQ(mensagens.shown().at(0).text,
                      "Deseja desfazer a liberação da ordem de compra para o faturamento?");
        }
        EXPECT_TRUE(liberacao(lote).isNull());
        // The page goes back to offering a release without being opened again: flag, hint and link
        // controls all follow the cleared date.
        EXPECT_TRUE(aba.liberado_faturamento);
        EXPECT_EQ(aba.b_LiberaFaturamento->toolTip(), "Libera Ordem de Compra para o Faturamento.");
        // Undone: the link can be changed again.
        vinculoHabilitado(true);
    });
}

TEST_F(LiberacaoNoEditor, the_generation_opens_on_the_lot_with_its_planned_heads)
{
    int ordem = 0;
    const int lote = loteFechado(ordem);
    // loteFechado stores the lot as closed; it is opened again before the editor reads it.
    m_admin->exec("UPDATE xarvo_pec.lote_abate SET data_encerramento = NULL, usuario_encerramento = NULL"
                  " WHERE id_lote_abate = $1", {lote});
    // Set inside the dialog step. Without it the test would also pass if the button opened
    // nothing, because the checks in that step would never run.
    bool abriu = false;
    noEditor(
        ordem,
        [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
            ASSERT_TRUE(aba.SpeedButton2->isEnabled());
            aba.SpeedButton2->click();
        },
        {[&](QDialog &d) {
            // The cast to a reference throws if another dialog comes up, so a wrong window cannot
            // pass unnoticed.
            auto &g = dynamic_cast<weighing::TF_GeraPesagemCarcaca &>(d);
            abriu = true;
            EXPECT_EQ(g.lblLote->text(), QString::number(lote));
            // The order's 20 planned heads, though none were received into pens.
            EXPECT_EQ(g.NumEdit1->Value(), 20);
        }});
    EXPECT_TRUE(abriu);
}

TEST_F(LiberacaoNoEditor, after_generating_and_closing_the_weighing_the_lot_page_shows_the_lot_as_stored)
{
    int ordem = 0;
    const int lote = loteFechado(ordem);
    m_admin->exec("UPDATE xarvo_pec.lote_abate SET data_encerramento = NULL, usuario_encerramento = NULL"
                  " WHERE id_lote_abate = $1", {lote});
    // The parameter belongs to the company and not to this order, so its value is kept here and
    // put back at the end of the test.
    const QVariant informa = m_admin->scalar("SELECT informar_animais_mortos FROM xarvo_pec.parametros"
                                             " WHERE codigo_empresa = 1");
    m_admin->exec("UPDATE xarvo_pec.parametros SET informar_animais_mortos = 0 WHERE codigo_empresa = 1");
    // A price row of 5 heads the closing replaces by the 20 weighed.
    m_admin->exec("UPDATE xarvo_pec.lote_abate_preco SET quantidade = 5 WHERE id_lote_abate = $1", {lote});
    // Sums the heads over the rows the page holds, not over the table. It reads by row index,
    // which leaves the page's current row where it is.
    auto cabecasPrecificadas = [](lotes::AbaLotes &aba) {
        const Query &p = aba.Q_LoteAbatePreco();
        int cabecas = 0;
        for (int r = 0; r < p.recordCount(); ++r)
            cabecas += p.valueAt(r, p.fieldIndex(QStringLiteral("QUANTIDADE"))).toInt();
        return cabecas;
    };
    // Declared outside the editor step so that one script serves both modal dialogs; the order of
    // the answers follows the order in which the dialogs are opened.
    ScriptedMessages mensagens;
    // Generation: "Gerar?" Yes, "Concluído" Ok; closing: "Encerrar?" Yes.
    mensagens.answer(platform::ui::mrYes).answer(platform::ui::mrOk).answer(platform::ui::mrYes);
    // Each flag is set by its dialog step from what is stored at that moment, and is checked on
    // the page as soon as the click that opened the dialog returns.
    bool gerou = false, encerrou = false;
    noEditor(
        ordem,
        [&](TF_OrdemCompraDetalhe &, lotes::AbaLotes &aba) {
            // The 5 heads are the price row changed above; the 20 after the closing show that the
            // page has dropped its old rows and read the new ones.
            EXPECT_EQ(cabecasPrecificadas(aba), 5);
            // An open lot of a dead-weight order is not released.
            EXPECT_FALSE(aba.b_LiberaFaturamento->isEnabled());
            // The click returns only after the generation dialog has closed, so the next lines see
            // the page after its refresh.
            aba.SpeedButton2->click();
            EXPECT_TRUE(gerou);
            EXPECT_GT(aba.Q_PesagemCarcaca().recordCount(), 0);
            aba.SpeedButton4->click();
            EXPECT_TRUE(encerrou);
            // The closed lot: its closing date and the prices the closing made of its weighings.
            EXPECT_FALSE(aba.Q_LoteAbate().fieldByName(QStringLiteral("DATA_ENCERRAMENTO")).value().isNull());
            // Compared with the stored count and not with a fixed number, because how many price
            // rows the closing makes depends on how the weighings are grouped.
            EXPECT_EQ(aba.Q_LoteAbatePreco().recordCount(),
                      m_admin->scalar("SELECT count(*) FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1",
                                      {lote}).toInt());
            // All 20 weighed heads are priced, in place of the 5 and not on top of them, which
            // would give 25.
            EXPECT_EQ(cabecasPrecificadas(aba), 20);
            EXPECT_TRUE(aba.b_LiberaFaturamento->isEnabled());
        },
        {[&](QDialog &d) {
             // The number of heads is left as the dialog proposed it, 20; only the species and the
             // average are filled in.
             auto &g = dynamic_cast<weighing::TF_GeraPesagemCarcaca &>(d);
             g.NumEdit3->setValue(1);
             g.NumEdit2->setValue(120);
             g.B_Sair->click();
             gerou = m_admin->scalar("SELECT count(*) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1",
                                     {lote}).toInt() == 20;
             // The dialog stays open after a run, so it is closed here to let the click on the
             // page return.
             g.close();
         },
         [&](QDialog &d) {
             // Second dialog in the sequence, opened by SpeedButton4: its button closes the lot,
             // which the stored date confirms before control goes back to the page.
             auto &r = dynamic_cast<weighing::TF_ReclassificacaoPesagens &>(d);
             r.btnEncerrarLote->click();
             encerrou = !m_admin->scalar("SELECT data_encerramento FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1",
                                         {lote}).isNull();
         }});
    EXPECT_TRUE(mensagens.shown().size() >= 3u);
    // Puts the kept value back, as the change was made in a table that other tests on this
    // database may read.
    m_admin->exec("UPDATE xarvo_pec.parametros SET informar_animais_mortos = $1 WHERE codigo_empresa = 1", {informa});
}
