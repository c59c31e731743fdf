// Answers written the way the cargo-management service writes them (inner
// prefixes, namespaces redeclared on nested elements, i:nil, elements the
// contract does not know) are read back into the classes of the right
// namespace through the typed clients.

#include "cargounits.h"

#include "soap/CargoEmbarcadorCarga.h"
#include "soap/CargoEmbarcadorEnumeradores.h"
#include "soap/CargoEmbarcadorNFe.h"
#include "soap/CargoEmbarcadorPessoas.h"
#include "soap/CargoEnumerador.h"
#include "soap/CargoEnumeradores.h"
#include "soap/CargoResults.h"
#include "soap/CargoWebServiceCTe.h"
#include "soap/CargoWebServiceCarga.h"
#include "soap/CargoWebServiceCargaResumo.h"
#include "soap/unit_WSCTe.h"
#include "soap/unit_WSCargas.h"
#include "soap/unit_WSMDFe.h"
#include "soap/unit_WSNFe.h"

#include "platform/soap/transport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace platform::soap;
namespace carga = soap::CargoWebServiceCarga;
namespace embarcador = soap::CargoEmbarcadorCarga;
namespace enums = soap::CargoEmbarcadorEnumeradores;

/// Hands the client a recorded answer and keeps what the client sent.
class RecordedAnswer : public Transport
{
public:
    // Reads the whole fixture up front. A file that cannot be opened leaves m_answer empty and
    // raises no error here, which is why each test asserts loaded() before it makes a call.
    explicit RecordedAnswer(const char *fixture)
    {
        QFile f(QStringLiteral(XARVO_FIXTURES_DIR "/soap/cargo/") + QLatin1String(fixture));
        if (f.open(QIODevice::ReadOnly))
            m_answer = f.readAll();
    }
    // Takes the place of the network: the options are ignored and the same bytes come back with
    // status 200 whatever was asked. The arguments that the tests inspect are copied first, since
    // they arrive as references.
    HttpReply post(const TransportOptions &, const QByteArray &soapAction, const QByteArray &,
                   const QByteArray &body) override
    {
        action = soapAction;
        request = body;
        return {200, "text/xml; charset=utf-8", m_answer};
    }
    // An empty fixture counts as not loaded, just like a missing one.
    bool loaded() const { return !m_answer.isEmpty(); }

    // Both fields are overwritten by each post(), so they describe the latest call and are empty
    // before the first.
    QByteArray action;
    QByteArray request;

private:
    QByteArray m_answer;
};

// The endpoint only fills the field. RecordedAnswer does not look at the options, so no connection
// is made to this address.
TransportOptions options()
{
    TransportOptions o;
    o.endpoint = QStringLiteral("http://127.0.0.1:9/cargo");
    return o;
}

class CargoResponse : public ::testing::Test
{
protected:
    // Runs before each test, but cargoUnits() does its work in a static, so the units are
    // initialised by the first call only.
    void SetUp() override { soap::cargotest::cargoUnits(); }
};

