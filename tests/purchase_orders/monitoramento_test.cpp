// The traceability monitoring of an order in the order editor against a
// scripted monitoring service on 127.0.0.1: a new request with its priority
// dialog, its consultation and verdict, the refusals that record nothing,
// a failed request, a property's request that belonged to no order, and the
// monitoring number an order must have.
#include "U_OrdemCompra.h"
#include "editor/U_OrdemCompraDetalhe.h"
#include "editor/U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "editor/monitoramentoordem.h"

#include "database.h"
#include "niceplanetapi.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/datalink.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"

#include "httppeer.h"
#include "plannersession.h"
#include "operatorhelpers.h"
#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace purchase_orders;
using platform::db::Query;
using platform::db::Session;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;
using json = nlohmann::json;

using ordertest::textos;

namespace {

// The login route hands out this token, and the request and monitoring routes ask for it in the
// X-Token header. A call that skips the login matches none of them and gets the closing 404.
const char *const Token = "tok-monitoramento";

// Each test creates an order with novaOrdem, opens it in the real editor through altera, and then
// checks three sides: the widgets, the rows read back through m_admin, and the calls m_peer
// recorded. The base supplies m_session, m_admin and m_planner. antesDoPlanejador has to set up
// the settings and routes first, because the editor takes its service address and switches from
// the database.
class Monitoramento : public PlannerSessionTest<Monitoramento> {
public:
    static constexpr const char *DatabaseName = "order_monitoring";

protected:
    void antesDoPlanejador() override
    {
        m_session->exec("SELECT xarvo.set_nls_parameters()");
        // The codes are built from the ids so that a sent body can be predicted: property 13
        // becomes F-13 and owner 103 becomes P-103. The resource table is emptied because the four
        // resources of API 12 are inserted anew below.
        m_admin->execScript(
            "DELETE FROM xarvo_mat.integracao_log; DELETE FROM xarvo_mat.integracao_recurso;"
            " DELETE FROM xarvo_pec.ordem_compra_monitoramento WHERE id_propriedade_rural IN (13, 15);"
            " UPDATE xarvo_mat.integracao_api SET id_integracao_api_principal = NULL;"
            " UPDATE xarvo_pec.parametro_ordem_compra_gado SET niceplanet_id_api = 12, utiliza_integracao_niceplanet = 1,"
            "   obrigat_numero_monitoramento = 1, niceplanet_codigo_unidade = 'UN01' WHERE codigo_empresa = 1;"
            " UPDATE xarvo_pec.propriedade_rural SET codigo_fazenda_integracao = 'F-' || id_propriedade_rural,"
            "   id_integracao_vinculo = 'V-' || id_propriedade_rural;"
            " UPDATE xarvo_pec.pecuarista SET id_integracao = 'P-' || id_entidade;");
        // The peer's address is known only at run time, so it is passed as a parameter. Resource
        // paths are relative to it: "/api/" and "auth/login" give the route path /api/auth/login.
        m_admin->exec("UPDATE xarvo_mat.integracao_api SET url = $1 WHERE id_integracao_api = 12",
                      {m_peer.baseUrl() + "/api/"});
        // Sending and consulting a request share the path "solicitacoes". The routes tell them
        // apart by method and by the request number at the end of the consultation's path.
        m_admin->execScript(
            "INSERT INTO xarvo_mat.integracao_recurso (id_integracao_api, nome_recurso, stored_procedure) VALUES"
            " (12, 'autenticacao', 'auth/login'), (12, 'solicitacao', 'solicitacoes'),"
            " (12, 'solicitacao_consulta', 'solicitacoes'), (12, 'monitoramento', 'monitoramentos');");
        const json token = {{"X-Token", Token}};
        // The F-15 route stands before the general POST, which would match the same request too.
        // The last entry has no path or method, so a call the other routes do not match gets a 404
        // instead of a plausible answer.
        m_peer.setRoutes(json::array({
            {{"path", "/api/auth/login"}, {"body", json({{"X-Token", Token}}).dump()}},
            {{"method", "POST"}, {"path", "/api/solicitacoes"}, {"header", token}, {"body_contains", "F-15"},
             {"body", R"({"error":true,"message":"Propriedade com embargo ativo"})"}},
            {{"method", "POST"}, {"path", "/api/solicitacoes"}, {"header", token},
             {"body", R"({"status":"Solicitação registrada","status_solicitacao":"1","insert_id":4711,)"
                      R"("data_solicitacao":"2024-05-02 10:11:12","data_conclusao":""})"}},
            {{"method", "GET"}, {"path", "/api/solicitacoes/4711"}, {"header", token},
             {"body", R"([{"status":"ok","status_solicitacao":"2","parecer":"Sem pendências",)"
                      R"("data_conclusao":"2024-05-03 09:30:00"}])"}},
            {{"method", "GET"}, {"path", "/api/monitoramentos/4711"}, {"header", token},
             {"body", R"([{"situacao":"1","id":98765,"biomas":"Cerrado","latitude":"-16.47",)"
                      R"("data_monitoramento":"2024-05-03 09:00:00","parecer":"Liberado para compra",)"
                      R"("PDF":"https:\\/\\/laudos.example\\/98765.pdf"}])"}},
            {{"status", 404}, {"body", R"({"error":true,"message":"Não encontrado"})"}},
        }));
        // Empties the recorded calls, so that a test can compare the complete list or demand that
        // it is empty.
        m_peer.clearRequests();
    }

