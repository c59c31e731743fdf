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
};

} // namespace platform::soap
