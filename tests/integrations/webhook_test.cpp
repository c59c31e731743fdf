// The webhook client against a scripted peer: every reply the API may give,
// the rows written in the call log and on the resource, and what never
// reaches a log row, a message or the standard error.

#include "httppeer.h"
#include "integrationdb.h"

#include "conexao.h"
#include "integrationerror.h"

#include "platform/db/dberror.h"
#include "platform/db/session.h"

#include <gtest/gtest.h>

#include <optional>

using integrations::IntegrationError;
using integrations::TConexao;
using itest::HttpPeer;
using json = nlohmann::json;

namespace {

// The password stored in the API row. The password test searches the log rows, messages and error
// output for it, so it has to be a text that occurs nowhere else.
const char *const Senha = "Segr3do-do-webhook";

// One row of integracao_log. logRows fills it by position, so the order of the fields must match
// the columns of its SELECT.
struct LogRow {
    qint64 id = 0;
    QString identificador, chave, situacao, envio, retorno, mensagem;
    // 1 while a failure is still pending, 0 once it is settled or when the call succeeded; -1
    // marks a value that was not read.
    int resolve = -1;
    // Id of the later log row that settled this one, or 0 when the column is NULL.
    qint64 resolvidoPor = 0;
};

// Fixture that drives TConexao directly, without the order notification on top. A test scripts the
// reply with answer(), calls send(), and then compares the result with the peer's record, the log
// rows and the last message kept on the resource.
class Webhook : public itest::IntegrationTest<Webhook> {
public:
    static constexpr const char *DatabaseName = "integrations_webhook";

protected:
    void SetUp() override
    {
        // Opens m_admin and makes m_session the library's connection; the rows below need the
        // former.
        IntegrationTest::SetUp();
        clearIntegrationApis();
        // The URL is stored with a trailing "/": one "/" must join it to the path.
        m_admin->exec("INSERT INTO xarvo_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)"
                      " VALUES (501, 'CorvantaWebhooks', $1, ' integrador ', $2)",
                      {m_peer.baseUrl() + "/api/", QString::fromLatin1(Senha)});
        // The last value is the path that send() passes to RequestJson; the log depends on finding
        // the resource by it.
        m_admin->exec("INSERT INTO xarvo_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso,"
                      " stored_procedure) VALUES (601, 501, 'OrdemCompraAnimais', 'ordem-compra-animais')");
        m_peer.clearRequests();
        // Built on its own connection string, not on m_session, which is why its log rows can
        // outlive a rollback there.
        m_conexao = std::make_unique<TConexao>(operatorDsn());
        m_conexao->setTimeouts(10000, 20000);
    }
    void TearDown() override
    {
        // Released before the base class takes away the library's connection and closes the
        // sessions.
        m_conexao.reset();
        IntegrationTest::TearDown();
    }

    // Replaces the whole script with one reply that names no path. The delay is written only when
    // it is positive, so an ordinary reply carries no such key.
    void answer(int status, const std::string &body, double delay = 0)
    {
        json route = {{"status", status}, {"body", body}};
        if (delay > 0)
            route["delay"] = delay;
        m_peer.setRoutes(json::array({route}));
    }

    // Sends the document as the order notification does; the result, or the
    // exception's message prefixed with "!".
    QString send(const QString &operacao = "I", const QString &chave = "1234", const QString &retorno = "N",
                 int *status = nullptr)
    {
        // Filled in by RequestJson even when it throws, and therefore copied to the caller after
        // the catch block.
        int code = 0;
        // The ordered type matters: the peer's record is compared with the body as text, so the
        // keys must leave in this order.
        nlohmann::ordered_json documento = {{"documento", "OrdemCompraAnimais"}, {"operacao", "insert"},
                                            {"id_integracao", 1234}};
        QString result;
        try {
            result = m_conexao->RequestJson("CorvantaWebhooks", operacao, "ordem-compra-animais", chave, documento,
                                            code, operacao, retorno);
        } catch (const IntegrationError &e) {
            // The prefix separates a thrown message from a returned text: a refusal "recusado"
            // reads "!recusado", while a server error whose body is handed back has no mark.
            // Exceptions of other types are not caught and fail the test.
            result = "!" + e.message();
        }
        if (status)
            *status = code;
        return result;
    }

