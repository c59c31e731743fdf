#include "client.h"

#include "curltransport.h"
#include "envelopereader.h"
#include "invokableregistry.h"
#include "soaperror.h"

namespace platform::soap {

Client::Client(TransportOptions options, std::shared_ptr<Transport> transport, WriteOptions writeOptions)
    : m_options(std::move(options))
    , m_transport(transport ? std::move(transport) : std::make_shared<CurlTransport>())
    , m_writeOptions(writeOptions)
{
}

void Client::invoke(const InterfaceInfo &iface, const OperationInfo &op, const void *in, void *out)
{
    if (iface.style == Style::HttpGet || iface.style == Style::HttpPost)
        throw SoapError(QStringLiteral("%1 is a plain HTTP binding that is only declared; call the service through its SOAP interface")
                            .arg(QString::fromUtf8(iface.name)));
    const QByteArray request = EnvelopeWriter(m_writeOptions).request(iface, op, in);
    const QByteArray action = InvokableRegistry::instance().soapAction(iface, op.name).toUtf8();
    const HttpReply reply = m_transport->post(m_options, action, "text/xml; charset=utf-8", request);
    if (reply.status < 200 || reply.status >= 300) {
        // A SOAP 1.1 fault comes with status 500; any other failure is reported by its status.
        if (reply.body.trimmed().startsWith('<')) {
            try {
                EnvelopeReader().response(op, reply.body, out);
            } catch (const SoapFault &) {
                throw;
            } catch (const SoapError &) {
            }
        }
        throw SoapError(QStringLiteral("SOAP call %1 answered HTTP status %2").arg(QString::fromUtf8(op.name)).arg(reply.status));
    }
    EnvelopeReader().response(op, reply.body, out);
}

} // namespace platform::soap
