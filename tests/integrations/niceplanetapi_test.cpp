// The monitoring client against a scripted service: log-in with its token
// header, a new request, its consultation and verdict, the failures the
// order editor shows, and the rows of the integration log.

#include "httppeer.h"
#include "integrationdb.h"
#include "scriptedmessages.h"

#include "integrationerror.h"
#include "niceplanetapi.h"

#include "platform/ui/modalresult.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace integrations;
using itest::HttpPeer;
using json = nlohmann::json;

namespace {

// Stored as the API's password by SetUp and required in the log-in body by the first route, so a
// test can make log-in fail by changing the stored value.
const char *const Senha = "S3nha-do-monitoramento";
// Handed out by the scripted log-in and demanded as a header by the resource routes. It is
// distinctive enough to be searched for in logs and messages.
const char *const Token = "tok-8f2e-SEGREDO";

// Members follow the column order of the SELECT in logRows(), which fills them by position; change
// both together.
struct LogRow {
    QString identificador, chave, situacao, envio, retorno, mensagem;
};

// SetUp stores an API configuration that leads to the peer, obter() runs one request or
// consultation through the client, and the tests then compare three things: the result, the
// requests the peer recorded and the rows of the integration log.
class Monitoring : public itest::IntegrationTest<Monitoring> {
public:
    static constexpr const char *DatabaseName = "integrations_monitoring";

protected:
    void SetUp() override
    {
        IntegrationTest::SetUp();
        // Removes the API rows before 701 and 702 are inserted again, and the log rows with them,
        // so that tests can count the log from zero.
        clearIntegrationApis();
        // Integration ids are derived from the row keys, which makes the expected values
        // predictable: property 13 becomes F-13 and its owner 103 becomes P-103. Order 800010 ties
        // the two together, and the parameter row points the client at API 701.
        m_admin->execScript(
            "DELETE FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado >= 800000;"
            " UPDATE xarvo_pec.parametro_ordem_compra_gado SET niceplanet_id_api = 701;"
            " UPDATE xarvo_pec.propriedade_rural SET codigo_fazenda_integracao = 'F-' || id_propriedade_rural,"
            "   id_integracao_vinculo = 'V-' || id_propriedade_rural;"
            " UPDATE xarvo_pec.pecuarista SET id_integracao = 'P-' || id_entidade;"
            " INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao,"
            "   id_entidade_proprietario, id_propriedade_rural) VALUES (800010, 1, 'PE', 103, 13);");
        // A secondary API row shares the principal's resources; its URL ends with "/".
        m_admin->exec("INSERT INTO xarvo_mat.integracao_api (id_integracao_api, nome, url, usuario, senha, dominio)"
                      " VALUES (701, 'SMGEO', $1, 'compras@frigorifico.example', $2, 'valedoboi'),"
                      "        (702, 'SMGEO Contingência', $1, 'compras@frigorifico.example', $2, 'valedoboi')",
                      {m_peer.baseUrl() + "/api/", QString::fromLatin1(Senha)});
        // Runs after the insert because 702 refers to 701, which must exist by then.
        m_admin->exec("UPDATE xarvo_mat.integracao_api SET id_integracao_api_principal = 701 WHERE id_integracao_api = 702");
        // Each resource name maps to the last part of an address: the stored URL ends in /api/, so
        // autenticacao leads to /api/auth/login. The consultation resource belongs to 702 on
        // purpose, to show that a secondary row's resources are found.
        m_admin->execScript(
            "INSERT INTO xarvo_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)"
            " VALUES (801, 701, 'autenticacao', 'auth/login'), (802, 701, 'solicitacao', 'solicitacoes'),"
            "        (803, 702, 'solicitacao_consulta', 'solicitacoes'), (804, 701, 'monitoramento', 'monitoramentos');");
        m_peer.setRoutes(routes());
        // Recorded requests start from none, so a test can index them from its own log-in.
        m_peer.clearRequests();
    }

