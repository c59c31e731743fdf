#pragma once

#include "envelopewriter.h"
#include "transport.h"
#include "typeinfo.h"

#include <memory>

namespace platform::soap {

// The SOAP runtime in short (details in the headers named):
//
// Text forms the contracts leave open (valuetext.h, xsdatetime.h, xsdecimal.h):
// - dateTime: "yyyy-MM-ddTHH:mm:ss[.zzz]" and always a zone, "Z" for UTC or
//   "+hh:mm"/"-hh:mm"; read in any xsd:dateTime form, no zone = local time.
// - decimal: digits kept as text, "-", ".", no exponent, never a comma.
// - double: shortest round-trip text with "." ("0.1", "1e+20"), "INF", "-INF", "NaN".
// - boolean "true"/"false" ("1"/"0" read); array of byte: base64.
// Unknown elements in a response are skipped with their content; fields are
// matched by local name in any order (envelopereader.h). Messages are UTF-8.
// A value that does not parse as its kind is an error naming the element,
// never a silent zero.

/// Calls the operations of one registered interface at one endpoint. The
/// generated typed clients hold one and pass their argument and result blocks.
///
/// Messages are always UTF-8 (declared in the XML declaration and in the
/// Content-Type charset), whatever encoding the interface registered; the
/// registered encoding is kept in the registry for information. The SOAP action
/// header is the registered template with the operation's name.
class Client
{
public:
    explicit Client(TransportOptions options, std::shared_ptr<Transport> transport = nullptr,
                    WriteOptions writeOptions = {});

    /// Sends `operation` with the argument block `in`, reads the answer into `out`.
    /// Throws SoapFault for a fault, SoapError for anything else that fails.
    ///
    /// The plain HTTP GET and POST bindings of a description (Style::HttpGet,
    /// Style::HttpPost) take the operation's page, the endpoint followed by
    /// "/" and the operation's name; every parameter goes as text under its
    /// name, percent-encoded, in the query string (GET) or in a form body
    /// (POST, "application/x-www-form-urlencoded"). The answer is a plain XML
    /// document whose root element is the result, read as a SOAP result is;
    /// an operation without a result reads nothing. A status outside 2xx is
    /// a SoapError with the status and the start of the answer's text.
    void invoke(const InterfaceInfo &iface, const OperationInfo &operation, const void *in, void *out);

    const TransportOptions &options() const { return m_options; }

private:
    void invokeHttp(const InterfaceInfo &iface, const OperationInfo &operation, const void *in, void *out);

    TransportOptions m_options;
    std::shared_ptr<Transport> m_transport;
    WriteOptions m_writeOptions;
};

} // namespace platform::soap
