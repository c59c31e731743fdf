#pragma once

#include <QString>

#include <stdexcept>

namespace platform::http {

/// A request that got no HTTP answer: the connection was refused, timed out,
/// the TLS check failed, the name did not resolve... An answer with any HTTP
/// status, 4xx and 5xx included, is not an error of this layer.
///
/// The message names the host and what went wrong; it never carries the
/// request's headers, credentials or body.
class HttpError : public std::runtime_error
{
public:
    enum class Kind {
        ConnectionRefused,  ///< nothing listens at the address
        Timeout,            ///< the connect or the total time-out ran out
        Tls,                ///< the peer's certificate or the TLS handshake failed
        Other,              ///< name resolution, a broken transfer, a bad URL...
    };

    HttpError(Kind kind, const QString &message);
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace platform::http
