// The planner's bottom buttons on a fresh database: each asks, runs the
// step and shows the order as stored; a dialog cancelled changes nothing.
#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "U_OrdemCompraDetalheJustificativa.h"
#include "lots/abalotes.h"
#include "justificativas.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/planner/dayplanner.h"
#include "platform/ui/datalink.h"
#include "platform/ui/modalresult.h"

#include "operatorsession.h"
#include "operatorhelpers.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace purchase_orders;

using ordertest::senhaDe;

namespace {

// The buttons are clicked on the real planner window in the operator's session, while m_admin, a
// second connection, prepares the order and reads it back. A state read through m_admin is
// therefore committed, and the tests compare it with the state the window shows.
class PlannerStates : public OperatorSessionTest<PlannerStates> {
public:
    static constexpr const char *DatabaseName = "planner_states";

protected:
    void SetUp() override
    {
        // The base comes first because the administrator's session is opened on its s_db.
        OperatorSessionTest::SetUp();
        m_admin = platform::db::Session::open(s_db->dsn());
        // A pending order of today on the first line, fully paid by one term.
        m_ordem = m_admin->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado"
                                  " WHERE id_linha_producao = 1 AND data_abate::date = current_date").toInt();
        // Whatever receipts, invoices and price records the order had are removed before the test.
        // The items' situacao is emptied for a visible reason: with 'AM' in it, closing asks for a
        // price justification, as a later test shows, and the plain walk through the states
        // expects no such dialog.
        m_admin->exec("DELETE FROM xarvo_pec.recebimento_gado WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_admin->exec("DELETE FROM xarvo_pec.nota_fiscal_produtor WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_admin->exec("DELETE FROM xarvo_pec.preco_originacao_item_oc WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_admin->exec("UPDATE xarvo_pec.item_ordem_compra_gado SET situacao = NULL WHERE id_ordem_compra_gado = $1",
                      {m_ordem});
        // The old terms go first, so the single one inserted next makes up exactly 100 percent
        // instead of adding to what was there.
        m_admin->exec("DELETE FROM xarvo_pec.forma_pagamento_ordem_compra WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_admin->exec("INSERT INTO xarvo_pec.forma_pagamento_ordem_compra (id_forma_pagamen_ordem_compra,"
                      " id_ordem_compra_gado, codigo_forma_pagamento, sequencial_especie_titulo, data, porcentagem)"
                      " VALUES (880001, $1, 3, 12, current_date + 30, 100)", {m_ordem});
        m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'PE', data_fechamento = NULL,"
                      " usuario_fechamento = NULL WHERE id_ordem_compra_gado = $1", {m_ordem});
        // The tests compare the whole history, such as "AP" and then "AP,CA", so it has to start
        // empty.
        m_admin->exec("DELETE FROM xarvo_pec.historico_aprovacao_compra WHERE id_ordem_compra_gado = $1", {m_ordem});
        // The window is made last, when the order is ready to be shown. A test that changes the
        // order's row afterwards must call B_LocalizaClick and then seleciona() again, or the
        // buttons would work from the old state.
        m_planner = std::make_unique<TF_OrdemCompra>();
        m_planner->resize(1400, 800);
        m_planner->show();
        seleciona();
    }
    void TearDown() override
    {
        // The window is destroyed before the base takes the session down. Left to the member's own
        // destructor, it would outlive TearDown.
        m_planner.reset();
        OperatorSessionTest::TearDown();
    }