TEST_F(CargoResponse, ACargoWithDriversIsReadIntoItsOwnNamespacesClasses)
{
    // The test keeps its own shared pointer next to the one given to the client, so that action
    // and request can still be read after the call.
    auto answer = std::make_shared<RecordedAnswer>("cargas-buscar-carga-por-transportador.xml");
    ASSERT_TRUE(answer->loaded());
    soap::WSCargas::ICargas client(options(), answer);
    const auto result = client.BuscarCargaPorTransportador(4711);

    EXPECT_EQ(answer->action, QByteArray("http://tempuri.org/ICargas/BuscarCargaPorTransportador"));
    // Matches the value together with the start of the closing tag. This holds for whatever
    // element name and prefix the writer uses, and it rules out 4711 as the beginning of a longer
    // number.
    EXPECT_TRUE(answer->request.contains("4711</"));

    ASSERT_TRUE(result);
    EXPECT_EQ(result->CodigoMensagem(), 200);
    EXPECT_TRUE(result->Status());
    EXPECT_EQ(result->DataRetorno(), QStringLiteral("17/12/2026 10:15:00"));
    // The flag and the value are checked as a pair: the element was in the answer, yet its text is
    // empty. An empty string alone would not show whether the element came.
    EXPECT_TRUE(result->Mensagem_Specified());
    EXPECT_TRUE(result->Mensagem().isEmpty());

    const carga::Carga *c = result->Objeto();
    ASSERT_NE(c, nullptr);
    // Compares the addresses of the two descriptors, so another class that merely has the same
    // name, such as the summary namespace's Carga, would not pass.
    EXPECT_EQ(&c->typeInfo(), &carga::typeInfo_Carga) << "the type class, not the element class";
    // False on its own would not prove that the element was read, hence the check of the flag
    // beside it.
    EXPECT_TRUE(c->CargaDePreCarga_Specified());
    EXPECT_FALSE(c->CargaDePreCarga());
    EXPECT_EQ(c->NumeroCarga(), QStringLiteral("CG-2026-0042"));
    EXPECT_EQ(c->Origem(), QStringLiteral("Goiânia/GO"));
    EXPECT_EQ(c->Protocolo(), 98765);
    EXPECT_TRUE(c->DataPrevisaoEntrega_Specified());
    EXPECT_TRUE(c->DataPrevisaoEntrega().isEmpty());
    // A set flag does not promise an object: here Veiculo is marked as present while its pointer
    // is null. Code that dereferences it has to test the pointer, not the flag.
    EXPECT_TRUE(c->Veiculo_Specified());
    EXPECT_EQ(c->Veiculo(), nullptr);
    EXPECT_TRUE(c->Pedidos().empty());

    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(c->Motoristas().size(), 2u);
    const embarcador::Motorista &jose = *c->Motoristas()[0];
    EXPECT_EQ(jose.Nome(), QStringLiteral("José da Conceição"));
    EXPECT_EQ(jose.Codigo(), 17);
    EXPECT_TRUE(jose.Ativo());
    EXPECT_EQ(jose.Escolaridade(), enums::Escolaridade::EnsinoMedio);
    EXPECT_EQ(jose.tipoMotorista(), enums::TipoMotorista::Terceiro);
    EXPECT_FALSE(jose.Email_Specified());
    ASSERT_NE(jose.DadosBancarios(), nullptr);
    EXPECT_EQ(jose.DadosBancarios()->TipoContaBanco(), enums::TipoContaBanco::Poupanca);
    EXPECT_EQ(jose.DadosBancarios()->NumeroConta(), QStringLiteral("99887-6"));
    ASSERT_NE(jose.DadosBancarios()->Banco(), nullptr);
    // A bare ampersand is not allowed in XML text, so the fixture has to carry it in escaped form.
    // The plain "&" expected here shows that the reader decodes it.
    EXPECT_EQ(jose.DadosBancarios()->Banco()->NomeBanco(), QStringLiteral("Banco de Teste & Cia"));
    EXPECT_EQ(jose.DadosBancarios()->PortadorConta(), nullptr);

    const embarcador::Motorista &maria = *c->Motoristas()[1];
    EXPECT_EQ(maria.Nome(), QStringLiteral("Maria Aparecida"));
    EXPECT_TRUE(maria.Ativo_Specified());
    EXPECT_FALSE(maria.Ativo());
    // This enumeration comes from CargoEnumerador, a different namespace from
    // CargoEmbarcadorEnumeradores, which supplies the driver's other enumerations. One object
    // therefore mixes types of several namespaces.
    EXPECT_EQ(maria.OrgaoEmissorRG(), soap::CargoEnumerador::OrgaoEmissorRG::SEJUSP);

    // The prefix "b" names another namespace inside Transportador.
    ASSERT_NE(c->Transportador(), nullptr);
    EXPECT_EQ(c->Transportador()->CNPJ(), QStringLiteral("11222333000181"));
    EXPECT_EQ(c->Transportador()->RazaoSocial(), QStringLiteral("Transportes Exemplo Ltda"));
    EXPECT_EQ(c->Transportador()->RegimeTributario(), enums::RegimeTributario::LucroPresumido);
}

TEST_F(CargoResponse, TheCargoSummaryIsTheSummaryNamespacesCarga)
{
    auto answer = std::make_shared<RecordedAnswer>("cargas-buscar-resumo-carga.xml");
    ASSERT_TRUE(answer->loaded());
    soap::WSCargas::ICargas client(options(), answer);
    // Only the cargo number is set. The object lives on the stack and is passed by address, so it
    // has to outlast the call.
    carga::CodigosIntegracao codigos;
    codigos.setNumeroCarga(QStringLiteral("CG-2026-0042"));
    const auto result = client.BuscarResumoCargaPorCodigosIntegracao(&codigos);

    ASSERT_TRUE(result);
    EXPECT_EQ(result->Mensagem(), QStringLiteral("Carga localizada"));
    // The type is spelled out instead of auto so that the compiler itself checks which of the two
    // Carga classes Objeto() returns.
    const soap::CargoWebServiceCargaResumo::Carga *resumo = result->Objeto();
    ASSERT_NE(resumo, nullptr);
    EXPECT_EQ(resumo->Situacao(), QStringLiteral("EmTransporte"));
    EXPECT_EQ(resumo->Protocolo(), 98765);
    ASSERT_EQ(resumo->Pedidos().size(), 1u);
    const auto &pedido = *resumo->Pedidos()[0];
    EXPECT_EQ(pedido.Protocolo(), 5501);
    EXPECT_EQ(pedido.NumeroPedidoEmbarcador(), QStringLiteral("PED-7"));
    // A list can be present and still have no items. The flag records the first fact, the empty
    // container the second.
    EXPECT_TRUE(pedido.NFSe_Specified());
    EXPECT_TRUE(pedido.NFSe().empty());
    ASSERT_EQ(pedido.CTe().size(), 2u);
    EXPECT_EQ(pedido.CTe()[0]->Mensagem(), QStringLiteral("Autorizado o uso do CT-e"));
    EXPECT_EQ(pedido.CTe()[1]->Status(), QStringLiteral("R"));
    // Presence is kept per item: the first CTe carried a Mensagem, the second did not, and the one
    // must not colour the other.
    EXPECT_FALSE(pedido.CTe()[1]->Mensagem_Specified());
}

