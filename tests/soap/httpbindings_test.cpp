// The fleet service's plain HTTP GET and POST interfaces, called against a
// scripted peer on 127.0.0.1: every parameter goes as text under its SOAP
// parameter name (query string or form body), and the answer's root element
// is read as the result.

#include "httppeer.h"

#include "platform/soap/soaperror.h"
#include "soap/Fleet.h"
#include "soap/unit_WSIntegracaoRavex.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <functional>

namespace {

using nlohmann::json;
using platform::soap::SoapError;
using platform::soap::TransportOptions;
using namespace soap::WSIntegracaoRavex;

const char *kNs = "http://fleet.example.com/sivirafull/Service.asmx";

// Builds an answer whose root declares the default namespace, which the nested elements inherit
// without a prefix. The content is inserted as it stands and so has to be well-formed XML already.
std::string xml(const std::string &root, const std::string &content)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + root + " xmlns=\"" + kNs + "\">" + content + "</"
        + root + ">";
}

// One operation of the two HTTP interfaces: how to call it with the texts
// v[0], v[1]..., the parameter names it must send, the answer of the peer
// and what the result must hold.
template<class Api>
struct Call
{
    const char *operation;
    // The order matters twice: name i belongs to the text v[i] of the call, and the names must
    // also arrive at the peer in this order.
    QStringList parameters;
    // Empty for GravarLog, whose call looks at no result.
    std::string answer;
    // Makes the call and checks the result in one go. It returns void because the ASSERT macros
    // inside it may only be used in such functions.
    std::function<void(Api &, const QStringList &)> call;
};

