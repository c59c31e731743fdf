/*
 * Carries out remote operations described by InterfaceInfo and OperationInfo, over plain HTTP or
 * SOAP. invoke() picks the path by the interface's style: the HTTP styles go to invokeHttp(),
 * which sends a form and reads a bare XML result, and the rest send an envelope. Both paths read
 * the inputs through in and store the answer through out, untyped pointers that must match the
 * operation's description. Failures are thrown as exceptions, so out counts only when the call
 * returns normally.
 */
#include "client.h"

#include "curltransport.h"
#include "envelopereader.h"
#include "invokableregistry.h"
#include "soaperror.h"
#include "xmlelement.h"

#include <QHash>
#include <QUrl>

namespace platform::soap {

Client::Client(TransportOptions options, std::shared_ptr<Transport> transport, WriteOptions writeOptions)
    : m_options(std::move(options))
    , m_transport(transport ? std::move(transport) : std::make_shared<CurlTransport>())
    , m_writeOptions(writeOptions)
{
}

namespace {

// The parameters of a plain HTTP operation as "name=value&...", each value
// the parameter's text, percent-encoded.
QByteArray formOf(const OperationInfo &op, const void *in)
{
    QByteArray form;
    for (std::size_t i = 0; i < op.paramCount; ++i) {
        const FieldInfo &p = op.params[i];
        if (p.direction == Direction::Out)
            continue;
        // Checked before the cast below, which is valid only for a QString.
        if (p.kind != Kind::Text)
            throw SoapError(QStringLiteral("Parameter %1 of %2 is not text: the plain HTTP bindings send text only")
                                .arg(QString::fromUtf8(p.name), QString::fromUtf8(op.name)));
        const QString &value = *static_cast<const QString *>(p.access.storage(const_cast<void *>(in)));
        if (!form.isEmpty())
            form += '&';
        // Encoding keeps separators inside a value apart from those of the form: name "nome" with
        // value "a b&c" gives nome=a%20b%26c.
        form += QUrl::toPercentEncoding(QString::fromUtf8(p.name)) + '=' + QUrl::toPercentEncoding(value);
    }
    return form;
}

} // namespace

void Client::invokeHttp(const InterfaceInfo &iface, const OperationInfo &op, const void *in, void *out)
{
    // The operation's page beside the service's: ".../Service.asmx/Autenticar".
    QByteArray url = m_options.endpoint.toUtf8();
    if (!url.endsWith('/'))
        url += '/';
    url += QUrl::toPercentEncoding(QString::fromUtf8(op.name));
    // Built before the request goes out, so a parameter that is not text stops the call with
    // nothing sent.
    const QByteArray form = formOf(op, in);
    const HttpReply reply = iface.style == Style::HttpGet
        ? m_transport->get(m_options, form.isEmpty() ? url : url + '?' + form)
        : m_transport->postForm(m_options, url, form);
    if (reply.status < 200 || reply.status >= 300)
        throw SoapError(QStringLiteral("HTTP call %1 answered HTTP status %2%3")
                            .arg(QString::fromUtf8(op.name))
                            .arg(reply.status)
                            .arg(reply.body.trimmed().isEmpty()
                                     ? QString()
                                     : QStringLiteral(": ") + QString::fromUtf8(reply.body.trimmed().left(300))));
    // Without a declared result the body is not parsed and out stays untouched.
    if (!op.hasResult)
        return;
    // The answer is a plain XML document whose root is the result.
    const XmlElement root = XmlElement::parse(reply.body);
    if (root.name == QLatin1String("Envelope"))
        throw SoapError(QStringLiteral("HTTP call %1 was answered with a SOAP envelope, not the plain XML of its binding")
                            .arg(QString::fromUtf8(op.name)));
    QHash<QString, const XmlElement *> ids;
    EnvelopeReader::readField(op.outputs[0], out, root, ids);
}

void Client::invoke(const InterfaceInfo &iface, const OperationInfo &op, const void *in, void *out)
{
    if (iface.style == Style::HttpGet || iface.style == Style::HttpPost) {
        invokeHttp(iface, op, in, out);
        return;
    }
    const QByteArray request = EnvelopeWriter(m_writeOptions).request(iface, op, in);
    const QByteArray action = InvokableRegistry::instance().soapAction(iface, op.name).toUtf8();
    const HttpReply reply = m_transport->post(m_options, action, "text/xml; charset=utf-8", request);
    if (reply.status < 200 || reply.status >= 300) {
        // A SOAP 1.1 fault comes with status 500; any other failure is reported by its status.
        if (reply.body.trimmed().startsWith('<')) {
            // A fault found in the body reaches the caller as it is. Any other SoapError is
            // swallowed, so that the HTTP status is reported below instead; a body that reads as a
            // normal response ends there too.
            try {
                EnvelopeReader().response(op, reply.body, out);
            } catch (const SoapFault &) {
                throw;
            } catch (const SoapError &) {
            }
        }
        throw SoapError(QStringLiteral("SOAP call %1 answered HTTP status %2").arg(QString::fromUtf8(op.name)).arg(reply.status));
    }
    // On a success status, errors in the reply, faults included, go straight to the caller.
    EnvelopeReader().response(op, reply.body, out);
}

} // namespace platform::soap