    // The first match answers, so narrow routes stand before broad ones: a log-in with the right
    // password before other log-ins, and property F-15 before other new requests. The last route
    // has no condition, so a request with a missing token or an unknown path ends in 401. Returned
    // as a value so that a derived fixture can put its own routes in front.
    json routes()
    {
        // As a route condition this requires the header, so a client that forgot the token would
        // fall through to the 401.
        const json token = {{"X-Token", Token}};
        return json::array({
            {{"path", "/api/auth/login"}, {"body_contains", Senha},
             {"body", json({{"status", "Autenticado"}, {"X-Token", Token}}).dump()}},
            {{"path", "/api/auth/login"}, {"body", R"({"message":"Usuário ou senha inválidos"})"}},
            {{"method", "POST"}, {"path", "/api/solicitacoes"}, {"header", token}, {"body_contains", "F-15"},
             {"body", R"({"error":true,"message":"Propriedade com embargo ativo"})"}},
            {{"method", "POST"}, {"path", "/api/solicitacoes"}, {"header", token},
             {"body", R"({"status":"Solicitação registrada","status_solicitacao":"1","insert_id":4711,)"
                      R"("data_solicitacao":"2024-05-02 10:11:12","data_conclusao":""})"}},
            {{"method", "GET"}, {"path", "/api/solicitacoes/4711"}, {"header", token},
             {"body", R"([{"status":"ok","status_solicitacao":"2","parecer":"Sem pendências",)"
                      R"("data_conclusao":"2024-05-03 09:30:00"}])"}},
            {{"method", "GET"}, {"path", "/api/monitoramentos/4711"}, {"header", token},
             {"body", R"([{"situacao":"1","id":98765,"biomas":"Cerrado","latitude":"-20.47","longitude":"-55.78",)"
                      R"("data_monitoramento":"2024-05-03 09:00:00","parecer":"Liberado para compra",)"
                      R"("PDF":"https:\\/\\/laudos.example\\/98765.pdf","nao_teve_comercializacao":false}])"}},
            {{"method", "GET"}, {"path", "/api/solicitacoes/4712"}, {"header", token},
             {"body", R"([{"status":"ok","status_solicitacao":"3","parecer":"CAR cancelado"}])"}},
            {{"method", "GET"}, {"path", "/api/solicitacoes/4713"}, {"header", token},
             {"body", R"([{"status":"ok","status_solicitacao":"1"}])"}},
            {{"method", "GET"}, {"path_prefix", "/api/monitoramentos/"}, {"header", token}, {"body", "[]"}},
            {{"status", 401}, {"body", R"({"error":true,"message":"Token inválido"})"}},
        });
    }

    // An empty idSolicitacao makes a new request, a filled one consults that request. The client
    // is created anew for each call, so each call begins with its own log-in.
    TMonitoramento obter(const QString &idSolicitacao, const QString &car = "MT-5107602-3C4D5E6F7A8B",
                         const QString &propriedade = "13")
    {
        tNicePlanetAPI api(*m_session);
        api.setTimeouts(10000, 20000);
        return api.obterMonitoramento(car, "UN01", "800010", idSolicitacao, true, "1", "Compra urgente", propriedade);
    }

    // Ordered by id, which is the order of writing, so rows[0] is the log-in and back() the latest
    // entry.
    std::vector<LogRow> logRows()
    {
        std::vector<LogRow> rows;
        const auto r = m_admin->exec("SELECT identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno"
                                     " FROM xarvo_mat.integracao_log ORDER BY id_integracao_log");
        for (int i = 0; i < r.rowCount(); ++i)
            rows.push_back({r.value(i, 0).toString(), r.value(i, 1).toString(), r.value(i, 2).toString(),
                            r.value(i, 3).toString(), r.value(i, 4).toString(), r.value(i, 5).toString()});
        return rows;
    }

