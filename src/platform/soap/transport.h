#pragma once

#include <QByteArray>
#include <QString>

namespace platform::soap {

/// What one HTTP exchange returned.
struct HttpReply {
    long status = 0;
    QByteArray contentType;
    QByteArray body;
};

/// Settings of a client's transport. There is no default endpoint: the caller
/// always supplies it.
struct TransportOptions {
    QString endpoint;
    int connectTimeoutMs = 15000;
    int totalTimeoutMs = 60000;
    /// Extra CA bundle file for the TLS peer check (empty: the system's).
    QString caFile;
};

/// Posts a SOAP request. Implementations must verify TLS peers.
class Transport
{
public:
    virtual ~Transport();
    virtual HttpReply post(const TransportOptions &options, const QByteArray &soapAction,
                           const QByteArray &contentType, const QByteArray &body) = 0;

    /// The plain HTTP bindings of a service (a description's HTTP GET and
    /// POST interfaces): a GET of \a url (query string included), or a POST
    /// of the form \a body ("application/x-www-form-urlencoded") to \a url.
    /// A transport that offers only SOAP posts throws SoapError.
    virtual HttpReply get(const TransportOptions &options, const QByteArray &url);
    virtual HttpReply postForm(const TransportOptions &options, const QByteArray &url, const QByteArray &body);
};

} // namespace platform::soap
