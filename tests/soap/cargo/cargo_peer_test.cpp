// One round trip per cargo-management client with an independent SOAP stack
// (the npm "soap" package) that serves the WSDL our generator wrote, on
// 127.0.0.1. The peer answers from what it parsed out of our request, so the
// values coming back prove both directions.

#include "cargounits.h"

#include "soap/CargoEmbarcadorCarga.h"
#include "soap/CargoEmbarcadorEnumeradores.h"
#include "soap/CargoEmbarcadorFrota.h"
#include "soap/CargoEmbarcadorNFe.h"
#include "soap/CargoEmbarcadorPessoas.h"
#include "soap/CargoResults.h"
#include "soap/CargoWebServiceCTe.h"
#include "soap/CargoWebServiceCarga.h"
#include "soap/CargoWebServiceMDFe.h"
#include "soap/unit_WSCTe.h"
#include "soap/unit_WSCargas.h"
#include "soap/unit_WSMDFe.h"
#include "soap/unit_WSNFe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace platform::soap;
namespace enums = soap::CargoEmbarcadorEnumeradores;

namespace {

// The peer is one Node process shared by the whole suite. SetUpTestSuite starts it and learns its
// port, at() turns that port into client options, and TearDownTestSuite ends it. An error in
// starting is kept in s_setupError, and SetUp then fails each test with that text.
class CargoPeer : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Registers the types before a client has to write a request or read a reply.
        soap::cargotest::cargoUnits();
        const QString peerDir = QStringLiteral(CARGO_PEER_DIR);
        // Installs the packages just when they are not there yet; a later run goes straight to
        // starting the peer.
        if (!QDir(peerDir + QStringLiteral("/node_modules/soap")).exists()) {
            QProcess npm;
            npm.setWorkingDirectory(peerDir);
            npm.start(QStringLiteral("npm"), {QStringLiteral("ci"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund")});
            if (!npm.waitForFinished(180000) || npm.exitCode() != 0) {
                s_setupError = "npm ci failed: " + npm.readAllStandardError().toStdString();
                // Leaves s_server null, which the teardown allows for.
                return;
            }
        }
        s_server = new QProcess;
        // Keeps warnings that Node prints on stderr out of the line carrying the port.
        s_server->setProcessChannelMode(QProcess::SeparateChannels);
        s_server->start(QStringLiteral("node"), {QStringLiteral(CARGO_PEER_SCRIPT), QStringLiteral(CARGO_SCHEMA_DIR), peerDir});
        QByteArray line;
        QElapsedTimer timer;
        timer.start();
        // The line may come in pieces, so output is gathered until a newline, for about 30 s, or
        // until the process ends. waitForReadyRead reads from the process itself and needs no
        // running event loop.
        while (!line.contains('\n') && timer.elapsed() < 30000 && s_server->state() != QProcess::NotRunning) {
            s_server->waitForReadyRead(1000);
            line += s_server->readAllStandardOutput();
        }
        if (!line.startsWith("PORT "))
            s_setupError = "peer did not start: " + line.toStdString() + s_server->readAllStandardError().toStdString();
        else
            s_base = QStringLiteral("http://127.0.0.1:%1").arg(line.mid(5).trimmed().toInt());
    }

    static void TearDownTestSuite()
    {
        if (s_server) {
            s_server->kill();
            s_server->waitForFinished(5000);
            delete s_server;
            s_server = nullptr;
        }
    }

    void SetUp() override { ASSERT_TRUE(s_setupError.empty()) << s_setupError; }

    // Builds the options for one service of the peer from its path. The limits of 5 s to connect
    // and 20 s in all make a peer that hangs fail the test and not block it.
    static TransportOptions at(const char *path)
    {
        TransportOptions o;
        o.endpoint = s_base + QString::fromLatin1(path);
        o.connectTimeoutMs = 5000;
        o.totalTimeoutMs = 20000;
        return o;
    }

    // Static because the suite's set-up runs before a test object exists; all tests share these.
    static inline QProcess *s_server = nullptr;
    static inline QString s_base;
    static inline std::string s_setupError;
};

TEST_F(CargoPeer, ICargasAddsACargoWithDriversAndWeekdays)
{
    soap::WSCargas::ICargas client(at("/cargas"));
    soap::CargoWebServiceCarga::CargaIntegracao carga;
    carga.setNumeroCarga(QStringLiteral("CG-2026-0042"));
    // The reply is expected to carry 42, one more than this number, so a fixed echo of the request
    // would not pass.
    carga.setProtocoloCarga(41);
    std::vector<std::unique_ptr<soap::CargoEmbarcadorCarga::Motorista>> motoristas;
    for (const char *nome : {"José", "Maria"}) {
        auto m = std::make_unique<soap::CargoEmbarcadorCarga::Motorista>();
        m->setNome(QString::fromUtf8(nome));
        motoristas.push_back(std::move(m));
    }
    auto conta = std::make_unique<soap::CargoEmbarcadorPessoas::DadosBancarios>();
    conta->setTipoContaBanco(enums::TipoContaBanco::Poupanca);
    // Just the first driver gets an account, so the reply must show "José:Poupança" but a bare
    // "Maria". This has to happen before the list is moved into the cargo.
    motoristas[0]->setDadosBancarios(std::move(conta));
    carga.setMotoristas(std::move(motoristas));
    carga.setDiasRestricaoEntrega({enums::DiaSemana::Sabado, enums::DiaSemana::Domingo});
    auto remetente = std::make_unique<soap::CargoEmbarcadorPessoas::Pessoa>();
    remetente->setCPFCNPJ(QStringLiteral("11222333000181"));
    carga.setRemetente(std::move(remetente));

    const auto result = client.AdicionarCarga(&carga);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Status());
    EXPECT_EQ(result->CodigoMensagem(), 200);
    // The parts between the bars are the cargo number, the drivers, the weekdays in the order
    // given, the sender's number and last the SOAP action the peer received.
    EXPECT_EQ(result->Mensagem(), QStringLiteral("CG-2026-0042|José:Poupança,Maria|Sabado,Domingo|11222333000181|"
                                                 "http://tempuri.org/ICargas/AdicionarCarga"));
    ASSERT_NE(result->Objeto(), nullptr);
    EXPECT_EQ(result->Objeto()->protocoloIntegracaoCarga(), 42);
    EXPECT_EQ(result->Objeto()->protocoloIntegracaoPedido(), 88);
}

TEST_F(CargoPeer, ICTeReadsACTeWithItsContainers)
{
    soap::WSCTe::ICTe client(at("/cte"));
    // One number and one enumeration value go out. The number is expected back as the CFOP, the
    // value as the start of the message.
    const auto result = client.BuscarCTePorProtocolo(5353, enums::TipoDocumentoRetorno::PDF);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Mensagem(), QStringLiteral("PDF|http://tempuri.org/ICTe/BuscarCTePorProtocolo"));
    const soap::CargoWebServiceCTe::CTe *cte = result->Objeto();
    ASSERT_NE(cte, nullptr);
    EXPECT_EQ(cte->CFOP(), 5353);
    // The key has 44 digits, far beyond a 64-bit integer, so it travels as text.
    EXPECT_EQ(cte->Chave(), QStringLiteral("35261211222333000181570010000001231000001234"));
    // Checked before the second container is read; reading the second shows that the list was
    // decoded beyond its first item.
    ASSERT_EQ(cte->Containeres().size(), 2u);
    EXPECT_EQ(cte->Containeres()[1]->Numero(), QStringLiteral("TGHU7654321"));
}