    // A pending order of Fazenda Santa Fé (property 13), today.
    int novaOrdem(int propriedade = 13, int proprietario = 103)
    {
        // The number is drawn before the insert because it is needed twice more: to find the order
        // in the planner and as the return value.
        const int ordem = m_admin->scalar("SELECT nextval('xarvo_pec.sq_ordem_compra_gado')").toInt();
        // The parameters are used out of order: $3, the owner, comes before $2, the property.
        // novaOrdem(15, 105) therefore stores owner 105 and property 15.
        m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao,"
                      " situacao, data_compra, data_emissao, data_embarque, data_abate, data_validade, usuario,"
                      " codigo_funcionario, id_entidade_proprietario, id_propriedade_rural, id_destino_abate, codigo_indice)"
                      " VALUES ($1, 1, 1, 'PE', current_date, current_date, current_date, current_date,"
                      " current_date + 10, 'COMPRADOR', 10, $3, $2, 1, 1)",
                      {ordem, propriedade, proprietario});
        // The row was inserted past the planner, so the list is searched again before the order
        // can be located. The located row stays current, and it is the one altera opens.
        m_planner->B_LocalizaClick();
        EXPECT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
        return ordem;
    }

    // Opens the planner's current order and runs passo on the editor; seguintes answer the dialogs
    // that open after it, in order. passo must close the editor itself, which is why the steps end
    // with B_Sair.
    void altera(const std::function<void(TF_OrdemCompraDetalhe &)> &passo,
                const std::vector<ScriptedModalRunner::Step> &seguintes = {})
    {
        ScriptedModalRunner runner;
        // The cast is to a reference, so a first dialog of another type throws instead of letting
        // passo run on the wrong window.
        runner.then([&](QDialog &d) {
            auto &editor = dynamic_cast<TF_OrdemCompraDetalhe &>(d);
            // Set before passo, since it is the clicks in passo that call the service.
            editor.monitoramento().preparaCliente = [](integrations::tNicePlanetAPI &c) { c.setTimeouts(10000, 30000); };
            passo(editor);
        });
        // All steps are queued before the click, because the dialogs open and close while the
        // click is still running.
        for (const auto &s : seguintes)
            runner.then(s);
        m_planner->B_Altera->click();
        // A queued dialog that did not open leaves its step unrun and fails here. This is how a
        // test proves that the priority dialog was really shown.
        EXPECT_TRUE(runner.allRun());
    }

