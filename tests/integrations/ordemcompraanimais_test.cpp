// The order notification: the document the webhook peer receives for an
// approved order and for an undone approval, and when nothing is sent.

#include "httppeer.h"
#include "integrationdb.h"

#include "conexao.h"
#include "ordemcompraanimais.h"

#include <gtest/gtest.h>

using integrations::TConexao;
using integrations::TOrdemCompraAnimais;
using itest::HttpPeer;
using json = nlohmann::ordered_json;

namespace {

// Fixture with two orders ready to be sent: 800001, which has payments, items and monitoring
// requests, and 800002, which has one monitoring request and no payments or items. The registry
// points at the scripted peer, so a test calls post() and then looks at three places: the returned
// text, the document the peer recorded, and the row in integracao_log.
class OrderNotification : public itest::IntegrationTest<OrderNotification> {
public:
    // Public because the base template reads it as Suite::DatabaseName when it creates the suite's
    // database.
    static constexpr const char *DatabaseName = "integrations_order_notification";

protected:
    void SetUp() override
    {
        // Must come first: it opens m_admin, which the statements below use.
        IntegrationTest::SetUp();
        clearIntegrationApis();
        // The database is shared by the suite, so the orders are removed and inserted again under
        // fixed keys for each test. The product code becomes 7000 plus the species id, so species
        // 1 must show up as 7001 in the document. The NULLs in the rows (shipping date, tracking,
        // breed, slaughter destination) are there to show how the document renders a missing
        // value.
        m_admin->execScript(
            "DELETE FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado >= 800000;"
            " UPDATE xarvo_pec.especie_gado SET codigo_material_recebimento = 7000 + id_especie_gado;"
            " INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao, data_emissao,"
            "   data_embarque, data_abate, id_entidade_proprietario, id_propriedade_rural, id_destino_abate, tipo_abate,"
            "   rastreado, peso_morto, pesar_balanca, funrural_livre)"
            " VALUES (800001, 1, 'AP', '2024-03-07 08:05:09', NULL, '2024-03-10 00:00:00', 103, 13, 2, 'P', NULL, 1, 0, 1),"
            "        (800002, 1, 'AP', '2024-03-08 00:00:00', '2024-03-09 06:30:00', '2024-03-11 00:00:00', 101, 11, NULL,"
            "         'T', 1, 0, 1, 0);"
            " INSERT INTO xarvo_pec.forma_pagamento_ordem_compra (id_forma_pagamen_ordem_compra, id_ordem_compra_gado,"
            "   codigo_forma_pagamento, sequencial_especie_titulo, data, porcentagem)"
            " VALUES (1, 800001, 3, 12, '2024-04-01 00:00:00', 60), (2, 800001, 4, 12, '2024-05-01 00:00:00', 40);"
            " INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado,"
            "   id_especie_gado, quantidade, peso_medio, valor_arroba, id_raca)"
            " VALUES (80001, 800001, 1, 10, 18.5, 300, 2), (80002, 800001, 2, 5, 16, 290.5, NULL),"
            "        (80003, 800001, 3, 1, 15.333, 301.25, 1);"
            " INSERT INTO xarvo_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento, id_ordem_compra_gado,"
            "   id_propriedade_rural, id_monitoramento, situacao_solicitacao)"
            " VALUES (90001, 800001, 13, 111, 2), (90002, 800001, 15, 222, 2), (90003, 800001, 13, NULL, 0),"
            "        (90004, 800002, 15, 333, 2);");
        // Inserted at run time because the peer's port is known only once its process has started.
        m_admin->exec("INSERT INTO xarvo_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)"
                      " VALUES (501, 'CorvantaWebhooks', $1, 'integrador', 'segredo')",
                      {m_peer.baseUrl()});
        // The stored_procedure column holds the path that is joined to the API's URL; it has to
        // agree with the route given to the peer below.
        m_admin->exec("INSERT INTO xarvo_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso,"
                      " stored_procedure) VALUES (601, 501, 'OrdemCompraAnimais', 'webhooks/ordem-compra')");
        m_peer.setRoutes(nlohmann::json::array({{{"path", "/webhooks/ordem-compra"},
                                                 {"body", R"({"status":"OK","message":"Recebido"})"}}}));
        m_peer.clearRequests();
    }

    // Opens a new connection object for each call and hands over its ownership, so a test may
    // change the registry between two calls. A refusal by the peer or a missing order comes back
    // as the returned text, not as an exception.
    QString post(const QString &id, const QString &operacao)
    {
        TOrdemCompraAnimais notificacao(std::make_unique<TConexao>(operatorDsn()));
        return notificacao.Post_OrdemCompraAnimais(id, operacao, "N");
    }

    // The document of the newest request, or a JSON null when the peer received none, so that a
    // comparison fails instead of reading the back of an empty vector.
    json lastDocument()
    {
        const auto got = m_peer.requests();
        if (got.empty())
            return nullptr;
        // The peer's record keeps the body as a string, so it is parsed a second time here; the
        // ordered type keeps the keys as they were sent.
        return json::parse(got.back()["body"].get<std::string>());
    }

