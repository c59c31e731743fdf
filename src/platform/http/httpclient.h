#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace platform::http {

/// One part of a multipart/form-data body: a text field, or a local file
/// sent with its name and a content type.
struct FormPart {
    QByteArray name;
    QByteArray value;
    QString filePath;        ///< set for a file part
    QByteArray contentType;  ///< of a file part; empty: application/octet-stream
};

/// One HTTP request.
///
/// `body` is sent as it stands with any method (a DELETE may carry one); an
/// empty body with GET sends none. Basic authentication is used when `user`
/// is not empty. TLS peers are always verified (certificate and host name);
/// `caFile` adds a CA bundle for a private peer. Redirects are not followed.
struct Request {
    QByteArray method = "GET";
    QString url;
    /// Header lines in order, name and value ("Content-Type", "application/json").
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString user;
    QString password;
    int connectTimeoutMs = 15000;
    /// Whole exchange, connection included.
    int timeoutMs = 60000;
    QString caFile;
    /// A multipart/form-data body (sent instead of `body` when not empty);
    /// the Content-Type with its boundary is set by the layer.
    QList<FormPart> form;
    /// Goes straight to the peer, whatever proxy the environment names.
    bool ignoreProxy = true;

    void addHeader(const QByteArray &name, const QByteArray &value) { headers.append({name, value}); }
};

/// What the peer answered.
struct Response {
    long status = 0;
    QByteArray contentType;
    QByteArray body;

    bool isSuccess() const { return status >= 200 && status <= 299; }
};

/// Sends the request and waits for the whole answer. Any HTTP status is a
/// response; a request that gets none throws HttpError (httperror.h).
Response send(const Request &request);

/// `text` percent-encoded for a URL query value (RFC 3986 unreserved
/// characters kept, UTF-8 bytes otherwise encoded).
QString encodeQueryValue(const QString &text);

} // namespace platform::http
