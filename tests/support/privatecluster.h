#pragma once

#include <string>

namespace xarvo::test {

// A PostgreSQL 15 cluster of one test's own, for tests in which the server
// must go away (stopped, restarted, frozen): never the shared cluster of
// scripts/test. initdb into a temporary folder, a server listening only on
// a socket in that folder (trust authentication, reachable by nobody else),
// removed again at destruction. Run as root, the server runs as "postgres".
class PrivateCluster {
public:
    PrivateCluster();
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster &) = delete;
    PrivateCluster &operator=(const PrivateCluster &) = delete;

    // False when initdb or the first start failed (the test should fail).
    bool ready() const { return m_ready; }
    const std::string &error() const { return m_error; }

    bool start();
    // Fast shutdown: sessions are ended, the server is gone until start().
    bool stop();

    // Loads db/ into a new database `name` as scripts/lib.sh does for the
    // demo database (the demo roles first).
    bool loadSchema(const std::string &name);

    std::string dsn(const std::string &database = "postgres", const std::string &role = "xarvo_admin") const;

    // Sends a signal to a server process (a backend's pid): SIGSTOP freezes it.
    bool signal(int pid, int signal) const;

private:
    bool run(const std::string &command, bool asOwner);

    std::string m_dir;
    int m_port = 0;
    bool m_ready = false;
    std::string m_error;
};

} // namespace xarvo::test
