/*
 * Sets up a temporary PostgreSQL server that accepts connections without a password, for as long
 * as a TrustCluster object lives. The constructor creates the data directory and starts the server
 * on a free port; the destructor stops it and deletes the directory.
 */
#include "trustcluster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace logintest {

namespace {

const std::string Bin = "/usr/lib/postgresql/15/bin/";

// The PostgreSQL server programs refuse to run as root, so root hands the command to the postgres
// user.
std::string asOwner(const std::string &command)
{
    return getuid() == 0 ? "runuser -u postgres -- " + command : command;
}

int run(const std::string &command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

} // namespace

int freePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname() then tells which one it took.
    addr.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr *>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

TrustCluster::TrustCluster()
{
    char dir[] = "/tmp/xarvo-trust-XXXXXX";
    // mkdtemp() writes the final name into the array, which must therefore be writable.
    if (mkdtemp(dir) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_dir = dir;
    if (getuid() == 0)
        run("chown postgres " + m_dir);
    m_port = freePort();
    // On failure m_started is not set here, and the destructor still removes the directory.
    if (run(asOwner(Bin + "initdb -D " + m_dir + "/data --auth=trust -U postgres")) != 0)
        return;
    const std::string options = "-p " + std::to_string(m_port) + " -k " + m_dir
        + " -c listen_addresses=127.0.0.1 -c fsync=off";
    m_started = run(asOwner(Bin + "pg_ctl -D " + m_dir + "/data -l " + m_dir + "/log -w -t 60 -o \""
                            + options + "\" start"))
        == 0;
}

TrustCluster::~TrustCluster()
{
    if (m_started)
        run(asOwner(Bin + "pg_ctl -D " + m_dir + "/data -m immediate -w stop"));
    run("rm -rf " + m_dir);
}

std::string TrustCluster::dsn() const
{
    return "host=127.0.0.1 port=" + std::to_string(m_port) + " user=postgres dbname=postgres";
}

} // namespace logintest