    // The priority dialog's answer: priority, observation, and whether "&Solicitar" is pressed.
    static ScriptedModalRunner::Step prioridade(int valor, const QString &observacao, bool solicita,
                                                int propriedades = 1)
    {
        // Captures by value, because the step runs long after the arguments of prioridade are
        // gone.
        return [=](QDialog &d) {
            auto &dialogo = dynamic_cast<TF_OrdemCompraDetalhePrioridadeMonitoramento &>(d);
            // Run before the checks, so that they see the dialog's opening state: no observation
            // and nothing confirmed.
            dialogo.FormShow();
            EXPECT_EQ(dialogo.windowTitle(), "Prioridade Solicitação Monitoramento");
            EXPECT_TRUE(dialogo.mmObservacao->toPlainText().isEmpty());
            EXPECT_FALSE(dialogo.vConfirmaSolicitacao);
            EXPECT_EQ(dialogo.cmbPropriedade->count(), propriedades);
            // The property choice is shown only when there is more than one to choose from.
            // isVisibleTo asks about visibility relative to the dialog, so the answer does not
            // depend on the dialog being on screen.
            EXPECT_EQ(dialogo.pnlPropriedade->isVisibleTo(&dialogo), propriedades > 1);
            // The button is found by name, 1 giving rbPrioridade1, so valor must be the suffix of
            // an existing button; findChild returns null for any other.
            dialogo.findChild<QRadioButton *>(QStringLiteral("rbPrioridade%1").arg(valor))->setChecked(true);
            dialogo.mmObservacao->setPlainText(observacao);
            if (solicita)
                dialogo.btnSolicitar->click();
            else
                dialogo.B_Sair->click();
        };
    }

    // A text snapshot of the requests, for comparing before and after. It takes in the rows of
    // properties 13 and 15 that have no order. The sort keeps the text stable, and COALESCE turns
    // the NULL that json_agg gives for no rows into an empty text.
    QString pedidos(int ordem)
    {
        return m_admin->scalar("SELECT COALESCE(json_agg(m ORDER BY m.id_ordem_compra_monitoramento)::text, '')"
                               "  FROM xarvo_pec.ordem_compra_monitoramento m"
                               " WHERE m.id_ordem_compra_gado = $1 OR m.id_propriedade_rural IN (13, 15)", {ordem})
            .toString();
    }

    // The script for a whole test. Tests that need a separate count of messages declare a local
    // one, and the last test checks that this one stayed empty.
    ScriptedMessages m_messages;
    itest::HttpPeer m_peer;
};