    HttpPeer m_peer;
};

// The default arguments lead to the request route that answers with id 4711.
TEST_F(Monitoring, a_new_request_logs_in_and_sends_the_property_and_its_farmer)
{
    uitest::ScriptedMessages messages;
    messages.answer(platform::ui::mrOk);
    const TMonitoramento m = obter({});
    EXPECT_EQ(m.idSolicitacao, "4711");
    EXPECT_EQ(m.status_solicitacao, "1");
    EXPECT_EQ(m.status_solicitacao_descricao, "Em Análise");
    EXPECT_EQ(m.status_servico, "Solicitação registrada");
    EXPECT_EQ(m.data_solicitacao, QDateTime(QDate(2024, 5, 2), QTime(10, 11, 12)));
    // The service sends an empty text while the request is open, which becomes an invalid date,
    // not a fixed default.
    EXPECT_FALSE(m.data_conclusao.isValid());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Operação realizada com sucesso!");

    const auto got = m_peer.requests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["path"], "/api/auth/login");
    // Compared as exact text, so the order of the keys counts as well as their values.
    EXPECT_EQ(got[0]["body"].get<std::string>(),
              R"({"email":"compras@frigorifico.example","senha":")" + std::string(Senha) + R"(","dominio":"valedoboi"})");
    // The log-in is sent before a token exists; only the request after it carries one.
    EXPECT_FALSE(got[0]["headers"].contains("X-Token"));
    EXPECT_EQ(got[1]["headers"]["X-Token"], Token);
    EXPECT_EQ(got[1]["headers"]["Content-Type"], "application/json");
    // Farmer and property go out under the ids set up for rows 103 and 13, not under the database
    // keys; the rest are the arguments of obter().
    EXPECT_EQ(got[1]["body"], R"({"pecuarista":"P-103","propriedade":"F-13","unidade_origem":"UN01","prioridade":"1",)"
                              R"("observacoes":"Compra urgente"})");

    const auto rows = logRows();
    // One row per exchange. The log-in is keyed by the order, while the request is keyed by the id
    // the service has just assigned.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].chave, "OC 800010");
    EXPECT_EQ(rows[0].identificador, "OC - 800010");
    EXPECT_EQ(rows[0].situacao, "Executada");
    EXPECT_EQ(rows[1].chave, "idSolicitacao: 4711");
    EXPECT_EQ(rows[1].identificador, "Ordem Compra Gado - 800010");
    EXPECT_EQ(rows[1].situacao, "Executada");
    EXPECT_EQ(rows[1].mensagem, "Operação realizada com sucesso!");
    // The log keeps the body exactly as it went over the wire.
    EXPECT_EQ(rows[1].envio, QString::fromStdString(got[1]["body"].get<std::string>()));
}

// Takes three exchanges: the log-in, the state of the request, then the monitoring that holds the
// verdict.
TEST_F(Monitoring, a_consultation_reads_the_request_and_the_verdict)
{
    uitest::ScriptedMessages messages;
    messages.answer(platform::ui::mrOk);
    const TMonitoramento m = obter("4711");
    EXPECT_EQ(m.status_solicitacao, "2");
    EXPECT_EQ(m.status_solicitacao_descricao, "Respondida");
    EXPECT_EQ(m.status_monitoramento, "1");
    EXPECT_EQ(m.status_monitoramento_descricao, "Liberado");
    // The service sends this id as a number and the commercialisation flag as a boolean; the
    // result holds both as text.
    EXPECT_EQ(m.monitoramento, "98765");
    EXPECT_EQ(m.bioma, "Cerrado");
    EXPECT_EQ(m.parecer, "Liberado para compra");   // the verdict's text replaces the request's
    // The reply escapes its slashes twice, so after JSON decoding a backslash still stands before
    // each one, as in https:\/\/, and the client has to strip them.
    EXPECT_EQ(m.pdf, "https://laudos.example/98765.pdf");
    EXPECT_EQ(m.nao_teve_comercializacao, "false");
    // The two dates come from different replies: the conclusion from the request, the monitoring
    // date from the verdict.
    EXPECT_EQ(m.data_conclusao, QDateTime(QDate(2024, 5, 3), QTime(9, 30)));
    EXPECT_EQ(m.data_monitoramento, QDateTime(QDate(2024, 5, 3), QTime(9, 0)));
    const auto got = m_peer.requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1]["method"], "GET");
    // Request and consultation share the path solicitacoes; the id is appended to it.
    EXPECT_EQ(got[1]["path"], "/api/solicitacoes/4711");   // a resource of the secondary API row
    EXPECT_EQ(got[2]["path"], "/api/monitoramentos/4711");
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 3u);
    // A GET has no body to record, so the log names the consulted id in its place.
    EXPECT_EQ(rows[1].envio, "idSolicitacao: 4711");
    EXPECT_EQ(rows[1].situacao, "Executada");
    EXPECT_EQ(rows[2].chave, "idSolicitacao: 4711");
}