// Builds the same table for the GET and the POST class. Since the lambdas call the members by
// name, an operation that one class lacks or declares with other parameters fails to compile.
template<class Api>
std::vector<Call<Api>> calls()
{
    const std::string retorno = xml("Retorno", "<Id>7</Id><Mensagem>Feito</Mensagem><Identificador>X1</Identificador>");
    // Shared by the three operations that answer with a Retorno. The table's lambdas capture it by
    // value, because they are called after this function has returned.
    auto checkRetorno = [](const std::unique_ptr<soap::Fleet::Retorno> &r) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Id(), 7);
        EXPECT_EQ(r->Mensagem(), QStringLiteral("Feito"));
        EXPECT_TRUE(r->Mensagem_Specified());
    };
    // One answer serves two operations, RetornarStatusVeiculo and ConsultarPlacaDisponivel, which
    // return the same type.
    const std::string status = xml("StatusVeiculo", "<Placa>ABC1D23</Placa><Status>Livre</Status><CodigoStatus>2</CodigoStatus>");
    auto checkStatus = [](const std::unique_ptr<soap::Fleet::StatusVeiculo> &s) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Placa(), QStringLiteral("ABC1D23"));
        EXPECT_EQ(s->CodigoStatus(), 2);
    };
    // The root element differs between the rows: the operation name plus "Result", the bare name
    // of a type, or "ArrayOf" and the item type. The client has to accept the one that belongs to
    // its operation.
    return {
        {"sgrCancelaProgramacao",
         {"Login", "Senha", "CNPJUnidade", "IdUnidade", "cdProgramacao", "cdMotivoCancelaProg", "dsDetalhamentoCancela",
          "dsEmail"},
         xml("sgrCancelaProgramacaoResult", "<Codigo>3</Codigo><Mensagem>Cancelada</Mensagem>"),
         [](Api &api, const QStringList &v) {
             const auto r = api.sgrCancelaProgramacao(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
             ASSERT_TRUE(r);
             EXPECT_EQ(r->Codigo(), 3);
             EXPECT_EQ(r->Mensagem(), QStringLiteral("Cancelada"));
         }},
        {"sgrRetornaReservasCliente",
         {"Login", "Senha", "CNPJUnidade", "IdUnidade", "dtInicial", "dtFinal"},
         xml("sgrRetornaReservasClienteResult",
             "<sgrRetornaReservasCliente><Table><Table1><CDMONIT>M1</CDMONIT></Table1><Table1><CDMONIT>M2</CDMONIT>"
             "</Table1></Table></sgrRetornaReservasCliente>"),
         [](Api &api, const QStringList &v) {
             const auto r = api.sgrRetornaReservasCliente(v[0], v[1], v[2], v[3], v[4], v[5]);
             // Both pointers are tested before the next line follows them; the inner object could
             // be missing even if the result is there.
             ASSERT_TRUE(r && r->sgrRetornaReservasCliente());
             ASSERT_EQ(r->sgrRetornaReservasCliente()->Table().size(), 2u);
             // The repeated Table1 elements become the items of Table(). Looking at the second
             // one, M2, proves that more than the first was read and that the order was kept.
             EXPECT_EQ(r->sgrRetornaReservasCliente()->Table()[1]->CDMONIT(), QStringLiteral("M2"));
         }},
        {"Autenticar", {"Login", "Senha"}, retorno,
         [checkRetorno](Api &api, const QStringList &v) { checkRetorno(api.Autenticar(v[0], v[1])); }},
        {"GravarLog", {"Login", "Senha", "Texto", "Arquivo"}, "",
         [](Api &api, const QStringList &v) { api.GravarLog(v[0], v[1], v[2], v[3]); }},
        {"RetornarViagemDevolucao",
         {"Login", "Senha", "CNPJEmissor", "viagemFechadas", "viagensCanceladas", "periodoHoras"},
         xml("ArrayOfRetornoDevolucao",
             "<RetornoDevolucao><TipoRetorno>1</TipoRetorno><IdViagem>10</IdViagem><ItensDevolvidos><ItemDevolucao>"
             "<Codigo>P1</Codigo></ItemDevolucao></ItensDevolvidos></RetornoDevolucao>"),
         [](Api &api, const QStringList &v) {
             const auto r = api.RetornarViagemDevolucao(v[0], v[1], v[2], v[3], v[4], v[5]);
             // An "ArrayOf" root is read straight into a container, so there is no result object
             // to test for null and the size is checked instead.
             ASSERT_EQ(r.size(), 1u);
             EXPECT_EQ(r[0]->IdViagem(), 10);
             ASSERT_EQ(r[0]->ItensDevolvidos().size(), 1u);
             EXPECT_EQ(r[0]->ItensDevolvidos()[0]->Codigo(), QStringLiteral("P1"));
         }},
        {"CancelarViagem", {"Login", "Senha", "IdViagem", "Identificador", "Cnpj", "Anomalia"}, retorno,
         [checkRetorno](Api &api, const QStringList &v) {
             checkRetorno(api.CancelarViagem(v[0], v[1], v[2], v[3], v[4], v[5]));
         }},
        {"RetornarAnomalias",
         {"Login", "Senha", "CNPJEmissor", "viagemFechadas", "viagensCanceladas", "periodoHoras"},
         xml("ArrayOfAnomalia",
             "<Anomalia><TipoRetorno>1</TipoRetorno><Motivo>Avaria</Motivo><IdSetor>0</IdSetor><IdArea>0</IdArea>"
             "<IdUsuario>0</IdUsuario><IdOperador>0</IdOperador><IdViagem>5</IdViagem>"
             "<DevolucaoContabil>true</DevolucaoContabil></Anomalia><Anomalia><TipoRetorno>2</TipoRetorno>"
             "<IdSetor>0</IdSetor><IdArea>0</IdArea><IdUsuario>0</IdUsuario><IdOperador>0</IdOperador>"
             "<IdViagem>6</IdViagem><DevolucaoContabil>false</DevolucaoContabil></Anomalia>"),
         [](Api &api, const QStringList &v) {
             const auto r = api.RetornarAnomalias(v[0], v[1], v[2], v[3], v[4], v[5]);
             ASSERT_EQ(r.size(), 2u);
             EXPECT_EQ(r[0]->Motivo(), QStringLiteral("Avaria"));
             // The second Anomalia carries no Motivo. Its IdViagem of 6 must be read correctly in
             // spite of that gap.
             EXPECT_EQ(r[1]->IdViagem(), 6);
         }},
        {"RetornarNFsEntregues", {"Login", "Senha", "CNPJEmissor", "viagemFechadas", "periodoHoras"},
         xml("ArrayOfNotaEntregue",
             "<NotaEntregue><IdViagem>9</IdViagem><NotaFiscal>123</NotaFiscal><Serie>1</Serie>"
             "<InicioEntrega>2024-05-17T08:00:00-03:00</InicioEntrega>"
             "<ConclusaoEntrega>2024-05-17T09:30:00-03:00</ConclusaoEntrega><EntregaManual>false</EntregaManual>"
             "<IdOperador>4</IdOperador></NotaEntregue>"),
         [](Api &api, const QStringList &v) {
             const auto r = api.RetornarNFsEntregues(v[0], v[1], v[2], v[3], v[4]);
             ASSERT_EQ(r.size(), 1u);
             EXPECT_EQ(r[0]->NotaFiscal(), QStringLiteral("123"));
             // IdOperador is the last element of the answer, behind two times with an offset and a
             // boolean that are not compared here.
             EXPECT_EQ(r[0]->IdOperador(), 4);
         }},
        {"RetornarStatusVeiculo", {"Login", "Senha", "Placa"}, status,
         [checkStatus](Api &api, const QStringList &v) { checkStatus(api.RetornarStatusVeiculo(v[0], v[1], v[2])); }},
        {"ConsultarPlacaDisponivel", {"Login", "Senha", "Placa"}, status,
         [checkStatus](Api &api, const QStringList &v) { checkStatus(api.ConsultarPlacaDisponivel(v[0], v[1], v[2])); }},
        {"CancelarViagemPlanejada", {"Login", "Senha", "IdViagem", "Identificador", "Anomalia"}, retorno,
         [checkRetorno](Api &api, const QStringList &v) {
             // Unlike CancelarViagem this operation takes no Cnpj, so v[4] is the Anomalia here
             // while it is v[5] there.
             checkRetorno(api.CancelarViagemPlanejada(v[0], v[1], v[2], v[3], v[4]));
         }},
    };
}

