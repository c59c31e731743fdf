/*
 * Carries SOAP and plain HTTP calls over the platform's HTTP layer, one exchange per call. The
 * public methods differ in URL, headers and verb; they refuse an empty endpoint, then hand over to
 * perform, which builds the request and turns an HttpError into a SoapError. No state is kept
 * between calls.
 */
#include "curltransport.h"

#include "soaperror.h"

#include "platform/http/httpclient.h"
#include "platform/http/httperror.h"

namespace platform::soap {

namespace {

// One exchange through the HTTP layer: POST of \a body when \a post, else GET.
HttpReply perform(const TransportOptions &options, const QByteArray &url, bool post,
                  const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body)
{
    platform::http::Request request;
    request.method = post ? "POST" : "GET";
    request.url = QString::fromUtf8(url);
    request.headers = headers;
    request.body = body;
    request.connectTimeoutMs = options.connectTimeoutMs;
    request.timeoutMs = options.totalTimeoutMs;
    request.caFile = options.caFile;
    request.ignoreProxy = false;   // SOAP services may sit behind the environment's proxy
    try {
        const platform::http::Response response = platform::http::send(request);
        // The status is passed on unjudged, so the caller decides what a 500 means.
        return {response.status, response.contentType, response.body};
    } catch (const platform::http::HttpError &error) {
        // The message names the configured endpoint, even when a different URL was requested.
        throw SoapError(QStringLiteral("SOAP call to %1 failed: %2").arg(options.endpoint, error.message()));
    }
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
    // The action goes out in double quotes: urn:a#Get is sent as "urn:a#Get", an empty action as a
    // bare pair of quotes.
    return perform(options, options.endpoint.toUtf8(), true,
                   {{"Content-Type", contentType}, {"SOAPAction", "\"" + soapAction + "\""}}, body);
}

HttpReply CurlTransport::get(const TransportOptions &options, const QByteArray &url)
{
    requireEndpoint(options);
    return perform(options, url, false, {}, {});
}

HttpReply CurlTransport::postForm(const TransportOptions &options, const QByteArray &url, const QByteArray &body)
{
    requireEndpoint(options);
    return perform(options, url, true, {{"Content-Type", "application/x-www-form-urlencoded"}}, body);
}

} // namespace platform::soap
