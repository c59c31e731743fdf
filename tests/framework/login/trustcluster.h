#pragma once

#include <string>

namespace logintest {

// A throw-away PostgreSQL cluster that lets everyone in without a password
// (initdb --auth=trust), listening on 127.0.0.1 and a free port, removed
// again at destruction. Run as root, the server runs as "postgres".
class TrustCluster {
public:
    TrustCluster();
    ~TrustCluster();
    TrustCluster(const TrustCluster &) = delete;
    TrustCluster &operator=(const TrustCluster &) = delete;

    bool started() const { return m_started; }
    int port() const { return m_port; }
    std::string dsn() const;

private:
    std::string m_dir;
    int m_port = 0;
    bool m_started = false;
};

// A TCP port on 127.0.0.1 that nothing listens on (at the time of asking).
int freePort();

} // namespace logintest