// The name=value pairs of a query string or form body, decoded.
QList<std::pair<QString, QString>> pairs(const std::string &encoded)
{
    QString text = QString::fromStdString(encoded);
    // QUrlQuery leaves "+" alone, although it stands for a blank in form encoding, so it is
    // replaced by hand. This has to happen before the percent decoding: "a+1%2B2" becomes "a
    // 1%2B2" and then "a 1+2". Done afterwards, the genuine plus would turn into a blank as well.
    text.replace(u'+', u' ');
    return QUrlQuery(text).queryItems(QUrl::FullyDecoded);
}

// Points the client at the scripted peer. The operation name is expected to follow this endpoint
// after a slash, as in "/sivirafull/Service.asmx/Autenticar".
TransportOptions optionsFor(const itest::HttpPeer &peer)
{
    TransportOptions options;
    options.endpoint = peer.baseUrl() + QStringLiteral("/sivirafull/Service.asmx");
    return options;
}

class FleetHttp : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so the unit is initialised before any client
    // is created.
    static void SetUpTestSuite() { initialize(); }

    // Takes each row of the table through the same steps: script the peer, make the call, then
    // compare the recorded request with the texts that were passed in. One peer and one client
    // serve all rows.
    template<class Api>
    void everyOperation(const char *method)
    {
        itest::HttpPeer peer;
        Api api(optionsFor(peer));
        for (const Call<Api> &c : calls<Api>()) {
            SCOPED_TRACE(c.operation);
            const std::string path = std::string("/sivirafull/Service.asmx/") + c.operation;
            peer.setRoutes(json::array({{{"method", method}, {"path", path}, {"status", 200},
                                         {"content_type", "text/xml; charset=utf-8"}, {"body", c.answer}}}));
            // Clears the log so that the count of one below refers to this operation alone.
            peer.clearRequests();
            // Texts that need encoding: accents, "&", "=", "+", blanks.
            QStringList values;
            // The index makes each text different, "v0 ção&x=1+2", then "v1 ção&x=1+2", so two
            // swapped parameters would be noticed. An "&" sent unescaped would split one pair into
            // two and upset the count.
            for (int i = 0; i < c.parameters.size(); ++i)
                values << QStringLiteral("v%1 ção&x=1+2").arg(i);
            c.call(api, values);
            const auto requests = peer.requests();
            ASSERT_EQ(requests.size(), 1u);
            const json &r = requests[0];
            EXPECT_EQ(r["method"], method);
            EXPECT_EQ(r["path"], path);
            // Converted to std::string because comparing the pointer with the literal would
            // compare addresses, not text.
            const bool get = std::string(method) == "GET";
            if (!get) {
                EXPECT_EQ(r["headers"].value("Content-Type", ""), "application/x-www-form-urlencoded");
            }
            // GET carries the pairs in the query and POST in the body. Both use the same encoding,
            // so one decoder serves for either.
            const auto sent = pairs(get ? r["query"].get<std::string>() : r["body"].get<std::string>());
            // Stops here if the counts differ, because the loop below indexes the sent pairs by
            // the number of expected parameters.
            ASSERT_EQ(sent.size(), c.parameters.size());
            for (int i = 0; i < c.parameters.size(); ++i) {
                EXPECT_EQ(sent[i].first, c.parameters[i]);
                EXPECT_EQ(sent[i].second, values[i]);
            }
        }
    }
};

TEST_F(FleetHttp, every_get_operation_sends_its_parameters_in_the_query_and_reads_its_result)
{
    everyOperation<SiviraFullWebServiceHttpGet>("GET");
}

TEST_F(FleetHttp, every_post_operation_sends_its_parameters_as_a_form_and_reads_its_result)
{
    everyOperation<SiviraFullWebServiceHttpPost>("POST");
}

TEST_F(FleetHttp, a_failed_call_is_an_error_with_its_status_and_text)
{
    itest::HttpPeer peer(json::array({{{"status", 500}, {"content_type", "text/plain"},
                                       {"body", "Login inválido"}}}));
    SiviraFullWebServiceHttpGet api(optionsFor(peer));
    try {
        api.Autenticar(QStringLiteral("a"), QStringLiteral("b"));
        // Reached only when the call returns normally, so a status of 500 that raises no exception
        // fails the test.
        FAIL() << "no error";
    } catch (const SoapError &e) {
        // The whole message is compared: operation name, status and the body of the answer. The
        // accented letter also shows that the body is decoded as UTF-8, although the content type
        // names no charset.
        EXPECT_EQ(e.message(), QStringLiteral("HTTP call Autenticar answered HTTP status 500: Login inválido"));
    }
    // An answer that is no XML of the result is no result either.
    peer.setRoutes(json::array({{{"status", 200}, {"body", "ok"}}}));
    // The status is 200 this time, so the error has to come from reading the body and not from the
    // HTTP status.
    EXPECT_THROW(api.Autenticar(QStringLiteral("a"), QStringLiteral("b")), SoapError);
}

} // namespace