TEST_F(CargoResponse, APageOfCTesCarriesItsItemsAndTotal)
{
    auto answer = std::make_shared<RecordedAnswer>("cte-buscar-ctes-por-periodo.xml");
    ASSERT_TRUE(answer->loaded());
    soap::WSCTe::ICTe client(options(), answer);
    const auto result = client.BuscarCTesPorPeriodo(QStringLiteral("01/12/2026"), QStringLiteral("15/12/2026"),
                                                    enums::TipoDocumentoRetorno::XML, 0, 50, QString(), QString());
    EXPECT_EQ(answer->action, QByteArray("http://tempuri.org/ICTe/BuscarCTesPorPeriodo"));
    // The enumeration argument has to travel as its name, not as its numeric value.
    EXPECT_TRUE(answer->request.contains(">XML</"));

    ASSERT_TRUE(result);
    ASSERT_NE(result->Objeto(), nullptr);
    // The total is read from its own element and not derived from the list: it is 57 while only
    // two items are in this answer.
    EXPECT_EQ(result->Objeto()->NumeroTotalDeRegistro(), 57);
    const auto &itens = result->Objeto()->Itens();
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0]->CFOP(), 5353);
    ASSERT_NE(itens[0]->AliquotaCofins(), nullptr);
    // Comparing the XML text checks 7.6 exactly, with no floating-point comparison. The value sits
    // behind a pointer, so an item without a rate yields null, as the second item does below.
    EXPECT_EQ(itens[0]->AliquotaCofins()->toXml(), QStringLiteral("7.6"));
    EXPECT_EQ(itens[1]->Chave(), QStringLiteral("35261211222333000181570010000001241000001240"));
    EXPECT_TRUE(itens[1]->Containeres_Specified());
    EXPECT_EQ(itens[1]->AliquotaCofins(), nullptr);
}

TEST_F(CargoResponse, AnEnumerationPayloadIsReadByItsName)
{
    auto answer = std::make_shared<RecordedAnswer>("mdfe-consulta-status.xml");
    ASSERT_TRUE(answer->loaded());
    soap::WSMDFe::IMDFe client(options(), answer);
    const auto result = client.ConsultaStatusMDFePorChaveCTe(QStringLiteral("35261211222333000181570010000001231000001234"));
    ASSERT_TRUE(result);
    // A getter that returns an enumeration by value has no null with which to report a missing
    // element, so the flag must be checked too.
    EXPECT_TRUE(result->Objeto_Specified());
    EXPECT_EQ(result->Objeto(), soap::CargoEnumeradores::StatusMDFe::Encerrado);
}

TEST_F(CargoResponse, AnAnswerWithoutObjetoLeavesItUnspecified)
{
    auto answer = std::make_shared<RecordedAnswer>("nfe-integrar-nota-fiscal-sem-objeto.xml");
    ASSERT_TRUE(answer->loaded());
    soap::WSNFe::INFe client(options(), answer);
    // The token stays empty because the recorded answer does not depend on what is sent.
    soap::CargoEmbarcadorNFe::TokenNF token;
    const auto result = client.IntegrarNotaFiscal(&token);
    ASSERT_TRUE(result);
    // A refusal by the service arrives as an ordinary result with Status false and a code of 300.
    // The HTTP status is still 200 and nothing is thrown, so callers have to look at Status.
    EXPECT_FALSE(result->Status());
    EXPECT_TRUE(result->Status_Specified());
    EXPECT_EQ(result->CodigoMensagem(), 300);
    EXPECT_EQ(result->Mensagem(), QStringLiteral("Nota fiscal já integrada."));
    EXPECT_FALSE(result->Objeto_Specified()) << "a 0 the service did not send must stay apart from a sent 0";
    EXPECT_EQ(result->Objeto(), 0);
}

} // namespace
