// The HTTP layer against the scripted peer: what goes on the wire, statuses
// as answers, and each way a request gets no answer.

#include "httppeer.h"

#include "platform/http/httpclient.h"
#include "platform/http/httperror.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::http;
using itest::HttpPeer;
using json = nlohmann::json;

namespace {

// Sets finite limits, 10 s to connect and 20 s in all, so that a hanging peer fails the test
// instead of stalling the run.
Request request(const QByteArray &method, const QString &url)
{
    Request r;
    r.method = method;
    r.url = url;
    r.connectTimeoutMs = 10000;
    r.timeoutMs = 20000;
    return r;
}

// Sends the same request with three methods, as each must carry the body and headers unchanged.
TEST(HttpClient, sends_method_headers_basic_authentication_and_body)
{
    HttpPeer peer(json::array({{{"path", "/api/x"}, {"status", 201}, {"body", "{\"ok\":1}"}}}));
    for (const QByteArray method : {"POST", "PUT", "DELETE"}) {
        // The peer keeps recording across passes; without this the size check would fail on the
        // second method and got[0] would still be the POST.
        peer.clearRequests();
        Request r = request(method, peer.baseUrl() + "/api/x");
        r.addHeader("Content-Type", "application/json");
        r.addHeader("X-Token", "abc");
        // Basic credentials are split at the first colon, so one inside the password is harmless.
        // The accented letter shows that the UTF-8 bytes are what gets encoded.
        r.user = "usuário";
        r.password = "s3nh@:forte";
        r.body = "{\"a\":\"ç\"}";
        const Response response = send(r);
        EXPECT_EQ(response.status, 201);
        EXPECT_EQ(response.body, "{\"ok\":1}");
        const auto got = peer.requests();
        ASSERT_EQ(got.size(), 1u) << method.constData();
        EXPECT_EQ(got[0]["method"], method.toStdString());
        EXPECT_EQ(got[0]["body"], "{\"a\":\"ç\"}");
        EXPECT_EQ(got[0]["headers"]["Content-Type"], "application/json");
        EXPECT_EQ(got[0]["headers"]["X-Token"], "abc");
        EXPECT_EQ(got[0]["headers"]["Authorization"],
                  "Basic " + QByteArray("usuário:s3nh@:forte").toBase64().toStdString());
    }
}

// A 404 or 503 comes back as a Response with its body; HttpError is kept for requests that got no
// answer.
TEST(HttpClient, get_sends_no_body_and_error_statuses_are_answers)
{
    HttpPeer peer(json::array({{{"path", "/missing"}, {"status", 404}, {"body", "nada"}},
                               {{"path", "/fail"}, {"status", 503}, {"body", ""}}}));
    Response r = send(request("GET", peer.baseUrl() + "/missing?x=1"));
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "nada");
    r = send(request("GET", peer.baseUrl() + "/fail"));
    EXPECT_EQ(r.status, 503);
    const auto got = peer.requests();
    ASSERT_EQ(got.size(), 2u);
    // The peer records the query apart from the path, which is why the route for /missing matched
    // although ?x=1 was sent.
    EXPECT_EQ(got[0]["query"], "x=1");
    EXPECT_EQ(got[0]["body"], "");
}

TEST(HttpClient, a_refused_connection_is_told_apart)
{
    // Nothing listens on this port, so the connection is refused at once and the 10 s limit plays
    // no part.
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(itest::closedPort());
    try {
        send(request("POST", url));
        FAIL() << "no error";
    } catch (const HttpError &e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::ConnectionRefused);
        // The message names the host, so whoever reads it can see which address refused.
        EXPECT_TRUE(e.message().contains("127.0.0.1")) << e.message().toStdString();
    }
}

TEST(HttpClient, a_peer_that_never_answers_times_out)
{
    HttpPeer peer(json::array({{{"path", "/slow"}, {"delay", 60}, {"body", "late"}}}));
    Request r = request("GET", peer.baseUrl() + "/slow");
    // Shorter than the peer's 60 s delay and than the helper's 20 s. The connection itself
    // succeeds, so what expires is the wait for the answer.
    r.timeoutMs = 1500;
    try {
        send(r);
        FAIL() << "no error";
    } catch (const HttpError &e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::Timeout);
    }
}

// Makes the same request twice, and the only difference is the certificate file given to the
// second.
TEST(HttpClient, tls_peers_are_verified)
{
    QTemporaryDir dir;
    const QString cert = dir.filePath("cert.pem");
    const QString key = dir.filePath("key.pem");
    QProcess openssl;
    // Needs the openssl command on the path. The subject alternative name holds the IP address
    // because the peer is reached by address, not by name, and -nodes leaves the key without a
    // passphrase.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
    // The exit code is read only once the process has finished, as && stops at a failed wait.
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0) << openssl.readAllStandardError().toStdString();
    HttpPeer peer(json::array({{{"path", "/secure"}, {"body", "ok"}}}), cert, key);

    try {
        send(request("GET", peer.httpsUrl() + "/secure"));
        FAIL() << "an unknown certificate was accepted";
    } catch (const HttpError &e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::Tls) << e.message().toStdString();
    }
    Request trusted = request("GET", peer.httpsUrl() + "/secure");
    // A self-signed certificate is its own issuer, so naming it as the authority is enough for
    // verification to succeed.
    trusted.caFile = cert;
    EXPECT_EQ(send(trusted).body, "ok");
}

TEST(HttpClient, query_values_are_percent_encoded)
{
    // A space becomes %20 rather than +, the slash is encoded too, and é is written as its two
    // UTF-8 bytes, C3 and A9.
    EXPECT_EQ(encodeQueryValue("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    // Digits, point, hyphen, underscore and tilde need no encoding and pass unchanged.
    EXPECT_EQ(encodeQueryValue("12.345-6_7~"), "12.345-6_7~");
}

} // namespace