    void seleciona()
    {
        // A selection has three parts: the table's current row, the planner's selected item and
        // the state of the buttons. All three are set here because no mouse click does it. A
        // failed ASSERT leaves only this helper, and the test goes on.
        ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", m_ordem));
        m_planner->DBPlanner2().setSelectedItem(m_planner->DBPlanner2().findItem(m_ordem));
        m_planner->AtivaBotoes(*m_planner->MainTable);
    }
    QToolButton *botao(const char *nome) { return m_planner->findChild<QToolButton *>(nome); }
    QString noBanco()
    {
        return m_admin->scalar("SELECT situacao FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1",
                               {m_ordem}).toString();
    }
    // Reads the planner's own current row, without asking the database. Paired with noBanco(), it
    // shows whether the window was refreshed after a step.
    QString naLinha() { return m_planner->MainTable->fieldByName("Situação").asString(); }
    QString historico()
    {
        // With no history rows string_agg gives NULL, which reads as an empty string; the expected
        // "" in the tests means just that.
        return m_admin->scalar("SELECT string_agg(tipo, ',' ORDER BY id_historico_aprovacao_compra)"
                               " FROM xarvo_pec.historico_aprovacao_compra WHERE id_ordem_compra_gado = $1",
                               {m_ordem}).toString();
    }
    uitest::ScriptedModalRunner::Step login()
    {
        // Only the password is typed, and the user name stays as the dialog offers it. The cast is
        // to a reference, so if another dialog opens it throws instead of carrying on with the
        // wrong one.
        return [](QDialog &d) {
            auto &dialogo = dynamic_cast<TF_LoginOrdemCompra &>(d);
            dialogo.Edit2->setText(senhaDe("comprador"));
            dialogo.B_Ok->click();
        };
    }

