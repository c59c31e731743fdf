// Round trips with an independent SOAP stack (the npm "soap" package) serving
// the WSDL our generator wrote, on 127.0.0.1: one document-style interface with
// unqualified elements, one with nested data contracts in several namespaces,
// one rpc-encoded interface; and the transport's failures.

#include "platform/soap/soaperror.h"

#include "soap/Freight.h"
#include "soap/RiskModelo.h"
#include "soap/RiskModeloRetorno.h"
#include "soap/RiskRetorno.h"
#include "soap/unit_ApisulLog.h"
#include "soap/unit_U_AverbacaoSeguroATM.h"
#include "soap/unit_WS_PamCard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::soap;

namespace {

// Fixture whose tests share one server process and one certificate, both held in static members.
// Set-up errors are stored as text in s_setupError, and SetUp turns that text into a failure of
// each test, so a missing tool is reported with its reason instead of as a refused connection.
class SoapPeer : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, in a fixed order: installation check,
    // certificate, server start, reading the ports. Each step needs the one before it, so the
    // first error ends the sequence and leaves the later members unset.
    static void SetUpTestSuite()
    {
        const QString peerDir = QStringLiteral(SOAP_PEER_DIR);
        if (!QDir(peerDir + QStringLiteral("/node_modules/soap")).exists())
            s_setupError = "the SOAP peer is not installed: run the soap_peer_setup test (npm ci in " + peerDir.toStdString() + ")";
        // Nothing has been started at this point, so s_server and s_certDir are still null and
        // TearDownTestSuite has nothing to stop.
        if (!s_setupError.empty())
            return;
        // a self-signed certificate for 127.0.0.1, trusted only where a test says so
        s_certDir = new QTemporaryDir;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), s_certDir->filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                       s_certDir->filePath(QStringLiteral("cert.pem"))});
        // waitForFinished also returns false when the program could not be started, so a machine
        // without openssl ends up here too.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            s_setupError = "openssl failed: " + openssl.readAllStandardError().toStdString();
            return;
        }
        s_server = new QProcess;
        // Standard output carries the port lines. Keeping standard error apart stops a warning
        // from landing between them and lets the failure text below quote it.
        s_server->setProcessChannelMode(QProcess::SeparateChannels);
        s_server->start(QStringLiteral("node"), {peerDir + QStringLiteral("/server.js"), QStringLiteral(SOAP_SCHEMA_DIR),
                                                 s_certDir->filePath(QStringLiteral("key.pem")),
                                                 s_certDir->filePath(QStringLiteral("cert.pem"))});
        QByteArray text;
        QElapsedTimer timer;
        timer.start();
        // One read may end in the middle of a line, for example "PORT 40" and then "001\nTLSPORT
        // 40002\n". The loop therefore collects text until two line ends are in. Each wait lasts
        // at most a second, so the 30 second limit is checked again even if the server stays
        // silent.
        while (text.count('\n') < 2 && timer.elapsed() < 30000) {
            s_server->waitForReadyRead(1000);
            text += s_server->readAllStandardOutput();
        }
        // The text "PORT 40001\nTLSPORT 40002\n" splits into three pieces, the last one empty, so
        // the test below asks for at least two and not for exactly two.
        const QList<QByteArray> lines = text.split('\n');
        if (lines.size() < 2 || !lines[0].startsWith("PORT ") || !lines[1].startsWith("TLSPORT ")) {
            s_setupError = "peer did not start: " + text.toStdString() + s_server->readAllStandardError().toStdString();
            return;
        }
        s_base = QStringLiteral("http://127.0.0.1:%1").arg(lines[0].mid(5).trimmed().toInt());
        s_tlsBase = QStringLiteral("https://127.0.0.1:%1").arg(lines[1].mid(8).trimmed().toInt());
    }

    // Also runs after a set-up that stopped early, which is why the server is tested for null;
    // deleting a null s_certDir does nothing.
    static void TearDownTestSuite()
    {
        if (s_server) {
            s_server->kill();
            // The process is waited for before its QProcess is deleted, and the certificate
            // directory is removed only after that.
            s_server->waitForFinished(5000);
            delete s_server;
            s_server = nullptr;
        }
        delete s_certDir;
        s_certDir = nullptr;
    }

    // A fatal failure in SetUp makes the framework skip the test body, so no test runs against a
    // server that is not there.
    void SetUp() override { ASSERT_TRUE(s_setupError.empty()) << s_setupError; }

    // Options for a path on the plain HTTP port. s_base is filled by SetUpTestSuite, so this must
    // be called from within a test. totalMs limits the whole call and is lowered where a timeout
    // is what the test wants.
    static TransportOptions at(const char *path, int totalMs = 20000)
    {
        TransportOptions o;
        o.endpoint = s_base + QString::fromLatin1(path);
        o.connectTimeoutMs = 5000;
        o.totalTimeoutMs = totalMs;
        return o;
    }

    // Held by raw pointer so that TearDownTestSuite decides when the process and the directory go,
    // not the destruction of statics at program exit.
    static inline QProcess *s_server = nullptr;
    static inline QString s_base;
    static inline QString s_tlsBase;
    static inline QTemporaryDir *s_certDir = nullptr;
    static inline std::string s_setupError;
};