    // Oldest first, so back() is the row of the latest call. It reads through the administrator's
    // session and therefore sees committed rows, not the pending work of m_session.
    std::vector<LogRow> logRows()
    {
        std::vector<LogRow> rows;
        const auto r = m_admin->exec(
            "SELECT id_integracao_log, identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno,"
            " resolve_integracao, COALESCE(id_resolve_integracao, 0) FROM xarvo_mat.integracao_log"
            " ORDER BY id_integracao_log");
        for (int i = 0; i < r.rowCount(); ++i)
            rows.push_back({r.value(i, 0).toLongLong(), r.value(i, 1).toString(), r.value(i, 2).toString(),
                            r.value(i, 3).toString(), r.value(i, 4).toString(), r.value(i, 5).toString(),
                            r.value(i, 6).toString(), r.value(i, 7).toInt(), r.value(i, 8).toLongLong()});
        return rows;
    }

    // The last message kept on the one resource that SetUp registers, which is a separate record
    // from the log.
    QString ultimaMensagem()
    {
        return m_admin->scalar("SELECT ultima_mensagem FROM xarvo_mat.integracao_recurso WHERE id_integracao_recurso = 601")
            .toString();
    }

    HttpPeer m_peer;
    std::unique_ptr<TConexao> m_conexao;
};

// The stored URL ends in "/api/" and the path is "ordem-compra-animais", so the peer must see
// "/api/ordem-compra-animais" with a single slash. The body is compared as raw text, which also
// fixes the key order and the absence of spaces.
TEST_F(Webhook, posts_the_document_with_the_listed_headers_to_one_slash_joined_url)
{
    answer(200, R"({"status":"OK","message":"recebido"})");
    EXPECT_EQ(send(), "OK");
    const auto got = m_peer.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["method"], "POST");
    EXPECT_EQ(got[0]["path"], "/api/ordem-compra-animais");
    EXPECT_EQ(got[0]["body"], R"({"documento":"OrdemCompraAnimais","operacao":"insert","id_integracao":1234})");
    const auto &h = got[0]["headers"];
    EXPECT_EQ(h["Content-Type"], "application/json");
    EXPECT_EQ(h["Content-Encoding"], "UTF-8");
    EXPECT_EQ(h["Accept"], "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(h["User-Agent"], "Mozilla/3.0 (compatible; Indy Library)");
    // user and password are read trimmed
    EXPECT_EQ(h["Authorization"], "Basic " + QByteArray("integrador:").append(Senha).toBase64().toStdString());
}

// The letter passed to RequestJson decides both the HTTP verb and the word in the log. A deletion
// carries the document in its body too.
TEST_F(Webhook, operation_letters_choose_the_verb_and_the_log_text)
{
    struct Case { const char *letra; const char *verbo; const char *identificador; };
    const Case cases[] = {{"I", "POST", "INCLUSÃO"}, {"U", "PUT", "ALTERAÇÃO"}, {"D", "DELETE", "EXCLUSÃO"}};
    answer(200, R"({"status":"OK","message":""})");
    for (const Case &c : cases) {
        // Empties the record so that each pass can expect exactly one request.
        m_peer.clearRequests();
        EXPECT_EQ(send(c.letra, QStringLiteral("chave-%1").arg(c.letra)), "OK");
        const auto got = m_peer.requests();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]["method"], c.verbo);
        EXPECT_FALSE(got[0]["body"].get<std::string>().empty()) << c.verbo;
        EXPECT_EQ(logRows().back().identificador, QString::fromUtf8(c.identificador));
    }
    EXPECT_EQ(TConexao::RetornaOperacao("Insert"), "insert");
    EXPECT_EQ(TConexao::RetornaOperacao("D"), "delete");
    EXPECT_EQ(TConexao::RetornaOperacao("G"), "update");
    EXPECT_EQ(TConexao::RetornaOperacao("X"), "update");
}