    uitest::ScriptedMessages m_messages;
    std::unique_ptr<platform::db::Session> m_admin;
    std::unique_ptr<TF_OrdemCompra> m_planner;
    int m_ordem = 0;
};

TEST_F(PlannerStates, the_bottom_buttons_walk_an_order_through_its_states_and_back)
{
    ASSERT_GT(m_ordem, 0);
    ASSERT_FALSE(senhaDe("comprador").isEmpty());
    // The rows are one walk, each starting in the state the last one left, so they cannot be
    // reordered. The same button does a step and undoes it: SpeedButton4 asks to approve while the
    // order is FE and to undo while it is AP. Only the approval steps add to the history, so it
    // stays "AP,CA" through the reopening and the cancelling.
    struct Clique {
        const char *botao;
        const char *pergunta;
        const char *situacao;
        const char *historico;
        bool login;
        bool justificativa;
    } cliques[] = {
        {"SpeedButton1", "Deseja fechar a ordem selecionada?", "FE", "", false, false},
        {"SpeedButton4", "Deseja aprovar a ordem selecionada?", "AP", "AP", true, false},
        {"SpeedButton4", "Deseja desfazer aprovação?", "FE", "AP,CA", true, false},
        {"SpeedButton1", "Deseja desfazer o fechamento?", "PE", "AP,CA", false, false},
        {"SpeedButton2", "Deseja cancelar a ordem selecionada?", "CA", "AP,CA", false, true},
        {"SpeedButton2", "Deseja desfazer o cancelamento?", "PE", "AP,CA", false, false},
    };
    for (const Clique &c : cliques) {
        SCOPED_TRACE(c.pergunta);
        // The dialog steps and the answer are queued before the click, because the click does not
        // return until the question and any dialog have been dealt with.
        uitest::ScriptedModalRunner runner;
        if (c.login)
            runner.then(login());
        if (c.justificativa)
            runner.then([](QDialog &d) {
                auto &dialogo = dynamic_cast<TF_JustificativaOrdemCompraGado &>(d);
                dialogo.DBMemo1->setPlainText("Produtor desistiu");
                dialogo.B_Sair->click();
            });
        m_messages.answer(platform::ui::mrYes);
        ASSERT_TRUE(botao(c.botao)->isEnabled());
        botao(c.botao)->click();
        // back() on an empty list is undefined, so the test stops here if no question was shown.
        ASSERT_FALSE(m_messages.shown().empty());
        EXPECT_EQ(m_messages.shown().back().text, c.pergunta);
        EXPECT_TRUE(runner.allRun());
        EXPECT_EQ(noBanco(), c.situacao);
        EXPECT_EQ(naLinha(), c.situacao);
        EXPECT_EQ(historico(), c.historico);
    }
    // The last step has already undone the cancellation, and the reason is still stored: undoing
    // changes the state and keeps the text.
    EXPECT_EQ(m_admin->scalar("SELECT justificativa_cancelamento FROM xarvo_pec.ordem_compra_gado"
                              " WHERE id_ordem_compra_gado = $1", {m_ordem}).toString(), "Produtor desistiu");
    EXPECT_FALSE(botao("SpeedButton3")->isEnabled());
}

TEST_F(PlannerStates, a_refused_question_or_a_closed_dialog_changes_nothing)
{
    // No to the question.
    m_messages.answer(platform::ui::mrNo);
    // Every part of this test must leave the order pending, because the next one clicks on the
    // same window without reloading it.
    botao("SpeedButton1")->click();
    EXPECT_EQ(noBanco(), "PE");
    // The cancellation's reason closed without recording.
    {
        uitest::ScriptedModalRunner runner;
        runner.then([](QDialog &d) { d.reject(); });
        m_messages.answer(platform::ui::mrYes);
        botao("SpeedButton2")->click();
        EXPECT_TRUE(runner.allRun());
    }
    EXPECT_EQ(noBanco(), "PE");
    // A price to justify, and the justification cancelled with a text typed.
    m_admin->exec("UPDATE xarvo_pec.item_ordem_compra_gado SET situacao = 'AM' WHERE id_ordem_compra_gado = $1",
                  {m_ordem});
    {
        // The items now carry 'AM', so answering yes is no longer enough to close: the price
        // justification opens in between. Cancelling there must drop the whole step, even with a
        // text already typed.
        uitest::ScriptedModalRunner runner;
        runner.then([](QDialog &d) {
            auto &dialogo = dynamic_cast<TF_OrdemCompraJustificativaPreco &>(d);
            dialogo.MemoJustificativa->setPlainText("Bom lote");
            dialogo.bCancelar->click();
        });
        m_messages.answer(platform::ui::mrYes);
        botao("SpeedButton1")->click();
        EXPECT_TRUE(runner.allRun());
    }
    EXPECT_EQ(noBanco(), "PE");
    // Confirmed empty: the warning, nothing closed.
    {
        uitest::ScriptedModalRunner runner;
        runner.then([](QDialog &d) { dynamic_cast<TF_OrdemCompraJustificativaPreco &>(d).B_Sair->click(); });
        // Two answers are queued in the order they are used: yes to the closing question, then OK
        // to the warning that the justification is empty.
        m_messages.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        botao("SpeedButton1")->click();
        EXPECT_EQ(m_messages.shown().back().text,
                  "Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços");
    }
    EXPECT_EQ(noBanco(), "PE");
    // The closing date is checked too, since a step broken off halfway could leave it filled while
    // the state still read PE.
    EXPECT_EQ(m_admin->scalar("SELECT data_fechamento IS NULL FROM xarvo_pec.ordem_compra_gado"
                              " WHERE id_ordem_compra_gado = $1", {m_ordem}).toBool(), true);
    // Confirmed with a text: closed, the text kept.
    {
        uitest::ScriptedModalRunner runner;
        runner.then([](QDialog &d) {
            auto &dialogo = dynamic_cast<TF_OrdemCompraJustificativaPreco &>(d);
            dialogo.MemoJustificativa->setPlainText("Bom lote");
            dialogo.B_Sair->click();
        });
        m_messages.answer(platform::ui::mrYes);
        botao("SpeedButton1")->click();
    }
    EXPECT_EQ(noBanco(), "FE");
    EXPECT_EQ(m_admin->scalar("SELECT justificativa_acima_tabela FROM xarvo_pec.ordem_compra_gado"
                              " WHERE id_ordem_compra_gado = $1", {m_ordem}).toString(), "Bom lote");
}

TEST_F(PlannerStates, another_login_than_the_session_users_is_refused)
{
    // The state is changed behind the window's back, so the search is run again and the order
    // selected anew. Without that the planner would still treat the order as pending.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'FE' WHERE id_ordem_compra_gado = $1", {m_ordem});
    m_planner->B_LocalizaClick();
    seleciona();
    uitest::ScriptedModalRunner runner;
    // Both fields are filled here, unlike in login(), so the dialog gets another user with that
    // user's own password. What is refused is the difference from the session's user, and neither
    // the state nor the history may move.
    runner.then([](QDialog &d) {
        auto &dialogo = dynamic_cast<TF_LoginOrdemCompra &>(d);
        dialogo.Edit1->setText("aprovador");
        dialogo.Edit2->setText(senhaDe("aprovador"));
        dialogo.B_Ok->click();
    });
    m_messages.answer(platform::ui::mrOk);
    botao("SpeedButton4")->click();
    EXPECT_EQ(m_messages.shown().back().text, "Usuário sem permissão para esta operação!");
    EXPECT_EQ(noBanco(), "FE");
    EXPECT_EQ(historico(), "");
}

TEST_F(PlannerStates, the_editors_buttons_save_the_order_then_close_and_cancel_it_and_save_over_the_result)
{
    // The monitoring number is compulsory for the company.
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET utiliza_integracao_niceplanet = 1,"
                  " obrigat_numero_monitoramento = 1 WHERE codigo_empresa = 1");
    // The number is emptied so that the first try at closing meets the warning. The lot inserted
    // next gives the editor a row to leave half edited.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET numero_monitoramento_tac = NULL WHERE id_ordem_compra_gado = $1",
                  {m_ordem});
    m_admin->exec("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data)"
                  " SELECT 991001, $1, 991001, 9, data_abate FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1",
                  {m_ordem});
    m_planner->B_LocalizaClick();
    seleciona();

    uitest::ScriptedModalRunner runner;
    // Opening the editor blocks until it closes, so everything done inside it has to happen within
    // this step. A failed ASSERT in here leaves only the lambda, not the test.
    runner.then([&](QDialog &d) {
        auto &editor = dynamic_cast<TF_OrdemCompraDetalhe &>(d);
        auto *memo = editor.findChild<QPlainTextEdit *>("DBMemo2");
        memo->setPlainText("Fechada pelo editor");
        // Text set by the program does not leave the field as a user would, so the link is told to
        // pass it on to the record.
        platform::ui::DataLink::of(memo)->commit();

        // No monitoring number: the warning, the order saved but still pending.
        m_messages.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        // Yes is for the closing question and OK for the warning. The checks after the click show
        // the order of the work: the observation is already stored although the closing was
        // refused.
        ASSERT_TRUE(editor.SpeedButton25->isEnabled());
        editor.SpeedButton25->click();
        EXPECT_EQ(m_messages.shown().back().text, "Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" ");
        EXPECT_EQ(noBanco(), "PE");
        EXPECT_EQ(m_admin->scalar("SELECT observacao FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1",
                                  {m_ordem}).toString(), "Fechada pelo editor");

        // With one: closed; the row shows the closing, the buttons follow.
        // The lot being edited is stored with it.
        platform::db::Query &lote = editor.abaLotes().Q_LoteAbate();
        ASSERT_TRUE(lote.locate("ID_LOTE_ABATE", 991001));
        // The lot is put in edit and never posted here, so the text found in the database
        // afterwards can only have been stored by the closing button.
        lote.edit();
        lote.fieldByName("OBSERVACOES_ACERTO").setValue("Conferido no fechamento");
        editor.MainTable->fieldByName("NUMERO_MONITORAMENTO_TAC").setValue("TAC-123");
        m_messages.answer(platform::ui::mrYes);
        editor.SpeedButton25->click();
        EXPECT_EQ(m_messages.shown().back().text, "Deseja fechar a ordem selecionada?");
        EXPECT_EQ(noBanco(), "FE");
        EXPECT_EQ(m_admin->scalar("SELECT observacoes_acerto FROM xarvo_pec.lote_abate WHERE id_lote_abate = 991001").toString(),
                  "Conferido no fechamento");
        EXPECT_EQ(editor.MainTable->fieldByName("Situação").asString(), "FE");
        EXPECT_EQ(editor.MainTable->fieldByName("USUARIO_FECHAMENTO").asString(), "COMPRADOR");
        // Counted after two clicks on the closing button, one refused and one carried out, so the
        // pair together leaves a single attachment row for the order.
        EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_ger.workflow_anexo WHERE chave = $1",
                                  {QString::number(m_ordem)}).toInt(), 1);

        // Reopened, then cancelled from the editor, with its reason.
        EXPECT_FALSE(editor.SpeedButton28->isEnabled());
        m_messages.answer(platform::ui::mrYes);
        editor.SpeedButton25->click();
        EXPECT_EQ(m_messages.shown().back().text, "Deseja desfazer o fechamento?");
        EXPECT_EQ(noBanco(), "PE");
        EXPECT_EQ(editor.MainTable->fieldByName("Situação").asString(), "PE");
        EXPECT_TRUE(editor.MainTable->fieldByName("USUARIO_FECHAMENTO").isNull());
        ASSERT_TRUE(editor.SpeedButton28->isEnabled());
        // This step is added while the editor's own step is still running, because the reason
        // dialog opens on top of the editor. It must be queued before SpeedButton28 is clicked.
        runner.then([](QDialog &j) {
            auto &dialogo = dynamic_cast<TF_JustificativaOrdemCompraGado &>(j);
            dialogo.DBMemo1->setPlainText("Cancelada no editor");
            dialogo.B_Sair->click();
        });
        m_messages.answer(platform::ui::mrYes);
        editor.SpeedButton28->click();
        EXPECT_EQ(noBanco(), "CA");
        EXPECT_EQ(editor.MainTable->fieldByName("Situação").asString(), "CA");

        // Saving the editor writes nothing back over what the routines stored.
        const size_t antes = m_messages.shown().size();
        editor.B_Grava->click();
        EXPECT_EQ(m_messages.shown().size(), antes);
    });
    botao("B_Altera")->click();
    EXPECT_TRUE(runner.allRun());
    // Each column comes from a different moment: the text from the first save, the number from the
    // closing, the state and reason from the cancellation. Finding all four after the editor's own
    // save shows that it put no older value back.
    const auto r = m_admin->exec("SELECT situacao, observacao, numero_monitoramento_tac, justificativa_cancelamento"
                                 "  FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {m_ordem});
    EXPECT_EQ(r.value(0, 0).toString(), "CA");
    EXPECT_EQ(r.value(0, 1).toString(), "Fechada pelo editor");
    EXPECT_EQ(r.value(0, 2).toString(), "TAC-123");
    EXPECT_EQ(r.value(0, 3).toString(), "Cancelada no editor");
}