// Two pairs go out and four come back: the two sent, the second with its value in upper case, then
// the context and the SOAP action. The non-ASCII name shows that the text survives UTF-8 in both
// directions.
TEST_F(SoapPeer, document_round_trip_with_unbounded_unqualified_pairs)
{
    soap::WS_PamCard::WSTransacional client(at("/freight"));
    soap::Freight::requestTO request;
    request.setContext(QStringLiteral("consulta"));
    std::vector<std::unique_ptr<soap::Freight::fieldTO>> pairs;
    for (const auto &[k, v] : {std::pair{"viagem.id", "42"}, std::pair{"nome", "joão"}}) {
        auto f = std::make_unique<soap::Freight::fieldTO>();
        f->setKey(QString::fromUtf8(k));
        f->setValue(QString::fromUtf8(v));
        pairs.push_back(std::move(f));
    }
    // The request owns the pairs from here on; it stays on the stack until the call below has
    // returned.
    request.setFields(std::move(pairs));

    const auto answer = client.execute(&request);
    ASSERT_EQ(answer.size(), 4u);
    EXPECT_EQ(answer[0]->key(), QStringLiteral("viagem.id"));
    EXPECT_EQ(answer[1]->value(), QStringLiteral("JOÃO"));
    EXPECT_TRUE(answer[1]->value_Specified());
    EXPECT_EQ(answer[2]->value(), QStringLiteral("consulta"));
    EXPECT_EQ(answer[3]->key(), QStringLiteral("action"));
    EXPECT_EQ(answer[3]->value(), QString()); // empty SOAP action
}

// Sends an object with a vehicle that holds two trackers, and reads a result whose fields come
// partly from a base type.
TEST_F(SoapPeer, document_round_trip_with_nested_contracts_and_inherited_result_fields)
{
    soap::ApisulLog::ISMP client(at("/risk"));
    soap::RiskModelo::SMPModeloIntegracao smp;
    smp.setAnoSMP(2024);
    auto vehicle = std::make_unique<soap::RiskModelo::VeiculoModeloIntegracao>();
    std::vector<std::unique_ptr<soap::RiskModelo::RastreadorModeloIntegracao>> trackers;
    trackers.push_back(std::make_unique<soap::RiskModelo::RastreadorModeloIntegracao>());
    trackers.push_back(std::make_unique<soap::RiskModelo::RastreadorModeloIntegracao>());
    vehicle->setRastreadores(std::move(trackers));
    vehicle->setPlaca(QStringLiteral("ABC1D23"));
    std::vector<std::unique_ptr<soap::RiskModelo::VeiculoModeloIntegracao>> vehicles;
    vehicles.push_back(std::move(vehicle));
    smp.setVeiculos(std::move(vehicles));

    const auto result = client.InsereSMP(7, &smp);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->TransacaoOk_Specified());
    EXPECT_TRUE(result->TransacaoOk());
    // 2031 is 2024 + 7, the sum of the year set in smp and the token passed to the call, so this
    // value depends on both the nested object and the plain parameter.
    EXPECT_EQ(result->NumeroSMP(), 2031);
    // A field that the answer does not carry must keep its marker false, so that a caller can tell
    // "absent" from a zero.
    EXPECT_FALSE(result->AnoSMP_Specified());
    ASSERT_EQ(result->MensagensErro().size(), 1u);
    EXPECT_EQ(result->MensagensErro()[0]->Codigo(), 2); // both trackers arrived
    EXPECT_EQ(result->MensagensErro()[0]->Mensagem(), QStringLiteral("http://tempuri.org/ISMP/InsereSMP"));
}