// Runs one call for each reply and checks its result, status code, log row and resource message.
// In these cases a reply of 200 or 201 is judged by its content and throws unless its status is
// OK, whereas from 300 up the body is handed back without an exception.
TEST_F(Webhook, each_reply_ends_as_the_outcome_table_says)
{
    struct Case {
        int status;
        std::string body;
        const char *result;      // "!" + message when the call throws
        const char *situacao;
        int resolve;
        const char *ultima;
    };
    // Thrown when a 200 reply does not have the expected fields, as with the HTML page below.
    const char *fora = "!Atenção Json fora do padrão esperado pelo Corvanta ERP! Campos esperados: status e message, "
                       "por favor verifique!";
    // Neighbouring codes mark the limits of the log texts: 414 still counts as the client's fault
    // and 415 is unknown; 511 counts as the server's and 512 is unknown. A body of blanks, as with
    // 403, is replaced by a JSON text made by the client. Where "mensagem" occurs twice, the first
    // one supplies the message.
    const Case cases[] = {
        {200, R"({"status":"OK","message":"ok"})", "OK", "Integração Concluida", 0, "Integração OK"},
        {201, R"({"status":"OK","mensagem":"criado"})", "OK", "Integração Concluida", 0, "Integração OK"},
        {200, R"({"status":"Erro","message":"Ordem sem itens"})", "!Ordem sem itens", "Integração Pendente (Cliente)", 1,
         "Integração com pendências"},
        {200, R"({"status":"Erro","mensagem":"Fornecedor bloqueado","mensagem":"x"})", "!Fornecedor bloqueado",
         "Integração Pendente (Cliente)", 1, "Integração com pendências"},
        {200, "<html>recebido</html>", fora, "Integração Pendente (Cliente)", 1, "Integração com pendências"},
        {300, R"({"erro":"redirecionado"})", R"({"erro":"redirecionado"})", "Integração Pendente (Cliente)", 1,
         "Integração com pendências"},
        {414, "URI longa", "URI longa", "Integração Pendente (Cliente)", 1, "Integração com pendências"},
        {415, "tipo", "tipo", "ERRO DESCONHECIDO", 1, "Integração com pendências"},
        {499, "fechado", "fechado", "ERRO DESCONHECIDO", 1, "Integração com pendências"},
        {500, R"({"status":"Erro","message":"falhou"})", R"({"status":"Erro","message":"falhou"})",
         "Integração Pendente (Servidor)", 1, "Integração com pendências"},
        {511, "rede", "rede", "Integração Pendente (Servidor)", 1, "Integração com pendências"},
        {512, "desconhecido", "desconhecido", "ERRO DESCONHECIDO", 1, "Integração com pendências"},
        {403, "  ", R"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})",
         "Integração Pendente (Cliente)", 1, "Integração com pendências"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        SCOPED_TRACE(c.body);
        answer(c.status, c.body);
        const QString chave = QString::number(++n);   // a new key: no earlier pending row
        int status = 0;
        EXPECT_EQ(send("I", chave, "N", &status), QString::fromUtf8(c.result));
        // The code is reported for the calls that throw as well.
        EXPECT_EQ(status, c.status);
        const auto rows = logRows();
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(rows.back().chave, chave);
        // Rows of the earlier cases stay in the table, so the count is taken by key.
        ASSERT_EQ(std::count_if(rows.begin(), rows.end(), [&](const LogRow &r) { return r.chave == chave; }), 1)
            << "one row per call";
        EXPECT_EQ(rows.back().situacao, QString::fromUtf8(c.situacao));
        EXPECT_EQ(rows.back().resolve, c.resolve);
        EXPECT_EQ(rows.back().identificador, "INCLUSÃO");
        EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(c.ultima));
        if (c.status < 300) { // the reply as received, before any word is replaced
            // In the 201 case the row must still say "mensagem", although the client replaces that
            // key by "message" in a text it returns.
            EXPECT_EQ(rows.back().retorno, QString::fromStdString(c.body));
        }
    }
}

