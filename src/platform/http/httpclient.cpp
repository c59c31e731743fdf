/*
 * Turns a Request into one blocking libcurl transfer and hands back the peer's answer as a
 * Response. send() converts the request's texts to bytes, picks one of three body modes (multipart
 * form, plain GET, raw body), sets the options and performs the transfer, while collect() gathers
 * the incoming bytes. A failed transfer is classified by kindOf() and thrown with the host text
 * that hostOf() extracts. Each call makes its own curl handle, so no option or connection carries
 * over to the next request.
 */
#include "httpclient.h"

#include "httperror.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <vector>

namespace platform::http {

namespace {

// Held as a function static in send(), so the language runs this process-wide set-up once, at the
// first call, even when several threads arrive together.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// libcurl calls this for each chunk that arrives, so it appends; returning a count other than the
// one offered would abort the transfer.
size_t collect(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Codes without a case of their own, such as a failed name lookup, end up as Other.
HttpError::Kind kindOf(CURLcode rc)
{
    switch (rc) {
    case CURLE_COULDNT_CONNECT:
        return HttpError::Kind::ConnectionRefused;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Kind::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpError::Kind::Tls;
    default:
        return HttpError::Kind::Other;
    }
}

// The host and port of a URL, for messages: never the path, query or user part.
QString hostOf(const QString &url)
{
    const QUrl parsed(url);
    // A URL that does not parse is replaced by a fixed text, so its raw form never reaches a
    // message.
    if (!parsed.isValid() || parsed.host().isEmpty())
        return QStringLiteral("(endereço inválido)");
    // port() is -1 when the URL names none; host "peer" with port 8443 gives "peer:8443".
    return parsed.port() > 0 ? parsed.host() + QLatin1Char(':') + QString::number(parsed.port()) : parsed.host();
}

} // namespace

Response send(const Request &request)
{
    static CurlGlobal global;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw HttpError(HttpError::Kind::Other, QStringLiteral("Não foi possível iniciar uma sessão HTTP"));
    CURL *c = curl.get();

    const QByteArray url = request.url.toUtf8();
    const QByteArray method = request.method.toUpper();
    const QByteArray caFile = request.caFile.toLocal8Bit();
    const QByteArray user = request.user.toUtf8();
    const QByteArray password = request.password.toUtf8();

    curl_slist *headers = nullptr;
    for (const auto &[name, value] : request.headers)
        headers = curl_slist_append(headers, QByteArray(name + ": " + value).constData());
    // A header name with nothing after the colon removes curl's own "Expect: 100-continue", which
    // could hold back a larger body while waiting for the peer.
    headers = curl_slist_append(headers, "Expect:");
    // curl keeps only the pointer to this list, so it has to live until the transfer ends; the
    // guard also frees it when an error is thrown.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerGuard(headers, &curl_slist_free_all);

    Response response;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(nullptr, &curl_mime_free);
    std::vector<QByteArray> keep;   // curl reads the texts during the transfer
    if (!request.form.isEmpty()) {
        mime.reset(curl_mime_init(c));
        for (const FormPart &part : request.form) {
            curl_mimepart *p = curl_mime_addpart(mime.get());
            // Growing the vector moves the QByteArray objects but not their character buffers, so
            // pointers taken earlier stay valid.
            keep.push_back(part.name);
            curl_mime_name(p, keep.back().constData());
            if (part.filePath.isEmpty()) {
                // The explicit length lets a value contain zero bytes.
                curl_mime_data(p, part.value.constData(), size_t(part.value.size()));
            } else {
                keep.push_back(QFile::encodeName(part.filePath));
                curl_mime_filedata(p, keep.back().constData());
                keep.push_back(part.contentType.isEmpty() ? QByteArray("application/octet-stream") : part.contentType);
                curl_mime_type(p, keep.back().constData());
            }
        }
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
        // MIMEPOST already implies POST; a custom request changes only the method word, not how
        // the body is sent.
        if (method != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
    } else if (method == "GET" && request.body.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        // Also taken by a bodiless DELETE or PUT. A DELETE with 20 bytes goes through the POST
        // path with size 20 and has its method word replaced below.
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // curl does not copy these bytes; they stay valid because the call blocks while the
        // caller's request exists.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        if (method != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // Keeps curl from using signals for its time-outs, which would be unsuitable in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    if (request.ignoreProxy)
        curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &response.body);

    const CURLcode rc = curl_easy_perform(c);
    // An HTTP 404 or 500 still gives CURLE_OK here and is returned as a normal response.
    if (rc != CURLE_OK) {
        const HttpError::Kind kind = kindOf(rc);
        QString what;
        switch (kind) {
        case HttpError::Kind::ConnectionRefused:
            what = QStringLiteral("conexão recusada");
            break;
        case HttpError::Kind::Timeout:
            what = QStringLiteral("tempo de espera esgotado");
            break;
        default:
            what = QString::fromUtf8(curl_easy_strerror(rc));
            break;
        }
        throw HttpError(kind, QStringLiteral("Falha na comunicação com %1: %2").arg(hostOf(request.url), what));
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    // The text belongs to the curl handle and is null when the peer sent no Content-Type, so it is
    // copied before the handle goes away.
    char *type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    if (type)
        response.contentType = type;
    return response;
}

QString encodeQueryValue(const QString &text)
{
    // The encoded form is pure ASCII, so Latin-1 loses nothing: "é" becomes "%C3%A9" and a space
    // "%20".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace platform::http
