// Every document-style request of the clients, built with only the required
// fields and with every field, must validate against the XSD the generator
// wrote for its service; xmllint does the validating.

#include "requestfiller.h"
#include "xmltree.h"

#include "platform/soap/envelopewriter.h"

#include "soap/unit_ApisulLog.h"
#include "soap/unit_InvoiceCareServices1.h"
#include "soap/unit_U_RoterizacaoVisilogWS.h"
#include "soap/unit_WSIntegracaoRavex.h"
#include "soap/unit_WSIntegracaoSafeTrace.h"
#include "soap/unit_WS_PamCard.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::soap;

namespace {

// One row for each service under test. It holds functions rather than their results, so nothing is
// called before the test runs and initialize can come before info.
struct Service {
    // Also the name of the directory below SOAP_SCHEMA_DIR that holds the schema of the unit.
    const char *unit;
    const InterfaceInfo &(*info)();
    void (*initialize)();
};

const Service services[] = {
    {"ApisulLog", &soap::ApisulLog::ISMP::info, &soap::ApisulLog::initialize},
    {"WSIntegracaoRavex", &soap::WSIntegracaoRavex::SiviraFullWebServiceSoap::info, &soap::WSIntegracaoRavex::initialize},
    {"WS_PamCard", &soap::WS_PamCard::WSTransacional::info, &soap::WS_PamCard::initialize},
    {"WSIntegracaoSafeTrace", &soap::WSIntegracaoSafeTrace::LeitorCarnesWS::info, &soap::WSIntegracaoSafeTrace::initialize},
    {"InvoiceCareServices1", &soap::InvoiceCareServices1::InvoiceCareServicesSoap::info, &soap::InvoiceCareServices1::initialize},
    {"U_RoterizacaoVisilogWS", &soap::U_RoterizacaoVisilogWS::VisiLog_Rotas_PRO_WSSoap::info,
     &soap::U_RoterizacaoVisilogWS::initialize},
};

// Returns an empty string if the file is valid, otherwise the reason. A missing or hanging xmllint
// also gives a text, so it cannot pass for a valid document.
QString validate(const QString &schema, const QString &file)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, file});
    if (!xmllint.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    if (xmllint.exitStatus() != QProcess::NormalExit || xmllint.exitCode() != 0)
        return QString::fromUtf8(xmllint.readAllStandardError());
    return QString();
}

// The parameter is true for requests with every field set and false for those with just the
// required ones.
class SoapSchema : public ::testing::TestWithParam<bool>
{
};

TEST_P(SoapSchema, every_document_request_validates_against_the_generated_schema)
{
    const bool maximal = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &s : services) {
        s.initialize();
        const InterfaceInfo &iface = s.info();
        // The path is made of the unit and the interface name: unit "ApisulLog" with an interface
        // "X" gives ApisulLog/X.xsd. A missing file stops the test here, which would otherwise
        // show up as an xmllint error for each operation.
        const QString schema = QStringLiteral(SOAP_SCHEMA_DIR "/%1/%2.xsd").arg(QString::fromLatin1(s.unit), QString::fromUtf8(iface.name));
        ASSERT_TRUE(QFile::exists(schema)) << schema.toStdString();
        for (std::size_t i = 0; i < iface.operationCount; ++i) {
            const OperationInfo &op = iface.operations[i];
            SCOPED_TRACE(std::string(iface.name) + "." + op.name + (maximal ? " (maximal)" : " (minimal)"));
            // A new filler for each operation, declared before the argument block because it owns
            // the objects that the block points to.
            soap::testing::RequestFiller filler({.maximal = maximal, .arrayItems = 2, .maxDepth = 4});
            void *in = filler.arguments(op);
            const QByteArray envelope = EnvelopeWriter().request(iface, op, in);
            // The envelope is complete by now, so the block can go, and it must go before the
            // filler leaves scope.
            op.destroyIn(in);
            // The schema describes the element of the operation, not the SOAP envelope around it,
            // so that element is taken out and written to a file of its own.
            const auto element = soap::testing::operationElement(envelope);
            ASSERT_EQ(element.name, QString::fromUtf8(op.name));
            // The index, not the operation name, tells the files of an interface apart.
            const QString file = dir.filePath(QStringLiteral("%1_%2.xml").arg(QString::fromUtf8(iface.name)).arg(i));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(element.toXml());
            // Closing flushes the text to disk before another process reads it.
            out.close();
            const QString problems = validate(schema, file);
            // The envelope is cut to 4000 bytes to keep the message of a failed maximal request
            // readable.
            EXPECT_TRUE(problems.isEmpty()) << problems.toStdString() << "\n" << envelope.left(4000).toStdString();
        }
    }
}

// Names the two runs, so that a failure report says "minimal" or "maximal" instead of an index.
INSTANTIATE_TEST_SUITE_P(MinimalAndMaximal, SoapSchema, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "maximal" : "minimal"; });

} // namespace