TEST_F(CargoPeer, INFeHandsInvoiceTokensToACargo)
{
    soap::WSNFe::INFe client(at("/nfe"));
    soap::CargoWebServiceCarga::Protocolos protocolo;
    protocolo.setProtocoloIntegracaoCarga(98765);
    std::vector<std::unique_ptr<soap::CargoEmbarcadorNFe::TokenNF>> tokens;
    for (const char *t : {"tk-1", "tk-2"}) {
        tokens.push_back(std::make_unique<soap::CargoEmbarcadorNFe::TokenNF>());
        tokens.back()->setToken(QString::fromLatin1(t));
    }
    // The tokens are passed without a move, so the list stays with the test.
    const auto result = client.IntegrarNotasFiscais(&protocolo, tokens);
    ASSERT_TRUE(result);
    // A bool alone cannot tell a value that was sent from one that was left out, hence the
    // separate flag.
    EXPECT_TRUE(result->Objeto_Specified());
    EXPECT_TRUE(result->Objeto());
    EXPECT_EQ(result->Mensagem(), QStringLiteral("98765|tk-1,tk-2|http://tempuri.org/INFe/IntegrarNotasFiscais"));
}

TEST_F(CargoPeer, IMDFeRequestsAManualManifest)
{
    soap::WSMDFe::IMDFe client(at("/mdfe"));
    soap::CargoWebServiceMDFe::MDFeManual manifesto;
    // The reply is expected to carry 123 = 100 + 23, which needs both items of the array to
    // arrive.
    manifesto.setProtocolosDasCargas({100, 23});
    auto veiculo = std::make_unique<soap::CargoEmbarcadorFrota::Veiculo>();
    veiculo->setPlaca(QStringLiteral("ABC1D23"));
    manifesto.setVeiculo(std::move(veiculo));

    const auto result = client.SolicitarEmissaoMDFe(&manifesto);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Mensagem(), QStringLiteral("ABC1D23|http://tempuri.org/IMDFe/SolicitarEmissaoMDFe"));
    ASSERT_NE(result->Objeto(), nullptr);
    EXPECT_EQ(result->Objeto()->protocoloMDFeManual(), 123);
}

} // namespace