// Both failures throw and stay pending, but the log tells them apart: a refused connection has its
// own text, while a reply that does not come in time is filed under the client's pending rows.
TEST_F(Webhook, a_refused_connection_and_a_silent_peer_fail_with_their_own_status)
{
    // The port was bound and closed again, so the connection is refused at once instead of waiting
    // for a timeout.
    m_admin->exec("UPDATE xarvo_mat.integracao_api SET url = $1",
                  {QStringLiteral("http://127.0.0.1:%1").arg(itest::closedPort())});
    QString result = send("I", "77");
    EXPECT_TRUE(result.startsWith("!")) << result.toStdString();
    auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].situacao, "Conexão Recusada (Servidor não está online)");
    EXPECT_EQ(rows[0].resolve, 1);
    EXPECT_EQ(ultimaMensagem(), "Não Houve Integração");

    m_admin->exec("UPDATE xarvo_mat.integracao_api SET url = $1", {m_peer.baseUrl()});
    // The delay is far longer than the reply limit of 1500 set on the next line. The test does not
    // wait it out, since the peer is killed with the fixture.
    answer(200, R"({"status":"OK","message":"tarde demais"})", 60);
    m_conexao->setTimeouts(5000, 1500);
    result = send("I", "78");
    EXPECT_TRUE(result.startsWith("!")) << result.toStdString();
    rows = logRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].chave, "78");
    EXPECT_EQ(rows[1].situacao, "Integração Pendente (Cliente)");
    EXPECT_EQ(rows[1].resolve, 1);
}

// Follows order 900 through four calls: two failed inserts, a deletion and a successful insert.
// The second failure settles the first and becomes the pending one; the deletion leaves it alone;
// the last insert settles it.
TEST_F(Webhook, only_the_newest_failure_of_an_order_and_operation_stays_pending)
{
    answer(500, "fora do ar");
    send("I", "900");
    send("I", "900");
    answer(200, R"({"status":"OK","message":"ok"})");
    // A marker text: whether it survives a call shows if that call wrote to the resource.
    m_admin->exec("UPDATE xarvo_mat.integracao_recurso SET ultima_mensagem = 'antes'");
    send("D", "900");   // another operation: resolves nothing
    auto rows = logRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].resolve, 0);
    // The settled row names the row that replaced it, so a chain of repeated attempts can be
    // followed.
    EXPECT_EQ(rows[0].resolvidoPor, rows[1].id);
    EXPECT_EQ(rows[1].resolve, 1);
    EXPECT_EQ(rows[2].identificador, "EXCLUSÃO");
    EXPECT_EQ(ultimaMensagem(), "Integração OK");

    // a call that finds an earlier pending row leaves the resource's pointer alone
    m_admin->exec("UPDATE xarvo_mat.integracao_recurso SET ultima_mensagem = 'antes'");
    send("I", "900");
    rows = logRows();
    EXPECT_EQ(rows[1].resolve, 0);
    EXPECT_EQ(rows[1].resolvidoPor, rows[3].id);
    EXPECT_EQ(ultimaMensagem(), "antes");
}

// With the API renamed to "NovoCorvantaWebhooksV2", the enabling check still finds
// "CorvantaWebhooks" inside the name and ignores the case of the resource, but sending needs the
// exact name and finds no URL. That result is returned as text, with no request and no log row.
TEST_F(Webhook, api_is_matched_exactly_when_sending_but_by_containment_when_enabling)
{
    m_admin->exec("UPDATE xarvo_mat.integracao_api SET nome = 'NovoCorvantaWebhooksV2'");
    EXPECT_TRUE(m_conexao->RecursoHabilitado("CorvantaWebhooks", "ordemcompraanimais"));
    EXPECT_EQ(m_conexao->RetornaNomeServico("CorvantaWebhooks", "OrdemCompraAnimais"), "ordem-compra-animais");
    EXPECT_EQ(send(), R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})");
    EXPECT_TRUE(m_peer.requests().empty());
    EXPECT_TRUE(logRows().empty());

    // Now the name is exact but the URL is missing: the resource counts as disabled, the service
    // name falls back to the name that was asked for, and sending gives the same text as before.
    m_admin->exec("UPDATE xarvo_mat.integracao_api SET nome = 'CorvantaWebhooks', url = NULL");
    EXPECT_FALSE(m_conexao->RecursoHabilitado("CorvantaWebhooks", "OrdemCompraAnimais"));
    EXPECT_EQ(m_conexao->RetornaNomeServico("CorvantaWebhooks", "OrdemCompraAnimais"), "OrdemCompraAnimais");
    EXPECT_EQ(send(), R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})");
}

