// The planner's bottom buttons on a fresh database: each asks, runs the
// step and shows the order as stored; a dialog cancelled changes nothing.
#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompra.h"
#include "justificativas.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/planner/dayplanner.h"
#include "platform/ui/modalresult.h"

#include "operatorsession.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace purchase_orders;

namespace {

QString senhaDe(const QString &role)
{
    QFile file(QString::fromLocal8Bit(qgetenv("PGPASSFILE")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(':');
        if (fields.size() >= 5 && fields.at(3) == role)
            return fields.mid(4).join(':');
    }
    return {};
}

class PlannerStates : public OperatorSessionTest<PlannerStates> {
public:
    static constexpr const char *DatabaseName = "planner_states";

protected:
    void SetUp() override
    {
        OperatorSessionTest::SetUp();
        m_admin = platform::db::Session::open(s_db->dsn());
        // A pending order of today on the first line, fully paid by one term.
        m_ordem = m_admin->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado"
                                  " WHERE id_linha_producao = 1 AND data_abate::date = current_date").toInt();
        m_admin->exec("DELETE FROM xarvo_pec.recebimento_gado WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_admin->exec("DELETE FROM xarvo_pec.nota_fiscal_produtor WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_admin->exec("DELETE FROM xarvo_pec.preco_originacao_item_oc WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_admin->exec("UPDATE xarvo_pec.item_ordem_compra_gado SET situacao = NULL WHERE id_ordem_compra_gado = $1",
                      {m_ordem});
        m_admin->exec("DELETE FROM xarvo_pec.forma_pagamento_ordem_compra WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_admin->exec("INSERT INTO xarvo_pec.forma_pagamento_ordem_compra (id_forma_pagamen_ordem_compra,"
                      " id_ordem_compra_gado, codigo_forma_pagamento, sequencial_especie_titulo, data, porcentagem)"
                      " VALUES (880001, $1, 3, 12, current_date + 30, 100)", {m_ordem});
        m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'PE', data_fechamento = NULL,"
                      " usuario_fechamento = NULL WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_admin->exec("DELETE FROM xarvo_pec.historico_aprovacao_compra WHERE id_ordem_compra_gado = $1", {m_ordem});
        m_planner = std::make_unique<TF_OrdemCompra>();
        m_planner->resize(1400, 800);
        m_planner->show();
        seleciona();
    }
    void TearDown() override
    {
        m_planner.reset();
        OperatorSessionTest::TearDown();
    }

    void seleciona()
    {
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
    QString naLinha() { return m_planner->MainTable->fieldByName("Situação").asString(); }
    QString historico()
    {
        return m_admin->scalar("SELECT string_agg(tipo, ',' ORDER BY id_historico_aprovacao_compra)"
                               " FROM xarvo_pec.historico_aprovacao_compra WHERE id_ordem_compra_gado = $1",
                               {m_ordem}).toString();
    }
    uitest::ScriptedModalRunner::Step login()
    {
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
        ASSERT_FALSE(m_messages.shown().empty());
        EXPECT_EQ(m_messages.shown().back().text, c.pergunta);
        EXPECT_TRUE(runner.allRun());
        EXPECT_EQ(noBanco(), c.situacao);
        EXPECT_EQ(naLinha(), c.situacao);
        EXPECT_EQ(historico(), c.historico);
    }
    EXPECT_EQ(m_admin->scalar("SELECT justificativa_cancelamento FROM xarvo_pec.ordem_compra_gado"
                              " WHERE id_ordem_compra_gado = $1", {m_ordem}).toString(), "Produtor desistiu");
    EXPECT_FALSE(botao("SpeedButton3")->isEnabled());
}

TEST_F(PlannerStates, a_refused_question_or_a_closed_dialog_changes_nothing)
{
    // No to the question.
    m_messages.answer(platform::ui::mrNo);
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
        m_messages.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        botao("SpeedButton1")->click();
        EXPECT_EQ(m_messages.shown().back().text,
                  "Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços");
    }
    EXPECT_EQ(noBanco(), "PE");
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
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'FE' WHERE id_ordem_compra_gado = $1", {m_ordem});
    m_planner->B_LocalizaClick();
    seleciona();
    uitest::ScriptedModalRunner runner;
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

} // namespace