TEST_F(PlannerStates, the_unit_price_reason_is_required_and_written_on_the_lot_price_at_once)
{
    // The dialog is given only a lot price id, so a lot and a price with fixed ids are enough. The
    // classification can be any existing one, hence the min().
    m_admin->exec("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote) VALUES (990010, $1, 1)",
                  {m_ordem});
    m_admin->exec("INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, id_classificacao_pesagem)"
                  " SELECT 990010, 990010, min(id_classificacao_pesagem) FROM xarvo_pec.classificacao_pesagem");
    // A function and not a value, so each call reads the table again through the administrator's
    // session.
    const auto motivo = [&] {
        return m_admin->scalar("SELECT id_motivo_reclassificacao FROM xarvo_pec.lote_abate_preco"
                               " WHERE id_lote_abate_preco = 990010");
    };
    // Cancelled: nothing written.
    {
        // The dialog is shown without blocking, so the test clicks its buttons directly and needs
        // no scripted step. A reason is picked before cancelling, which proves that choosing one
        // does not write it.
        TF_OrdemCompraDetalheJustificativa dialogo(nullptr, 990010);
        dialogo.show();
        EXPECT_GE(dialogo.DBLookupComboBox1->count(), 1);
        dialogo.DBLookupComboBox1->setCurrentIndex(0);
        dialogo.SpeedButton1->click();
        EXPECT_EQ(dialogo.result(), platform::ui::mrCancel);
    }
    EXPECT_TRUE(motivo().isNull());
    // OK without a reason: the error, and the dialog stays.
    TF_OrdemCompraDetalheJustificativa dialogo(nullptr, 990010);
    EXPECT_EQ(dialogo.windowTitle(), "Justificativa");
    dialogo.show();
    // The list must open with nothing chosen. If it preselected the first reason, pressing OK
    // untouched would record that one and the warning would never come.
    EXPECT_EQ(dialogo.DBLookupComboBox1->currentIndex(), -1);
    m_messages.answer(platform::ui::mrOk);
    dialogo.SpeedButton2->click();
    EXPECT_EQ(m_messages.shown().back().text, "É necessário informar a Justificativa! ");
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_TRUE(motivo().isNull());
    // A reason chosen: written at once.
    dialogo.DBLookupComboBox1->setCurrentIndex(dialogo.DBLookupComboBox1->findText("Erro de digitação do preço"));
    // Saves a picture of the dialog in the temporary folder; no check depends on it.
    dialogo.grab().save(QDir::temp().filePath("order_price_reason_dialog.png"));
    dialogo.SpeedButton2->click();
    EXPECT_EQ(dialogo.result(), platform::ui::mrOk);
    // The value is read through another session right after OK, so the dialog commits it by
    // itself, with no order being saved. A text that findText did not find would give -1, and OK
    // would have been refused as before.
    EXPECT_EQ(motivo().toInt(), 2);
}

} // namespace
