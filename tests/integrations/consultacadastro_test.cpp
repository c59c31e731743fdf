// The taxpayer-registry look-up against a scripted NF-e manager service:
// the request, the registry's answers, the day's cache and the failures.

#include "httppeer.h"
#include "integrationdb.h"

#include "consultacadastro.h"

#include <gtest/gtest.h>

using namespace integrations;
using itest::HttpPeer;
using json = nlohmann::json;

namespace {

const char *const Senha = "edoc-S3nha!";

// Mixes decimal, hexadecimal and named entities in the names so the tests can tell which ones the
// parser decodes. The CNPJ is fixed even when another is asked about; an empty endereco leaves the
// address block out.
QString infCad(const char *ie, const char *cSit, const char *endereco = "")
{
    return QStringLiteral("<infCad><IE>%1</IE><CNPJ>55597971000152</CNPJ><UF>MT</UF><cSit>%2</cSit>"
                          "<xNome>Agropecu&#225;ria Santa F&eacute; &amp; Cia</xNome><xFant>Santa F&#xE9;</xFant>"
                          "<xRegApur>NORMAL</xRegApur><CNAE>0151201</CNAE>%3</infCad>")
        .arg(QString::fromLatin1(ie), QString::fromLatin1(cSit), QString::fromLatin1(endereco));
}

// The third character of the code chooses the wording: "111" gives one occurrence, "112" and "259"
// the other text. The blocks go in as ready XML.
QString answer(const char *cStat, const QString &blocks)
{
    return QStringLiteral("<retConsCad><infCons><cStat>%1</cStat><xMotivo>Consulta cadastro com %2</xMotivo>%3"
                          "</infCons></retConsCad>")
        .arg(QString::fromLatin1(cStat), QString::fromLatin1(cStat[2] == '1' ? "uma ocorrencia" : "mais de uma ocorrencia"),
             blocks);
}

// The city name is a bare dash, so a right answer has to come from the municipality code; the
// postcode has no dash, which the look-up must add.
const char *const Endereco = "<ender><xLgr>Rodovia MT-130</xLgr><xCpl>Km 12</xCpl><nro>S/N</nro>"
                             "<xBairro>Zona Rural</xBairro><cMun>5107602</cMun><xMun>-</xMun><CEP>78700000</CEP></ender>";

class TaxpayerRegistry : public itest::IntegrationTest<TaxpayerRegistry> {
public:
    static constexpr const char *DatabaseName = "integrations_registry";

protected:
    void SetUp() override
    {
        IntegrationTest::SetUp();
        // Leftover rows would change results: a cached answer saves the request, and a customer
        // row decides which registration is picked.
        m_admin->execScript("DELETE FROM xarvo.cache_cadastro; DELETE FROM xarvo_nfe.parametros;"
                            " DELETE FROM xarvo_fin.cliente;");
        // The host is stored with blanks around it and the group with blanks and an ampersand, so
        // the tests exercise trimming and query escaping.
        m_admin->exec("INSERT INTO xarvo_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario,"
                      " edoc_senha) VALUES (1, ' 127.0.0.1 ', $1, 'vale & boi', 'edoc', $2)",
                      {m_peer.port(), QString::fromLatin1(Senha)});
        m_peer.clearRequests();
    }

    // Routes on the CNPJ in the query, so one peer can give a different answer per number. A
    // number without an entry has no scripted answer.
    void replies(const std::vector<std::pair<std::string, QString>> &byCnpj)
    {
        json routes = json::array();
        for (const auto &[cnpj, body] : byCnpj)
            routes.push_back({{"path", "/ManagerAPIWeb/nfe/conscad"}, {"query_contains", "CNPJConsCad=" + cnpj},
                              {"content_type", "application/xml"}, {"body", body.toStdString()}});
        m_peer.setRoutes(routes);
    }

    // Builds a new object for every call, so nothing in memory carries over and a request saved
    // between two calls is due to the database cache. The object stays in m_consulta for reading
    // the record; m_progresso keeps growing within a test.
    int consulta(const QString &cnpj, const QString &uf = "MT")
    {
        m_consulta = std::make_unique<TConsultaCadastro>(*m_session);
        m_consulta->setTimeout(10000);
        m_consulta->setProgresso([this](const QString &t) { m_progresso << t; });
        return m_consulta->ConsultaCNPJ(1, cnpj, uf);
    }

