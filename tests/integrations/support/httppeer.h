#pragma once

#include <nlohmann/json.hpp>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace itest {

// The scripted HTTP peer (peer/httppeer.py) as a process of the test: started
// on a free port of 127.0.0.1, stopped with the object.
class HttpPeer
{
public:
    explicit HttpPeer(const nlohmann::json &routes = nlohmann::json::array());
    // An HTTPS peer with a certificate for 127.0.0.1 (PEM files).
    HttpPeer(const nlohmann::json &routes, const QString &certFile, const QString &keyFile);
    ~HttpPeer();

    // Replaces the replies (read by the peer at its next request).
    void setRoutes(const nlohmann::json &routes);
    // The requests received so far, oldest first.
    std::vector<nlohmann::json> requests() const;
    void clearRequests();
    int port() const { return m_port; }
    QString baseUrl() const;
    QString httpsUrl() const;

private:
    void start(const QStringList &extra);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

// A port of 127.0.0.1 where nothing listens (bound, then closed again).
int closedPort();

} // namespace itest