// Follows one request through both service calls: the first click sends it and gets number 4711,
// the second consults it and brings monitoring number 98765 onto the order. The database and the
// recorded calls are checked after the editor has closed.
TEST_F(Monitoramento, a_request_is_sent_with_its_priority_then_consulted_to_its_verdict)
{
    const int ordem = novaOrdem();
    // One answer for the success message of the sending and one for that of the consultation.
    m_messages.answer(platform::ui::mrOk).answer(platform::ui::mrOk);
    altera(
        [&](TF_OrdemCompraDetalhe &editor) {
            MonitoramentoOrdem &m = editor.monitoramento();
            EXPECT_TRUE(m.pnlNumeroMonitoramentoTac->isVisibleTo(&editor));
            EXPECT_TRUE(editor.PageControl2->isTabVisible(editor.PageControl2->indexOf(editor.findChild<QWidget *>("tabMonitoramento"))));
            EXPECT_TRUE(m.DBEdtNumeroTAC->isEnabled());
            // The priority dialog opens inside this click and is answered by the step passed to
            // altera, so the reply is already in the query on the next line.
            m.bNovaSolicitacao->click();
            Query &s = m.Q_OrdemCompraMonitoramento();
            ASSERT_EQ(s.recordCount(), 1);
            EXPECT_EQ(s.fieldByName("ID_SOLICITACAO").asString(), "4711");
            EXPECT_EQ(s.fieldByName("descricao_solicitacao").asString(), "Em Análise");
            EXPECT_EQ(m.btnIntegracaoNicePlanet->text(), "Consultar Monitoramento");
            // The property's button now consults the request under analysis.
            m.btnIntegracaoNicePlanet->click();
            // Still one row: the consultation updates the request in place instead of adding
            // another.
            ASSERT_EQ(s.recordCount(), 1);
            EXPECT_EQ(s.fieldByName("descricao_solicitacao").asString(), "Respondida");
            EXPECT_EQ(s.fieldByName("ID_MONITORAMENTO").asString(), "98765");
            EXPECT_EQ(m.Q_Monitoramento().fieldByName("descricao_monitoramento").asString(), "Liberado");
            EXPECT_EQ(m.DBEdtNumeroTAC->text(), "98765");
            // With the request answered nothing is pending, so the same button offers a new
            // request again.
            EXPECT_EQ(m.btnIntegracaoNicePlanet->text(), "Solicitar Monitoramento");
            // Passes because the consultation filled in the number; the last test shows the same
            // check failing on an order without one.
            EXPECT_TRUE(editor.ValidaNumeroMonitoramento());
            editor.PageControl2->setCurrentWidget(editor.findChild<QWidget *>("tabMonitoramento"));
            const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
            QDir().mkpath(pasta);
            // save fails if the folder is missing, hence the mkpath before it.
            EXPECT_TRUE(editor.grab().save(pasta + QStringLiteral("/monitoramento.png")));
            editor.B_Sair->click();
        },
        {prioridade(1, QStringLiteral("Compra urgente"), true)});
    // These two are the complete list, so leaving the editor raised no question about saving,
    // although the order row below does hold the new number and priority.
    EXPECT_EQ(textos(m_messages), (QStringList{"Operação realizada com sucesso!", "Operação realizada com sucesso!"}));

    const auto r = m_admin->exec("SELECT id_solicitacao, situacao_solicitacao, id_monitoramento, situacao_monitoramento,"
                                 " usuario_solicitacao, id_propriedade_rural, bioma, parecer, link_pdf_resultado,"
                                 " data_conclusao::text, data_solicitacao IS NOT NULL"
                                 "  FROM xarvo_pec.ordem_compra_monitoramento WHERE id_ordem_compra_gado = $1", {ordem});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, 0).toString(), "4711");
    EXPECT_EQ(r.value(0, 1).toInt(), 2);
    EXPECT_EQ(r.value(0, 2).toLongLong(), 98765);
    EXPECT_EQ(r.value(0, 3).toInt(), 1);
    EXPECT_EQ(r.value(0, 4).toString(), "COMPRADOR");
    EXPECT_EQ(r.value(0, 5).toInt(), 13);
    EXPECT_EQ(r.value(0, 6).toString(), "Cerrado");
    // Both replies carry a "parecer". The one kept is the monitoring's, not the "Sem pendências"
    // of the request.
    EXPECT_EQ(r.value(0, 7).toString(), "Liberado para compra");
    // In the raw string of the route the backslashes stay doubled, so the decoded value still has
    // one before each slash. The stored link must have none.
    EXPECT_EQ(r.value(0, 8).toString(), "https://laudos.example/98765.pdf");
    // The conclusion time comes from the request's reply, 09:30, and not from the monitoring's own
    // 09:00.
    EXPECT_EQ(r.value(0, 9).toString(), "2024-05-03 09:30:00");
    EXPECT_TRUE(r.value(0, 10).toBool());
    const auto o = m_admin->exec("SELECT numero_monitoramento_tac, prioridade_solicitacao FROM xarvo_pec.ordem_compra_gado"
                                 " WHERE id_ordem_compra_gado = $1", {ordem});
    EXPECT_EQ(o.value(0, 0).toString(), "98765");
    EXPECT_EQ(o.value(0, 1).toInt(), 1);
    // What the service was sent.
    const auto enviados = m_peer.requests();
    std::vector<std::string> caminhos;
    for (const auto &e : enviados)
        caminhos.push_back(e["method"].get<std::string>() + " " + e["path"].get<std::string>());
    // Each click logs in anew, and the consultation uses its one login for both GETs: first the
    // request, then its monitoring.
    EXPECT_EQ(caminhos, (std::vector<std::string>{"POST /api/auth/login", "POST /api/solicitacoes", "POST /api/auth/login",
                                                  "GET /api/solicitacoes/4711", "GET /api/monitoramentos/4711"}));
    // Index 1 is the POST after the login. The body is compared as text, so the order of the keys
    // and the quotes around the priority count too.
    EXPECT_EQ(enviados[1]["body"], R"({"pecuarista":"P-103","propriedade":"F-13","unidade_origem":"UN01","prioridade":"1",)"
                                   R"("observacoes":"Compra urgente"})");
}