    // Being a member, the peer is already running when SetUp asks for its URL, and it stops with
    // the fixture.
    HttpPeer m_peer;
};

// Pins the whole document. The item total is quantity x average weight x unit price, rounded to
// two decimals: 1 x 15.333 x 301.25 = 4619.06625 gives 4619.07. A NULL breed or tracking flag
// becomes 0, while a NULL shipping date stays null. Monitoring request 111 is chosen over 222
// because it belongs to the order's own property, 13.
TEST_F(OrderNotification, an_approved_order_is_sent_whole_in_the_documents_order)
{
    ASSERT_EQ(post("800001", "I"), "OK");
    const json expected = json::parse(R"({
      "documento": "OrdemCompraAnimais", "operacao": "insert", "id_integracao": 800001,
      "dados": {
        "codigo_empresa": 1, "documento": "800001", "cnpj": "55597971000152", "id_propriedade_rural": 13,
        "data_emissao": "2024-03-07 08:05:09", "data_embarque": null, "data_abate": "2024-03-10 00:00:00",
        "tipo_abate": "P", "rastreado": 0, "id_procedencia": 2, "peso_morto": 1, "pesar_balancao": 0,
        "funrural_livre": 1, "id_monitoramento": 111,
        "forma_pagamento": [
          {"codigo_forma_pagamento": 3, "codigo_especie_titulo": 12, "data_pagamento": "2024-04-01 00:00:00", "porcentagem": 60},
          {"codigo_forma_pagamento": 4, "codigo_especie_titulo": 12, "data_pagamento": "2024-05-01 00:00:00", "porcentagem": 40}],
        "itens": [
          {"id_raca": 2, "codigo_produto": 7001, "quantidade": 10, "media_peso": 18.5, "valor_unitario": 300, "valor_total": 55500},
          {"id_raca": 0, "codigo_produto": 7002, "quantidade": 5, "media_peso": 16, "valor_unitario": 290.5, "valor_total": 23240},
          {"id_raca": 1, "codigo_produto": 7003, "quantidade": 1, "media_peso": 15.333, "valor_unitario": 301.25, "valor_total": 4619.07}]
      }})");
    const json sent = lastDocument();
    EXPECT_EQ(sent.dump(), expected.dump());   // dump compares the key order too
    const auto requests = m_peer.requests();
    EXPECT_EQ(requests.back()["method"], "POST");
    // Joins the three columns into one value, so a single comparison covers operation, key and
    // outcome; on a mismatch the stored message is printed as well.
    EXPECT_EQ(m_admin->scalar("SELECT identificador || ' ' || chave || ' ' || situacao FROM xarvo_mat.integracao_log").toString(),
              QStringLiteral("INCLUSÃO 800001 Integração Concluida"))
        << m_admin->scalar("SELECT string_agg(situacao || mensagem_retorno, ';') FROM xarvo_mat.integracao_log").toString().toStdString();
}

// The operation "D" changes the document's "operacao" and the log text, but the HTTP verb remains
// POST.
TEST_F(OrderNotification, an_undone_approval_posts_the_same_document_as_a_deletion)
{
    ASSERT_EQ(post("800002", "D"), "OK");
    const json sent = lastDocument();
    EXPECT_EQ(m_peer.requests().back()["method"], "POST");
    EXPECT_EQ(sent["operacao"], "delete");
    const json &dados = sent["dados"];
    EXPECT_EQ(dados["id_procedencia"], 0);          // no slaughter destination
    EXPECT_EQ(dados["data_embarque"], "2024-03-09 06:30:00");
    EXPECT_EQ(dados["id_monitoramento"], 333);      // a request of another property when the order's has none
    // Checked with contains, because operator[] on a const JSON object requires the key to exist.
    // Order 800002 has no item or payment rows, and the keys are left out instead of holding empty
    // arrays.
    EXPECT_FALSE(dados.contains("itens"));
    EXPECT_FALSE(dados.contains("forma_pagamento"));
    EXPECT_EQ(m_admin->scalar("SELECT identificador FROM xarvo_mat.integracao_log").toString(), "EXCLUSÃO");
}

// Covers one refusal by the peer and three orders that are not found; the latter share one text,
// even for a key that is not a number.
TEST_F(OrderNotification, refusals_and_missing_orders_come_back_as_text)
{
    m_peer.setRoutes(nlohmann::json::array({{{"body", R"({"status":"Erro","message":"Pecuarista sem cadastro"})"}}}));
    EXPECT_EQ(post("800001", "I"), "Pecuarista sem cadastro");
    EXPECT_EQ(post("799999", "I"), "Ordem de Compra Animais não foi encontrada, Verifique.");
    EXPECT_EQ(post("abc", "I"), "Ordem de Compra Animais não foi encontrada, Verifique.");
    // an order whose company has no livestock parameters is not found either
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET codigo_empresa = 2 WHERE id_ordem_compra_gado = 800002");
    // SetUp does not insert this row again; the seeded orders belong to company 1, so the other
    // tests here do not need it.
    m_admin->exec("DELETE FROM xarvo_pec.parametros WHERE codigo_empresa = 2");
    EXPECT_EQ(post("800002", "I"), "Ordem de Compra Animais não foi encontrada, Verifique.");
    // Just the refused order reached the API; the three that were not found left no log row.
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_mat.integracao_log").toInt(), 1);
}

// A missing URL and a missing resource both count as "nothing to notify": the caller still gets
// "OK", with no request and no log row.
TEST_F(OrderNotification, without_the_resource_or_its_url_nothing_is_sent)
{
    m_admin->exec("UPDATE xarvo_mat.integracao_api SET url = NULL");
    EXPECT_EQ(post("800001", "I"), "OK");
    // The URL is filled in again so that the missing resource alone stops the second call.
    m_admin->exec("UPDATE xarvo_mat.integracao_api SET url = 'http://127.0.0.1:1'");
    m_admin->exec("DELETE FROM xarvo_mat.integracao_recurso");
    EXPECT_EQ(post("800001", "I"), "OK");
    EXPECT_TRUE(m_peer.requests().empty());
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_mat.integracao_log").toInt(), 0);
}

} // namespace
