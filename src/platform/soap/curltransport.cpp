#include "curltransport.h"

#include "soaperror.h"

#include <curl/curl.h>

#include <memory>

namespace platform::soap {

namespace {

size_t collect(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// One exchange: POST of \a body when \a post, else GET; \a headers may be null.
HttpReply perform(const TransportOptions &options, const QByteArray &url, bool post, curl_slist *headers,
                  const QByteArray &body)
{
    static CurlGlobal global;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw SoapError(QStringLiteral("Cannot start an HTTP session"));
    const QByteArray caFile = options.caFile.toLocal8Bit();
    HttpReply reply;
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    if (post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(options.totalTimeoutMs));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK)
        throw SoapError(QStringLiteral("SOAP call to %1 failed: %2").arg(options.endpoint, QString::fromUtf8(curl_easy_strerror(rc))));
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    char *type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    if (type)
        reply.contentType = type;
    return reply;
}

void requireEndpoint(const TransportOptions &options)
{
    if (options.endpoint.isEmpty())
        throw SoapError(QStringLiteral("No endpoint address given for the SOAP call"));
}

} // namespace

HttpReply CurlTransport::post(const TransportOptions &options, const QByteArray &soapAction,
                              const QByteArray &contentType, const QByteArray &body)
{
    requireEndpoint(options);
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, QByteArray("Content-Type: " + contentType).constData());
    headers = curl_slist_append(headers, QByteArray("SOAPAction: \"" + soapAction + "\"").constData());
    headers = curl_slist_append(headers, "Expect:");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerGuard(headers, &curl_slist_free_all);
    return perform(options, options.endpoint.toUtf8(), true, headers, body);
}

HttpReply CurlTransport::get(const TransportOptions &options, const QByteArray &url)
{
    requireEndpoint(options);
    return perform(options, url, false, nullptr, {});
}

HttpReply CurlTransport::postForm(const TransportOptions &options, const QByteArray &url, const QByteArray &body)
{
    requireEndpoint(options);
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    headers = curl_slist_append(headers, "Expect:");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerGuard(headers, &curl_slist_free_all);
    return perform(options, url, true, headers, body);
}

} // namespace platform::soap