// Each refusal leaves the requests and the order as they were.
TEST_F(Monitoramento, a_refused_request_records_nothing)
{
    // prepara may be empty, which is tested before the call. mensagens lists only the refusal
    // texts; the question on leaving is answered separately.
    struct Caso {
        const char *nome;
        std::function<void(int ordem)> prepara;
        std::vector<ScriptedModalRunner::Step> dialogos;
        QStringList mensagens;
    };
    // In the last two cases the dialog is confirmed and the refusal still follows, so these checks
    // come after the dialog. Cancelling it gives no message at all.
    const std::vector<Caso> casos{
        {"the priority dialog cancelled", {}, {prioridade(0, QStringLiteral("x"), false)}, {}},
        {"the property without its rural-register number",
         [this](int) { m_admin->exec("UPDATE xarvo_pec.propriedade_rural SET numero_car = NULL WHERE id_propriedade_rural = 13"); },
         {prioridade(0, QString(), true)},
         {"É Necessário informar o número do car, verifique o cadastro da propriedade rural!"}},
        {"a request of the property still under analysis",
         [this](int) {
             // The pending request belongs to the property and has no order, which shows that the
             // refusal looks at the property and not just at the order being edited.
             m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento,"
                           " id_ordem_compra_gado, id_propriedade_rural, id_solicitacao, situacao_solicitacao, mensagem)"
                           " VALUES (nextval('xarvo_pec.sq_ordem_compra_monitoramento'), NULL, 13, '4800', 1, 'Em análise')");
         },
         {prioridade(0, QString(), true)},
         {"Operação não permitida! Já existe uma Solicitação Pendente"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int ordem = novaOrdem();
        if (caso.prepara)
            caso.prepara(ordem);
        // Taken after prepara, so that the row a case inserts itself counts as part of the state
        // before the click.
        const QString antes = pedidos(ordem);
        const QString linha = m_admin->scalar("SELECT row_to_json(o)::text FROM xarvo_pec.ordem_compra_gado o"
                                              " WHERE id_ordem_compra_gado = $1", {ordem}).toString();
        ScriptedMessages mensagens;
        for (int i = 0; i < caso.mensagens.size(); ++i)
            mensagens.answer(platform::ui::mrOk);
        // Leaving, the order row the click posted is not saved.
        mensagens.answer(platform::ui::mrNo);
        altera(
            [&](TF_OrdemCompraDetalhe &editor) {
                editor.monitoramento().bNovaSolicitacao->click();
                editor.B_Sair->click();
            },
            caso.dialogos);
        // mid cuts off the question on leaving, which allAnswered then proves was asked. For the
        // cancelled dialog the count is 0 and two empty lists are compared.
        EXPECT_EQ(textos(mensagens).mid(0, caso.mensagens.size()), caso.mensagens);
        EXPECT_TRUE(mensagens.allAnswered());
        EXPECT_EQ(pedidos(ordem), antes);
        // Not even a login was sent, so the refusal is decided before the service is called.
        EXPECT_TRUE(m_peer.requests().empty());
        // The whole row is compared as JSON, so a change in any column of the order shows, not
        // just in the number or the priority.
        EXPECT_EQ(m_admin->scalar("SELECT row_to_json(o)::text FROM xarvo_pec.ordem_compra_gado o"
                                  " WHERE id_ordem_compra_gado = $1", {ordem}).toString(),
                  linha);
        // Undoes what the cases prepared. Without it the register number cleared in the second
        // case would still be missing in the third, which expects a different refusal.
        m_admin->execScript("UPDATE xarvo_pec.propriedade_rural SET numero_car = 'MT-5107602-3C4D5E6F7A8B'"
                            " WHERE id_propriedade_rural = 13;"
                            " DELETE FROM xarvo_pec.ordem_compra_monitoramento WHERE id_solicitacao = '4800';");
    }
}

// Property 15 sends the code F-15, for which the peer answers with an error. The failure must
// leave a row of its own, tied to the order and carrying the service's text.
TEST_F(Monitoramento, a_failed_request_is_recorded_as_insufficient_data_with_its_message)
{
    const int ordem = novaOrdem(15, 105);
    // The first answer closes the error message. The second declines to save the order on leaving,
    // yet the request row is still there afterwards, so it does not depend on that save.
    m_messages.answer(platform::ui::mrOk).answer(platform::ui::mrNo);
    altera(
        [&](TF_OrdemCompraDetalhe &editor) {
            // The property's button sends a request here because none is pending, so it opens the
            // priority dialog just as bNovaSolicitacao does.
            editor.monitoramento().btnIntegracaoNicePlanet->click();
            editor.B_Sair->click();
        },
        {prioridade(0, QString(), true)});
    EXPECT_EQ(textos(m_messages).value(0), "Propriedade com embargo ativo");
    EXPECT_TRUE(m_messages.allAnswered());
    const auto r = m_admin->exec("SELECT situacao_solicitacao, mensagem, id_solicitacao, id_propriedade_rural"
                                 "  FROM xarvo_pec.ordem_compra_monitoramento WHERE id_ordem_compra_gado = $1", {ordem});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, 0).toInt(), 3);
    EXPECT_EQ(r.value(0, 1).toString(), "Propriedade com embargo ativo");
    // The error reply has no insert_id, so there is no request number to store.
    EXPECT_TRUE(r.value(0, 2).isNull());
    EXPECT_EQ(r.value(0, 3).toInt(), 15);
}