// These failures do not reach the caller as exceptions: the text lands in the result and in one
// warning box.
TEST_F(Monitoring, failures_end_in_the_result_with_a_warning)
{
    struct Case {
        const char *name;
        QString idSolicitacao;
        QString car;
        QString propriedade;
        const char *message;
        const char *statusSolicitacao;
    };
    // Status 3 comes from three places: the client when there is no CAR, a refused request, and
    // the service itself for 4712, whose opinion becomes the message. Request 4713 is still in
    // analysis and its monitoring list is empty, so it keeps the status 1 the service gave.
    const Case cases[] = {
        {"no car", {}, "", "13", "Monitoramento Propriedade Rural - CAR não Informado", "3"},
        {"refused by the service", {}, "MT-5103403-5E6F7A8B9C0D", "15", "Propriedade com embargo ativo", "3"},
        {"insufficient data with an opinion", "4712", "MT-1", "13", "CAR cancelado", "3"},
        {"no monitoring yet", "4713", "MT-1", "13", "Monitoramento não localizado!", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Created afresh in each pass, so the count of one message applies to the case at hand.
        uitest::ScriptedMessages messages;
        messages.answer(platform::ui::mrOk);
        const TMonitoramento m = obter(c.idSolicitacao, c.car, c.propriedade);
        EXPECT_EQ(m.smessage, QString::fromUtf8(c.message));
        // The same text fills both fields, and the monitoring status is set to 0 whichever step
        // failed.
        EXPECT_EQ(m.status_servico, QString::fromUtf8(c.message));
        EXPECT_EQ(m.status_monitoramento, "0");
        EXPECT_EQ(m.status_solicitacao, c.statusSolicitacao);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].type, platform::ui::MessageType::Warning);
        EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8(c.message));
    }
}

// Shows that the link between property and farmer is checked between the log-in and the request.
TEST_F(Monitoring, a_property_without_its_farmers_id_is_refused_before_any_request)
{
    // Clears the id set by SetUp for all farmers, so the owner of property 13 has none; the
    // property's own id stays in place.
    m_admin->exec("UPDATE xarvo_pec.pecuarista SET id_integracao = NULL");
    uitest::ScriptedMessages messages;
    messages.answer(platform::ui::mrOk);
    const TMonitoramento m = obter({}, "MT-5107602-3C4D5E6F7A8B");
    EXPECT_EQ(m.smessage, "Vínculo não localizado para a propriedade CAR MT-5107602-3C4D5E6F7A8B");
    EXPECT_EQ(m.status_solicitacao, "3");
    EXPECT_EQ(m.status_solicitacao_descricao, "Dados Insuficientes");
    EXPECT_EQ(m_peer.requests().size(), 1u);   // the log-in only
    // The outcome is logged as a failure although no request was sent.
    EXPECT_EQ(logRows().back().situacao, "Falha");
}

