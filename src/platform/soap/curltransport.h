#pragma once

#include "transport.h"

namespace platform::soap {

/// HTTP(S) transport through the HTTP layer (platform/http): synchronous POST (and, for the plain HTTP
/// bindings, GET and form POST) with the connect and total
/// time-outs of the options, the peer's certificate and host name always
/// verified, no redirects followed (a SOAP POST must not silently move), and
/// nothing of the message logged. Throws SoapError on a transport failure.
class CurlTransport : public Transport
{
public:
    HttpReply post(const TransportOptions &options, const QByteArray &soapAction,
                   const QByteArray &contentType, const QByteArray &body) override;
    HttpReply get(const TransportOptions &options, const QByteArray &url) override;
    HttpReply postForm(const TransportOptions &options, const QByteArray &url, const QByteArray &body) override;
};

} // namespace platform::soap