TEST_F(Monitoramento, a_request_of_the_property_without_order_is_listed_and_tied_to_the_order_by_its_consultation)
{
    // Number 4711 is the one the GET routes answer to, so the row can be consulted without having
    // been sent in this test.
    m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento, id_ordem_compra_gado,"
                  " id_propriedade_rural, id_solicitacao, situacao_solicitacao, mensagem)"
                  " VALUES (nextval('xarvo_pec.sq_ordem_compra_monitoramento'), NULL, 13, '4711', 1, 'Em análise')");
    const int ordem = novaOrdem();
    m_messages.answer(platform::ui::mrOk).answer(platform::ui::mrOk);
    altera([&](TF_OrdemCompraDetalhe &editor) {
        MonitoramentoOrdem &m = editor.monitoramento();
        Query &s = m.Q_OrdemCompraMonitoramento();
        // The row is found through its property, as its order column is still NULL.
        ASSERT_EQ(s.recordCount(), 1);
        EXPECT_EQ(s.fieldByName("propriedade_rural").asString(), "Fazenda Santa Fé");
        EXPECT_EQ(s.fieldByName("pecuarista").asString(), "Agropecuária Santa Fé Ltda");
        // altera was given no further steps: a consultation opens no priority dialog.
        m.btnIntegracaoNicePlanet->click();
        EXPECT_EQ(s.fieldByName("descricao_solicitacao").asString(), "Respondida");
        EXPECT_EQ(m.DBEdtNumeroTAC->text(), "98765");
        // Consulting the chosen request again keeps its number on the order.
        editor.MainTable->fieldByName("NUMERO_MONITORAMENTO_TAC").clear();
        m.btnAtualizaSolicitacao->click();
        EXPECT_EQ(m.DBEdtNumeroTAC->text(), "98765");
        editor.B_Sair->click();
    });
    const auto r = m_admin->exec("SELECT id_ordem_compra_gado, situacao_solicitacao, id_monitoramento"
                                 "  FROM xarvo_pec.ordem_compra_monitoramento WHERE id_solicitacao = '4711'");
    ASSERT_EQ(r.rowCount(), 1);
    // The row was inserted without an order, so this number can only have come from the
    // consultation.
    EXPECT_EQ(r.value(0, 0).toInt(), ordem);
    EXPECT_EQ(r.value(0, 1).toInt(), 2);
    EXPECT_EQ(r.value(0, 2).toLongLong(), 98765);
    EXPECT_EQ(m_admin->scalar("SELECT numero_monitoramento_tac FROM xarvo_pec.ordem_compra_gado"
                              " WHERE id_ordem_compra_gado = $1", {ordem}).toString(),
              "98765");
}