// Runs three failures in turn, each with less configuration than a working set-up has.
TEST_F(Monitoring, a_refused_login_and_unconfigured_resources)
{
    // The log-in body no longer contains the expected password, so the second log-in route answers
    // with the error message.
    m_admin->exec("UPDATE xarvo_mat.integracao_api SET senha = 'outra'");
    uitest::ScriptedMessages messages;
    // One reply for the message box of each of the three calls below.
    messages.answer(platform::ui::mrOk).answer(platform::ui::mrOk).answer(platform::ui::mrOk);
    TMonitoramento m = obter({});
    EXPECT_EQ(m.smessage, "Usuário ou senha inválidos");
    auto rows = logRows();
    // A refused log-in writes two rows: the exchange itself, and the failure of the request that
    // depended on it.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].situacao, "Falha na Execução");
    EXPECT_EQ(rows[0].mensagem, "Usuário ou senha inválidos");
    EXPECT_EQ(rows[1].situacao, "Falha");

    // The password is put back first, so that the log-in succeeds and the missing resource is what
    // stops the request.
    m_admin->exec("UPDATE xarvo_mat.integracao_api SET senha = $1", {QString::fromLatin1(Senha)});
    m_admin->exec("DELETE FROM xarvo_mat.integracao_recurso WHERE nome_recurso = 'solicitacao'");
    m = obter({});
    EXPECT_EQ(m.smessage, "Recurso solicitacao não parametrizado na CorvantaAPI! Por farvor verifique");

    // no API row named SMGEO and no resources: nothing is logged
    clearIntegrationApis();
    // The log is empty again because the clearing removed the earlier rows and this call adds
    // none.
    m = obter({});
    EXPECT_FALSE(m.smessage.isEmpty());
    EXPECT_TRUE(logRows().empty());
}

// Runs a new request, two consultations, a refused property and a bare log-in, then searches each
// place where their texts could end up.
TEST_F(Monitoring, neither_password_nor_token_reaches_a_log_row_a_message_or_the_standard_error)
{
    uitest::ScriptedMessages messages;
    // More replies than the five calls below need, so that no box is left without one.
    for (int i = 0; i < 8; ++i)
        messages.answer(platform::ui::mrOk);
    // Capturing must begin before the first call; text written earlier would not be seen.
    testing::internal::CaptureStderr();
    std::vector<TMonitoramento> results = {obter({}), obter("4711"), obter("4712"), obter({}, "MT-x", "15")};
    tNicePlanetAPI api(*m_session);
    const TAutenticacao login = api.autenticacao("800010", "OC");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(login.token, Token);   // the caller gets it; nobody else
    // The copies kept for logging have the token and the password taken out, while the token
    // member still holds the real value.
    EXPECT_FALSE(login.jsonRetorno.contains(Token));
    EXPECT_FALSE(login.jsonEnviado.contains(Senha));
    EXPECT_EQ(err.find(Token), std::string::npos);
    EXPECT_EQ(err.find(Senha), std::string::npos);
    for (const auto &m : results) {
        EXPECT_FALSE(m.smessage.contains(Token) || m.smessage.contains(Senha));
        EXPECT_FALSE(m.status_servico.contains(Token) || m.status_servico.contains(Senha));
    }
    for (const auto &shown : messages.shown())
        EXPECT_FALSE(shown.text.contains(Token) || shown.text.contains(Senha));
    // Guards against an empty log, with which the loop below would pass without checking a single
    // row.
    ASSERT_GT(logRows().size(), 5u);
    for (const auto &row : logRows())
        for (const QString &text : {row.identificador, row.chave, row.envio, row.retorno, row.mensagem}) {
            EXPECT_FALSE(text.contains(Token)) << text.toStdString();
            EXPECT_FALSE(text.contains(Senha)) << text.toStdString();
        }
}

// Needs neither database nor peer, so it runs as a plain test outside the fixture.
TEST(MonitoringTexts, codes_dates_and_descriptions)
{
    EXPECT_EQ(DescricaoSolicitacao("2"), "Respondida");
    EXPECT_EQ(DescricaoSolicitacao("3"), "Dados Insuficientes");
    // An unknown code gives an empty description, not an error.
    EXPECT_EQ(DescricaoSolicitacao("9"), "");
    EXPECT_EQ(DescricaoMonitoramento("2"), "Alerta");
    EXPECT_EQ(DescricaoMonitoramento("3"), "Bloqueado");
    EXPECT_EQ(DescricaoMonitoramento(""), "");
    EXPECT_EQ(FormataDataServico("2024-05-02 10:11:12"), QDateTime(QDate(2024, 5, 2), QTime(10, 11, 12)));
    // A date without a time is taken as midnight.
    EXPECT_EQ(FormataDataServico("2024-05-02"), QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
    EXPECT_FALSE(FormataDataServico("").isValid());
    // Only the year-first order is read; a day-first date gives an invalid value instead of being
    // guessed at.
    EXPECT_FALSE(FormataDataServico("02/05/2024").isValid());
}

} // namespace