// The first check on a reply looks for the expected words anywhere in the text; these replies pass
// it without having the expected structure, or are sent in another answer mode.
TEST_F(Webhook, replies_that_pass_the_word_check)
{
    // the words only inside values still pass; without a top-level status the reply comes back
    answer(200, R"({"resultado":"status ok, message none"})");
    EXPECT_EQ(send(), R"({"resultado":"status ok, message none"})");
    // any other answer mode returns the reply text with the first key replaced
    answer(200, R"({"status":"Erro","mensagem":"a","outra":"mensagem"})");
    // With "S" an "Erro" reply does not throw. Just the key is renamed: the value "mensagem" under
    // "outra" stays as it was.
    EXPECT_EQ(send("I", "1", "S"), R"({"status":"Erro","message":"a","outra":"mensagem"})");
    // the words, but no JSON object
    answer(200, R"(["status","message"])");
    EXPECT_TRUE(send().startsWith("!"));
    EXPECT_EQ(logRows().back().situacao, "Integração Pendente (Cliente)");
}

// The path stored on the resource no longer equals the one send() passes. The document is still
// posted and the reply still decides the result, but there is no resource to attach a log row to.
TEST_F(Webhook, a_resource_that_cannot_be_found_writes_no_log)
{
    answer(200, R"({"status":"OK","message":"ok"})");
    m_admin->exec("UPDATE xarvo_mat.integracao_recurso SET stored_procedure = 'outro-caminho'");
    EXPECT_EQ(send(), "OK");
    EXPECT_TRUE(logRows().empty());
}

// m_session is the library's connection, so its transaction stands for the caller's. The row is
// still there after the rollback, so it must have been committed apart from that transaction.
TEST_F(Webhook, the_log_stays_when_the_callers_transaction_is_rolled_back)
{
    answer(200, R"({"status":"Erro","message":"recusado"})");
    m_session->begin();
    EXPECT_EQ(send("I", "4321"), "!recusado");
    m_session->rollback();
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].chave, "4321");
}

// Goes through a success, a refusal, a malformed reply, 401 and 403 with empty bodies, a server
// error and a refused connection, because the client forms its message differently in these cases.
TEST_F(Webhook, no_password_reaches_a_log_row_a_message_or_the_standard_error)
{
    std::vector<std::pair<int, std::string>> replies = {
        {200, R"({"status":"OK","message":"ok"})"}, {200, R"({"status":"Erro","message":"recusado"})"},
        {200, "texto solto"}, {401, ""}, {403, ""}, {500, "erro"}};
    // Capturing starts before the first call and must be ended by GetCapturedStderr, which also
    // returns the text.
    testing::internal::CaptureStderr();
    QStringList messages;
    for (const auto &[status, body] : replies) {
        answer(status, body);
        messages << send();
    }
    m_admin->exec("UPDATE xarvo_mat.integracao_api SET url = $1",
                  {QStringLiteral("http://127.0.0.1:%1").arg(itest::closedPort())});
    messages << send();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find(Senha), std::string::npos) << err;
    for (const QString &m : messages)
        EXPECT_FALSE(m.contains(Senha)) << m.toStdString();
    // Six replies and the refused connection make seven rows; this shows that the zero expected
    // below does not come from an empty table.
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_mat.integracao_log").toInt(), int(replies.size()) + 1);
    // concat_ws skips NULL columns, whereas joining with || would turn the whole row into NULL and
    // hide a match in another column.
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_mat.integracao_log l WHERE concat_ws('|', l.identificador,"
                              " l.chave, l.situacao, l.json_envio, l.json_retorno, l.mensagem_retorno) LIKE '%' || $1 || '%'",
                              {QString::fromLatin1(Senha)})
                  .toInt(),
              0);
}

// m_session runs under the application role, so these statements show what an operator may do with
// the tables directly. 42501 is PostgreSQL's code for insufficient privilege; checking it rules
// out a failure for some other reason, such as a misspelt column.
TEST_F(Webhook, operators_may_not_rewrite_the_registry_or_the_log)
{
    for (const char *sql : {"UPDATE xarvo_mat.integracao_api SET url = 'http://x'",
                            "DELETE FROM xarvo_mat.integracao_log",
                            "UPDATE xarvo_mat.integracao_log SET json_envio = 'x'",
                            "UPDATE xarvo_mat.integracao_recurso SET stored_procedure = 'x'"}) {
        // Created anew in each pass, so a state left by an earlier statement cannot satisfy the
        // check.
        platform::db::DbError error("", "");
        EXPECT_FALSE(m_session->tryExec(QString::fromLatin1(sql), {}, &error)) << sql;
        EXPECT_EQ(error.sqlState(), "42501") << sql;
    }
}

} // namespace
