// The postcode look-up against a SOAP peer on 127.0.0.1: the envelope the
// service receives, the answers it gives and the ERP's city and postcode rows.

#include "httppeer.h"
#include "integrationdb.h"

#include "consultacep.h"

#include <gtest/gtest.h>

using namespace integrations;
using itest::HttpPeer;
using json = nlohmann::json;

namespace {

const char *const Token = "0123456789abcdef0123456789ABCDEF";
const char *const Path = "/WS/ConsultaCepWS.dll/soap/ISDMCep";

// Points at string literals and owns nothing. Members follow the order of the elements in the
// reply, with the state before the city name. Texts are put into the XML unescaped, so an
// ampersand must already be written as an entity here.
struct Endereco {
    const char *codMunic, *cep, *endereco, *uf, *municipio, *bairro;
};

std::string envelope(const std::string &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope"
           " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>"
           + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The reply element is the operation's name plus "Response", and the array type states the item
// count: two addresses give CepStruct[2], none gives CepStruct[0], which the tests use for a
// postcode not found.
std::string resposta(const char *operacao, const std::vector<Endereco> &enderecos)
{
    std::string itens;
    for (const Endereco &e : enderecos)
        itens += std::string("<item xsi:type=\"NS2:CepStruct\"><cod_munic xsi:type=\"xsd:string\">") + e.codMunic
            + "</cod_munic><cep xsi:type=\"xsd:string\">" + e.cep + "</cep><endereco xsi:type=\"xsd:string\">"
            + e.endereco + "</endereco><uf xsi:type=\"xsd:string\">" + e.uf + "</uf><nome_munic xsi:type=\"xsd:string\">"
            + e.municipio + "</nome_munic><bairro xsi:type=\"xsd:string\">" + e.bairro + "</bairro></item>";
    return envelope(std::string("<NS1:") + operacao + "Response xmlns:NS1=\"urn:U_SDM-ISDMCep\""
                    " xmlns:NS2=\"urn:ActionWebService\"><return xsi:type=\"SOAP-ENC:Array\""
                    " SOAP-ENC:arrayType=\"NS2:CepStruct[" + std::to_string(enderecos.size()) + "]\">" + itens
                    + "</return></NS1:" + operacao + "Response>");
}

class Postcode : public itest::IntegrationTest<Postcode> {
public:
    static constexpr const char *DatabaseName = "integrations_postcode";

protected:
    void SetUp() override
    {
        IntegrationTest::SetUp();
        // Requests are told apart by a fragment of the body, such as >79002000<, which also proves
        // the postcode was sent as bare digits. The last entry has no fragment and answers what
        // the others do not match with a SOAP fault, so it has to stay last.
        m_peer.setRoutes(json::array({
            {{"path", Path}, {"body_contains", "ConsultaEndereco"},
             {"body", resposta("ConsultaEndereco", {{"5002704", "79002000", "Rua 14 de Julho", "MS", "Campo Grande", "Centro"},
                                                    {"5002704", "79002001", "Rua 14 de Julho", "MS", "Campo Grande", "Centro"}})},
             {"content_type", "text/xml; charset=utf-8"}},
            {{"path", Path}, {"body_contains", ">79002000<"},
             {"body", resposta("ConsultaCep", {{"5002704", "79002000", "Rua 14 de Julho", "MS", "Campo Grande", "Centro"}})},
             {"content_type", "text/xml; charset=utf-8"}},
            {{"path", Path}, {"body_contains", ">78990000<"},
             {"body", resposta("ConsultaCep", {{"5107065", "78990000", "Av. Brasil", "MT", "São Félix &amp; Cia", "Centro"}})},
             {"content_type", "text/xml; charset=utf-8"}},
            {{"path", Path}, {"body_contains", ">01001000<"}, {"body", resposta("ConsultaCep", {})},
             {"content_type", "text/xml; charset=utf-8"}},
            {{"path", Path}, {"status", 500}, {"content_type", "text/xml; charset=utf-8"},
             {"body", envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>CEP inválido</faultstring>"
                               "</SOAP-ENV:Fault>")}},
        }));
        // The host ends in a slash and Path starts with one; the client has to join them into the
        // routed path.
        m_config.host = m_peer.baseUrl() + "/";
        m_config.token = Token;
    }

    // A table name cannot be a bound parameter, so it goes into the SQL text; callers pass
    // literals.
    int rows(const char *table)
    {
        return m_admin->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }

    HttpPeer m_peer;
    ServicoCepConfig m_config;
};

TEST_F(Postcode, a_postcode_is_sent_as_eight_digits_and_its_address_comes_back_with_the_dash)
{
    TConsultaCep cep(*m_session, m_config);
    // Counted before the look-up, to show later that the known city was not inserted a second
    // time.
    const int cidades = rows("xarvo_fin.cidade");
    EXPECT_EQ(cep.Consulta("79002-000"), 0);
    const TDadosCEP &d = cep.Dados();
    EXPECT_EQ(d.CEP, "79002-000");
    EXPECT_EQ(d.Endereco, "Rua 14 de Julho");
    EXPECT_EQ(d.Municipio, "Campo Grande");
    EXPECT_EQ(d.UF, "MS");
    EXPECT_EQ(d.Bairro, "Centro");
    EXPECT_EQ(d.CodigoMunicipio, "5002704");
    EXPECT_EQ(d.IDCidade, 1);                            // the known city is reused
    EXPECT_EQ(rows("xarvo_fin.cidade"), cidades);
    // With || a NULL in one column makes the whole text NULL, so this also shows that street,
    // district and city code are filled.
    EXPECT_EQ(m_admin->scalar("SELECT logradouro || '/' || bairro || '/' || codigo_cidade FROM xarvo_fin.cep"
                              " WHERE cep = '79002-000'").toString(), "Rua 14 de Julho/Centro/1");

    const auto got = m_peer.requests();
    ASSERT_EQ(got.size(), 1u);
    // The quotes are part of the header's value.
    EXPECT_EQ(got[0]["headers"]["SOAPAction"], "\"urn:U_SDM-ISDMCep#ConsultaCep\"");
    const std::string body = got[0]["body"];
    EXPECT_NE(body.find("urn:U_SDM-ISDMCep"), std::string::npos);
    EXPECT_NE(body.find(">79002000<"), std::string::npos);
    EXPECT_NE(body.find(Token), std::string::npos);
    EXPECT_NE(body.find("UC:COMPRADOR"), std::string::npos) << body;
    EXPECT_NE(body.find("DB:" + s_db->name()), std::string::npos) << body;

    // a second look-up adds nothing
    const int ceps = rows("xarvo_fin.cep");
    // Same postcode without its dash: both spellings must lead to the one stored row.
    EXPECT_EQ(cep.Consulta("79002000"), 0);
    EXPECT_EQ(rows("xarvo_fin.cep"), ceps);
}

TEST_F(Postcode, a_new_city_gets_an_id_of_its_own)
{
    TConsultaCep cep(*m_session, m_config);
    EXPECT_EQ(cep.Consulta("78990-000"), 0);
    // The reply carries the ampersand of the city name as an entity; the row must hold the plain
    // character.
    const auto r = m_admin->exec("SELECT id_cidade, codigo, uf, codigo_municipio_ibge FROM xarvo_fin.cidade"
                                 " WHERE descricao = 'São Félix & Cia'");
    // ASSERT rather than EXPECT, since the values below are read from row 0.
    ASSERT_EQ(r.rowCount(), 1);
    // A new city's number is at least 1000 and goes into codigo as well.
    EXPECT_GE(r.value(0, 0).toInt(), 1000);
    EXPECT_EQ(r.value(0, 1), r.value(0, 0));
    EXPECT_EQ(r.value(0, 2).toString(), "MT");
    EXPECT_EQ(r.value(0, 3).toInt(), 5107065);
    EXPECT_EQ(cep.Dados().IDCidade, r.value(0, 0).toDouble());
}

TEST_F(Postcode, not_found_and_failed_calls)
{
    TConsultaCep cep(*m_session, m_config);
    const int ceps = rows("xarvo_fin.cep");
    // -1 means the service answered with an empty list, 9 that the call itself failed, by a SOAP
    // fault here and by a closed port at the end.
    EXPECT_EQ(cep.Consulta("01001-000"), -1);
    EXPECT_EQ(cep.Consulta("99999-999"), 9);             // a SOAP fault
    EXPECT_TRUE(cep.Erro().contains("CEP inválido")) << cep.Erro().toStdString();
    // texts travel XML-escaped
    EXPECT_EQ(cep.Consulta("<&>"), 9);
    EXPECT_NE(m_peer.requests().back()["body"].get<std::string>().find("&lt;&amp;&gt;"), std::string::npos);
    // None of the look-ups above may leave a postcode row.
    EXPECT_EQ(rows("xarvo_fin.cep"), ceps);

    m_config.host = QStringLiteral("http://127.0.0.1:%1").arg(itest::closedPort());
    // A new client is built after the host changes, so that it starts with the closed port.
    TConsultaCep offline(*m_session, m_config);
    EXPECT_EQ(offline.Consulta("79002-000"), 9);
}

TEST_F(Postcode, an_address_search_lists_what_the_service_returns)
{
    TConsultaCep cep(*m_session, m_config);
    // The scripted reply holds two addresses whatever is searched for; the limit of 30 is checked
    // in the request, not by the size of the list.
    const auto lista = cep.ConsultaEndereco("Rua 14 de Julho", "Centro", "Campo Grande", "MS", 30);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].CEP, "79002-000");
    EXPECT_EQ(lista[1].CEP, "79002-001");
    const std::string body = m_peer.requests().back()["body"];
    EXPECT_NE(body.find(">30<"), std::string::npos) << body;
    EXPECT_NE(body.find(">Campo Grande<"), std::string::npos);
}

} // namespace