// Runs the same check with the integration on and off, then looks at a closed order. The
// parameters are changed between openings, and each altera opens the editor again to pick them up.
TEST_F(Monitoramento, the_monitoring_number_is_required_only_where_the_company_asks_for_it)
{
    novaOrdem();
    altera([&](TF_OrdemCompraDetalhe &editor) {
        // A local script keeps the expected refusal apart from m_messages, which must still be
        // empty at the end.
        ScriptedMessages m;
        m.answer(platform::ui::mrOk);
        EXPECT_FALSE(editor.ValidaNumeroMonitoramento());
        EXPECT_EQ(textos(m), QStringList{"Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" "});
        editor.B_Sair->click();
    });
    // Only the integration is switched off. The setting that makes the number obligatory stays at
    // 1, so the check below passes because of the integration alone.
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET utiliza_integracao_niceplanet = 0");
    altera([&](TF_OrdemCompraDetalhe &editor) {
        MonitoramentoOrdem &m = editor.monitoramento();
        EXPECT_FALSE(m.pnlNumeroMonitoramentoTac->isVisibleTo(&editor));
        EXPECT_FALSE(editor.PageControl2->isTabVisible(editor.PageControl2->indexOf(editor.findChild<QWidget *>("tabMonitoramento"))));
        EXPECT_FALSE(editor.PageControl1->isTabVisible(
            editor.PageControl1->indexOf(editor.findChild<QWidget *>("tbPropriedadeRecebimento"))));
        EXPECT_TRUE(editor.ValidaNumeroMonitoramento());
        editor.B_Sair->click();
    });
    // A closed order shows its numbers read only.
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET utiliza_integracao_niceplanet = 1");
    // The integration is on again, so that the fields are locked by the order's state and not by
    // the switch.
    const int fechada = novaOrdem();
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'FE' WHERE id_ordem_compra_gado = $1", {fechada});
    // The state was changed after novaOrdem had loaded the list, so the order is searched and
    // located again before it is opened.
    m_planner->B_LocalizaClick();
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", fechada));
    altera([&](TF_OrdemCompraDetalhe &editor) {
        MonitoramentoOrdem &m = editor.monitoramento();
        // Either way of locking the field is accepted, read only or disabled.
        EXPECT_TRUE(m.DBEdtNumeroTAC->isReadOnly() || !m.DBEdtNumeroTAC->isEnabled());
        EXPECT_TRUE(m.edtMonitTacReceb->isReadOnly() || !m.edtMonitTacReceb->isEnabled());
        editor.B_Sair->click();
    });
    // No opening in this test asked anything on leaving, so neither the check nor the hidden tabs
    // left the order with unsaved changes. The texts are printed if one did.
    EXPECT_TRUE(textos(m_messages).isEmpty()) << textos(m_messages).join(" | ").toStdString();
}

} // namespace