    HttpPeer m_peer;
    std::unique_ptr<TConsultaCadastro> m_consulta;
    QStringList m_progresso;
};

TEST_F(TaxpayerRegistry, an_active_registration_fills_the_record_and_the_request_carries_the_companys_data)
{
    replies({{"55597971000152", answer("111", infCad("131234567", "1", Endereco))}});
    EXPECT_EQ(consulta("55.597.971/0001-52"), 0);
    const TXMLCadastro &c = m_consulta->XMLCadastro();
    EXPECT_EQ(c.SituacaoRetorno, "111");
    EXPECT_EQ(c.MotivoRetorno, "Consulta cadastro com uma ocorrencia");
    EXPECT_EQ(c.Nome, "Agropecuária Santa F&eacute; & Cia");   // named entities beyond the XML five stay
    EXPECT_EQ(c.Fantasia, "Santa Fé");
    EXPECT_EQ(c.Endereco, "Rodovia MT-130, Km 12");
    EXPECT_EQ(c.Numero, "S/N");
    EXPECT_EQ(c.Cidade, "Rondonópolis");   // "-": the city of the municipality code of its state
    EXPECT_EQ(c.CEP, "78700-000");
    EXPECT_EQ(c.IE, "131234567");
    EXPECT_EQ(c.RegimeApuracao, "NORMAL");
    EXPECT_EQ(m_consulta->LinhaEndereco(), "Rodovia MT-130, Km 12 S/N Zona Rural Rondonópolis-MT");
    EXPECT_EQ(m_progresso, (QStringList{"Incializando variáveis de ambiente", "Manager eDoc Consultando Sefaz",
                                        "Analisando retorno", "Retorno: 111 - Consulta cadastro com uma ocorrencia"}));

    const auto got = m_peer.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["method"], "GET");
    // cnpj is the asking company's own number, CNPJConsCad the one asked about. The group is
    // percent-encoded here: "vale & boi" becomes vale%20%26%20boi, while the header below carries
    // it raw.
    EXPECT_EQ(got[0]["query"], "grupo=vale%20%26%20boi&cnpj=11444777000161&CNPJConsCad=55597971000152&UF=MT");
    EXPECT_EQ(got[0]["headers"]["encode"], "true");
    EXPECT_EQ(got[0]["headers"]["cnpj"], "11444777000161");
    EXPECT_EQ(got[0]["headers"]["grupo"], "vale & boi");
    EXPECT_EQ(got[0]["headers"]["Authorization"], "Basic " + QByteArray("edoc:").append(Senha).toBase64().toStdString());
}

// Result 0 stands for an active registration, 1 for one found but not active, -1 for no usable
// answer.
TEST_F(TaxpayerRegistry, answers_decide_the_result)
{
    // The state registration is stored punctuated while the answer has it as 139998887; the
    // comparison must ignore the punctuation.
    m_admin->exec("INSERT INTO xarvo_fin.cliente (codigo_cliente, razao_social, cgc, inscricao_estadual)"
                  " VALUES (1, 'Pantanal', '14.710.497/0001-46', '13.999.888-7')");
    replies({{"55597971000152", answer("111", infCad("1", "2"))},
             {"14710497000146", answer("112", infCad("131111111", "2") + infCad("131234567", "1", Endereco))},
             {"46507529000105", answer("112", infCad("139998887", "2") + infCad("131234567", "1"))},
             {"45723174000110", answer("259", {})},
             {"11444777000161", "EXCEPTION|EspdManNFeException; Servico da SEFAZ indisponivel"}});
    EXPECT_EQ(consulta("55597971000152"), 1);               // registered, not active
    // The customer's registration 139998887 is in neither block, so the search passes the inactive
    // 131111111 and ends at the active 131234567.
    EXPECT_EQ(consulta("14710497000146"), 0);               // the second block is active
    EXPECT_EQ(m_consulta->XMLCadastro().IE, "131234567");
    EXPECT_EQ(m_consulta->XMLCadastro().CEP, "78700-000");
    // Gives the customer the next CNPJ. Its registration now matches the first block, which is
    // inactive, so the result is 1 although an active block follows.
    m_admin->exec("UPDATE xarvo_fin.cliente SET cgc = '46507529000105'");
    EXPECT_EQ(consulta("46507529000105"), 1);               // stops at the customer's own registration
    EXPECT_EQ(m_consulta->XMLCadastro().IE, "139998887");
    EXPECT_EQ(consulta("45723174000110"), -1);              // another answer code
    EXPECT_EQ(consulta("11444777000161"), -1);
    // The text after the semicolon is kept with its leading blank.
    EXPECT_EQ(m_consulta->XMLCadastro().MotivoRetorno, " Servico da SEFAZ indisponivel");
}