namespace {

// Reuses the log-in, data and log helpers of Monitoring and adds the resources and routes for
// farmers, properties, links, invoices and files.
class MonitoringRegistrations : public Monitoring {
protected:
    // The base must run first: it clears the API rows and creates 701, to which the resources
    // below belong.
    void SetUp() override
    {
        Monitoring::SetUp();
        m_admin->execScript(
            "INSERT INTO xarvo_mat.integracao_recurso (id_integracao_api, nome_recurso, stored_procedure) VALUES"
            " (701, 'pecuarista_novo', 'pecuaristas'), (701, 'propriedade_nova', 'propriedades'),"
            " (701, 'vinculo_editar', 'vinculos/editar'), (701, 'nfe_nova', 'nfes'),"
            " (701, 'pecuarista_files_novo', 'pecuaristas/arquivos'), (701, 'pecuarista', 'pecuaristas/busca'),"
            " (701, 'propriedade', 'propriedades/busca'), (701, 'vinculos', 'vinculos');");
        json routes = Monitoring::routes();
        const json token = {{"X-Token", Token}};
        // Narrow routes come first here too: a body with "Erro", "000.000" or "SEM" gets a refusal
        // or a bare FALSE, and other bodies get a normal reply. The reply shapes differ on
        // purpose: an id at the top level, in a list under dados, in an object under dados, and
        // JSON followed by other text.
        json mais = json::array({
            {{"method", "POST"}, {"path", "/api/pecuaristas"}, {"header", token}, {"body_contains", "Erro"},
             {"body", R"({"error":true,"message":"CPF já cadastrado"})"}},
            {{"method", "POST"}, {"path", "/api/pecuaristas"}, {"header", token}, {"body", R"({"insert_id":321})"}},
            {{"method", "POST"}, {"path", "/api/propriedades"}, {"header", token},
             {"body", R"({"dados":[{"id":"55","status":"ativa"}]})"}},
            {{"method", "PUT"}, {"path", "/api/vinculos/editar"}, {"header", token}, {"body", R"({"ok":true})"}},
            {{"method", "POST"}, {"path", "/api/nfes"}, {"header", token}, {"body", "{\"insert_id\":77}\n<!-- fim -->"}},
            {{"method", "POST"}, {"path", "/api/pecuaristas/arquivos"}, {"header", token},
             {"body", R"({"dados":{"insert_id":9,"url":"https://arquivos.example/9.pdf"}})"}},
            {{"method", "POST"}, {"path", "/api/pecuaristas/busca"}, {"header", token}, {"body_contains", "000.000"},
             {"body", "FALSE"}},
            {{"method", "POST"}, {"path", "/api/pecuaristas/busca"}, {"header", token},
             {"body", R"([{"id":"P-9","status":"ativo"}])"}},
            {{"method", "POST"}, {"path", "/api/propriedades/busca"}, {"header", token}, {"body_contains", "SEM"},
             {"body", "FALSE"}},
            {{"method", "POST"}, {"path", "/api/propriedades/busca"}, {"header", token},
             {"body", R"([{"id":"F-77","status":"ativa"}])"}},
            {{"method", "GET"}, {"path", "/api/vinculos/F-77"}, {"header", token},
             {"body", R"([{"id":"V-1","propriedade":"F-76","pecuarista":"P-1"},{"id":"V-2","propriedade":"F-77","pecuarista":"P-2"}])"}},
        });
        // The base routes go behind the new ones, because they end in a 401 without conditions
        // that would hide whatever followed it.
        for (const auto &r : routes)
            mais.push_back(r);
        // Replaces the list that the base set-up gave the peer, which is why the base routes were
        // copied into this one.
        m_peer.setRoutes(mais);
    }
};

// Covers the ids read from replies, the rows logged, and the cases that stop with an exception or
// without sending.
TEST_F(MonitoringRegistrations, registrations_return_the_services_ids_and_are_logged)
{
    tNicePlanetAPI api(*m_session);
    EXPECT_EQ(api.inserirPecuarista("103", R"({"nome":"Santa Fé"})").idPecuarista, "321");
    const TPropriedade propriedade = api.inserirPropriedade("13", R"({"car":"MT-1"})");
    // The id is found inside the first element of dados, not at the top level as for the farmer.
    EXPECT_EQ(propriedade.idPropriedade, "55");
    EXPECT_EQ(propriedade.status, "ativa");
    // The reply to the edit carries no id, which leaves the field empty and is not an error.
    EXPECT_EQ(api.alterarVinculo("9", R"({"vinculo":1})").idVinculo, "");
    EXPECT_EQ(api.inserirNFe("4", R"({"chave":"3524"})").idNFe, "77");   // the reply ends at its last "}"
    const auto got = m_peer.requests();
    // Each call logs in first, so even positions are log-ins and odd ones the work: 1 is the
    // farmer, 3 the property, 5 the link.
    EXPECT_EQ(got[1]["body"], R"({"nome":"Santa Fé"})");
    EXPECT_EQ(got[5]["method"], "PUT");
    const auto rows = logRows();
    // Searched by key and identifier instead of by position, since log-in rows stand between the
    // others.
    const auto it = std::find_if(rows.begin(), rows.end(), [](const LogRow &r) { return r.chave == "PEC 103" && r.identificador == "Pecuarista - 103"; });
    ASSERT_NE(it, rows.end());
    EXPECT_EQ(it->situacao, "Executada");

    try {
        api.inserirPecuarista("104", R"({"nome":"Erro"})");
        FAIL();
    } catch (const IntegrationError &e) {
        EXPECT_EQ(e.message(), "CPF já cadastrado");
    }
    try {
        // Blanks alone count as empty, and the call is refused with this message.
        api.inserirPecuarista("104", "  ");
        FAIL();
    } catch (const IntegrationError &e) {
        EXPECT_EQ(e.message(), "JSON de Envio está vazio.");
    }
    // a failed exchange leaves its error as the logged reply
    m_admin->exec("UPDATE xarvo_mat.integracao_recurso SET stored_procedure = 'nada' WHERE nome_recurso = 'vinculo_editar'");
    // The path nada matches no route for a PUT, so the peer's last one answers 401, and the log
    // stores that as a small JSON text in place of a reply.
    EXPECT_THROW(api.alterarVinculo("9", R"({"vinculo":1})"), IntegrationError);
    EXPECT_TRUE(logRows().back().retorno.startsWith("{\"Erro\":\"HTTP 401")) << logRows().back().retorno.toStdString();
    // nothing is sent without an id
    const auto before = m_peer.requests().size();
    // Without an id the call returns an empty result and does not throw, unlike the blank body
    // above.
    EXPECT_EQ(api.inserirPecuarista("", R"({"nome":"x"})").idPecuarista, "");
    EXPECT_EQ(m_peer.requests().size(), before + 1);   // the log-in only
}

// Sends a real file and reads the raw multipart body that the peer received.
TEST_F(MonitoringRegistrations, files_travel_as_form_fields_and_a_file_part)
{
    // Deletes the directory and the file in it when the test ends, so it must outlive the upload.
    QTemporaryDir dir;
    const QString path = dir.filePath("laudo.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("conteudo do laudo");
    // Closing flushes the text to disk before the client reads the file by its path.
    file.close();
    tNicePlanetAPI api(*m_session);
    // The file key holds a local path and becomes the file part; the other keys become form
    // fields, the number 3 being written as plain text.
    const json envio = {{"descricao", "Laudo"}, {"tipo", 3}, {"file", path.toStdString()}};
    const TArquivo arquivo = api.inserirArquivoPecuarista("103", QString::fromStdString(envio.dump()));
    EXPECT_EQ(arquivo.idArquivo, "9");
    EXPECT_EQ(arquivo.url, "https://arquivos.example/9.pdf");
    const auto got = m_peer.requests().back();
    EXPECT_EQ(got["path"], "/api/pecuaristas/arquivos");
    // The boundary is chosen by the client, so only the start of the header is compared: rfind
    // with position 0 gives 0 just when the text begins with it.
    EXPECT_EQ(got["headers"]["Content-Type"].get<std::string>().rfind("multipart/form-data; boundary=", 0), 0u);
    const std::string body = got["body"];
    // A blank line separates the headers of a part from its value, hence the doubled line break in
    // the search text.
    EXPECT_NE(body.find("name=\"descricao\"\r\n\r\nLaudo"), std::string::npos) << body;
    EXPECT_NE(body.find("name=\"tipo\"\r\n\r\n3"), std::string::npos);
    // Only the file name is sent, without its directory, and its type is given as text/plain.
    EXPECT_NE(body.find("filename=\"laudo.txt\"\r\nContent-Type: text/plain\r\n\r\nconteudo do laudo"), std::string::npos)
        << body;
}

// A property look-up also has to name the farmer, first through the owner in the database and then
// through the property's link.
TEST_F(MonitoringRegistrations, farmers_and_properties_are_looked_up)
{
    tNicePlanetAPI api(*m_session);
    EXPECT_EQ(api.listarPecuarista("526.018.159-06", "800010").idPecuarista, "P-9");
    // An empty document is an error here, unlike the empty id of a registration.
    EXPECT_THROW(api.listarPecuarista("", "800010"), IntegrationError);
    try {
        // The service answers an unknown farmer with a bare FALSE, which is not an object or a
        // list and is turned into this message.
        api.listarPecuarista("000.000.000-00", "800010");
        FAIL();
    } catch (const IntegrationError &e) {
        EXPECT_EQ(e.message(), "Pecuarista não localizado!");
    }
    // The property look-up takes its token as an argument, so the log-in is made here once and
    // shared by the calls below.
    const TAutenticacao login = api.autenticacao("800010", "OC");
    // the owner (a company) is found by its formatted CNPJ
    TPropriedade p = api.listarPropriedade("MT-77", "800010", login.token);
    EXPECT_EQ(p.idPropriedade, "F-77");
    EXPECT_EQ(p.pecuarista.idPecuarista, "P-9");
    // The last recorded request is the farmer search, and it holds the document with its
    // punctuation although the database stores digits alone.
    EXPECT_NE(m_peer.requests()[m_peer.requests().size() - 1]["body"].get<std::string>().find("55.597.971/0001-52"),
              std::string::npos);
    // an owner the service does not know: the farmer of the property's link
    m_admin->exec("UPDATE xarvo_ven.entidade SET cpf_cnpj = '00000000000' WHERE id_entidade = 103");
    // The zeros are formatted as 000.000.000-00, which the peer answers with FALSE, so the client
    // asks for the links of F-77. Two come back, and the one whose property is F-77 is taken, V-2,
    // not the first in the list.
    p = api.listarPropriedade("MT-77", "800010", login.token);
    EXPECT_EQ(p.pecuarista.idPecuarista, "P-2");
    EXPECT_EQ(p.idVinculo, "V-2");
    // SetUp does not reset this table, so the owner's document is put back by hand for whatever
    // runs next.
    m_admin->exec("UPDATE xarvo_ven.entidade SET cpf_cnpj = '55597971000152' WHERE id_entidade = 103");
    try {
        // An unknown property stops the look-up with an exception, whereas an unknown owner above
        // was worked around through the link.
        api.listarPropriedade("SEM-CAR", "800010", login.token);
        FAIL();
    } catch (const IntegrationError &e) {
        EXPECT_EQ(e.message(), "Propriedade não encontrada para o car SEM-CAR! Por forvor verifique");
    }
}

} // namespace