// The last argument is itself XML with an entity in it. It must come back with "&amp;" still
// spelled out, which holds only if the text is escaped once on writing and unescaped once on
// reading.
TEST_F(SoapPeer, rpc_round_trip_sends_the_action_and_encoded_parameters)
{
    soap::U_AverbacaoSeguroATM::ATMWebSvrPortType client(at("/atm"));
    const QString answer = client.averbaNFe(QStringLiteral("usuário"), QStringLiteral("s"), QStringLiteral("123"),
                                            QStringLiteral("<NFe><x>1 &amp; 2</x></NFe>"));
    EXPECT_EQ(answer, QStringLiteral("urn:ATMWebSvr#averbaNFe|usuário|123|<NFe><x>1 &amp; 2</x></NFe>"));
}

// Three ways to fail: a SOAP fault, an HTTP error status and a server that does not answer in
// time.
TEST_F(SoapPeer, transport_failures_are_reported)
{
    {
        soap::ApisulLog::ISMP client(at("/fault"));
        try {
            client.BuscaListaSMP(1);
            FAIL() << "no fault";
        } catch (const SoapFault &f) {
            EXPECT_EQ(f.faultCode(), QStringLiteral("s:Server"));
            EXPECT_EQ(f.faultString(), QStringLiteral("Serviço indisponível"));
        }
    }
    {
        // The handler for SoapFault stands before the one for SoapError, so a fault cannot pass
        // for the plain transport error that is expected here.
        soap::ApisulLog::ISMP client(at("/missing"));
        try {
            client.BuscaListaSMP(1);
            FAIL() << "no error";
        } catch (const SoapFault &) {
            FAIL() << "a 404 is no fault";
        } catch (const SoapError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("SOAP call BuscaListaSMP answered HTTP status 404"));
        }
    }
    {
        // The call may take 700 ms. The bound of 10000 ms leaves room for a slow machine but lies
        // below the 20000 ms default of at(), so a client that ignored the option would fail the
        // check.
        soap::ApisulLog::ISMP client(at("/hang", 700));
        QElapsedTimer timer;
        timer.start();
        EXPECT_THROW(client.BuscaListaSMP(1), SoapError);
        EXPECT_LT(timer.elapsed(), 10000);
    }
}

// The same server is called twice over TLS, first without and then with its certificate as a
// trusted authority; only the second call may succeed.
TEST_F(SoapPeer, tls_peers_are_verified)
{
    TransportOptions options = at("/atm");
    options.endpoint = s_tlsBase + QStringLiteral("/atm");
    {
        soap::U_AverbacaoSeguroATM::ATMWebSvrPortType untrusted(options);
        try {
            untrusted.listaErros(QStringLiteral("u"), QStringLiteral("s"), QStringLiteral("1"));
            FAIL() << "an unknown certificate was accepted";
        } catch (const SoapError &e) {
            // The port differs from run to run, so the message is compared up to the colon before
            // it.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("SOAP call to https://127.0.0.1:"))) << e.what();
        }
    }
    // A self-signed certificate is its own issuer, so naming the certificate itself as CA file
    // completes the chain.
    options.caFile = s_certDir->filePath(QStringLiteral("cert.pem"));
    soap::U_AverbacaoSeguroATM::ATMWebSvrPortType trusted(options);
    EXPECT_EQ(trusted.averbaNFe(QStringLiteral("u"), QStringLiteral("s"), QStringLiteral("9"), QStringLiteral("x")),
              QStringLiteral("urn:ATMWebSvr#averbaNFe|u|9|x"));
}

} // namespace