TEST_F(TaxpayerRegistry, a_days_answer_comes_from_the_cache)
{
    replies({{"55597971000152", answer("111", infCad("1", "1"))}});
    // Two rows of another CNPJ, dated to midnight three days and one day back, show which ones a
    // refresh deletes: SP goes, RJ stays.
    m_admin->execScript("INSERT INTO xarvo.cache_cadastro (cnpj, uf, xml, data) VALUES"
                        " ('99999999000191', 'SP', '<cStat>111</cStat>', date_trunc('day', xarvo.sysdate()) - interval '3 days'),"
                        " ('99999999000191', 'RJ', '<cStat>111</cStat>', date_trunc('day', xarvo.sysdate()) - interval '1 day');");
    EXPECT_EQ(consulta("55597971000152"), 0);
    EXPECT_EQ(consulta("55597971000152"), 0);
    EXPECT_EQ(m_peer.requests().size(), 1u);
    // the refresh removed only what was written before the day before yesterday
    EXPECT_EQ(m_admin->scalar("SELECT string_agg(uf, ',' ORDER BY uf) FROM xarvo.cache_cadastro").toString(), "MT,RJ");

    // an expired row is asked again; an answer longer than 4000 characters is used, never cached
    m_admin->exec("UPDATE xarvo.cache_cadastro SET data = xarvo.sysdate() - interval '25 hours' WHERE uf = 'MT'");
    replies({{"55597971000152", answer("111", infCad("1", "1") + QString(4000, QLatin1Char(' ')))}});
    EXPECT_EQ(consulta("55597971000152"), 0);
    EXPECT_EQ(consulta("55597971000152"), 0);
    // One request from before, plus one for each of the two look-ups: the long answer was not
    // stored, so the second had to ask again.
    EXPECT_EQ(m_peer.requests().size(), 3u);
}

TEST_F(TaxpayerRegistry, what_cannot_be_verified)
{
    replies({{"55597971000152", answer("111", infCad("1", "1"))}});
    // documents and states that fail their check are not sent
    EXPECT_EQ(consulta("55597971000153"), -1);
    EXPECT_EQ(consulta("55597971000152", "XX"), -1);
    // Put into the query as it stands, this would add a second UF parameter.
    EXPECT_EQ(consulta("55597971000152", "MT&UF=SP"), -1);
    EXPECT_TRUE(m_peer.requests().empty());
    EXPECT_EQ(consulta("52601815906"), -1);   // a valid CPF is sent (no route answers it here)
    // The peer logs requests that match no route too, so this shows that the CPF was really sent.
    EXPECT_EQ(m_peer.requests().size(), 1u);

    // a host stored with its scheme keeps it
    m_admin->exec("UPDATE xarvo_nfe.parametros SET edoc_host = 'http://127.0.0.1'");
    EXPECT_EQ(consulta("55597971000152"), 0);
    // unreachable
    m_admin->exec("UPDATE xarvo_nfe.parametros SET edoc_porta = $1", {itest::closedPort()});
    // The look-up above succeeded and was cached; without the delete this one would be answered
    // from the cache and never reach the closed port.
    m_admin->exec("DELETE FROM xarvo.cache_cadastro");
    // The password must appear neither in what is written to stderr nor in the returned reason.
    testing::internal::CaptureStderr();
    EXPECT_EQ(consulta("55597971000152"), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find(Senha), std::string::npos);
    EXPECT_FALSE(m_consulta->XMLCadastro().MotivoRetorno.isEmpty());
    EXPECT_FALSE(m_consulta->XMLCadastro().MotivoRetorno.contains(Senha));
    // not configured for the session's company
    m_admin->exec("DELETE FROM xarvo_nfe.parametros");
    EXPECT_EQ(consulta("55597971000152"), -1);
    EXPECT_EQ(m_consulta->XMLCadastro().MotivoRetorno, "Parametros NFE não configurado para a empresa");
}

TEST(RegistryTexts, tags_documents_and_states)
{
    // The first occurrence wins; an opening tag with attributes, or one that is never closed,
    // gives an empty text.
    EXPECT_EQ(GetValueTag("cStat", "<a><cStat>111</cStat><cStat>2</cStat></a>"), "111");
    EXPECT_EQ(GetValueTag("cStat", "<cStat id=\"1\">111</cStat>"), "");
    EXPECT_EQ(GetValueTag("x", "<x>sem fim"), "");
    EXPECT_TRUE(DocumentoValido("11.444.777/0001-61"));
    EXPECT_TRUE(DocumentoValido("526.018.159-06"));
    EXPECT_FALSE(DocumentoValido("11444777000162"));
    EXPECT_FALSE(DocumentoValido("11111111111111"));
    EXPECT_FALSE(DocumentoValido("1234"));
    EXPECT_TRUE(UfValida("TO"));
    EXPECT_FALSE(UfValida("mt"));
    EXPECT_EQ(NomeDocumento(TTipoDocumentoConsulta::tdIE), "IE");
}

} // namespace
