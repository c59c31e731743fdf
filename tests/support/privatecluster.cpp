/*
 * Runs a throwaway PostgreSQL server through shell commands: initdb, pg_ctl and psql, their output
 * gathered in commands.log. The constructor creates the temporary folder, the data directory and
 * the configuration, then starts the server; a failing step leaves m_ready false and the reason in
 * m_error. Data, logs and socket all live under m_dir, which dsn() therefore gives as the host.
 * Stopping keeps the data on disk for the next start(), while the destructor stops the server and
 * then deletes the folder. loadSchema() needs a running server.
 */
#include "privatecluster.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace xarvo::test {

namespace {

const std::string Bin = "/usr/lib/postgresql/15/bin/";

// Closes the quotes around each single quote, adds an escaped one and reopens them: it's becomes
// 'it'\''s'.
std::string shellQuoted(const std::string &text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

} // namespace

// The server programs refuse to run as root, so with asOwner a root caller switches to postgres.
// Success is exit status 0; m_error keeps the last failure and a later success does not clear it.
bool PrivateCluster::run(const std::string &command, bool asOwner)
{
    const std::string full = (asOwner && getuid() == 0 ? "runuser -u postgres -- " : "") + command;
    if (std::system((full + " >>" + m_dir + "/commands.log 2>&1").c_str()) == 0)
        return true;
    m_error = "failed: " + full + " (see " + m_dir + "/commands.log)";
    return false;
}

PrivateCluster::PrivateCluster()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char dir[] = "/tmp/xarvo-private-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        m_error = "mkdtemp failed";
        return;
    }
    m_dir = dir;
    // mkdtemp gives access to the creating user alone; without the chown, postgres could not enter
    // a folder made by root.
    if (getuid() == 0 && std::system(("chown postgres " + m_dir).c_str()) != 0) {
        m_error = "chown failed";
        return;
    }
    // The port only names the socket file: nothing listens on TCP.
    m_port = 5432;
    if (!run(Bin + "initdb -D " + m_dir + "/data --auth=trust -U xarvo_admin -E UTF8 --locale=C.UTF-8", true))
        return;
    // Appended last because PostgreSQL takes the last value of a repeated setting.
    std::ofstream conf(m_dir + "/data/postgresql.conf", std::ios::app);
    conf << "listen_addresses = ''\nport = " << m_port << "\n"
         << "unix_socket_directories = '" << m_dir << "'\n"
         << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
    // Flushes the settings to disk before the server reads them.
    conf.close();
    m_ready = start();
}

PrivateCluster::~PrivateCluster()
{
    if (m_dir.empty())
        return;
    // The result is ignored, since a test may already have stopped the server.
    run(Bin + "pg_ctl -D " + m_dir + "/data -m immediate -w stop", true);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

bool PrivateCluster::start()
{
    return run(Bin + "pg_ctl -D " + m_dir + "/data -l " + m_dir + "/server.log -w -t 60 start", true);
}

bool PrivateCluster::stop()
{
    return run(Bin + "pg_ctl -D " + m_dir + "/data -m fast -w -t 60 stop", true);
}

// Roles belong to the whole cluster, so a second call on the same one fails at CREATE ROLE. The
// name enters the SQL unquoted and is folded to lower case there, but not in dsn(name): pass it in
// lower case.
bool PrivateCluster::loadSchema(const std::string &name)
{
    // Without ON_ERROR_STOP psql would exit with 0 after a failed statement in a file, and run()
    // would report success.
    const std::string psql = Bin + "psql -X -q -v ON_ERROR_STOP=1 ";
    std::string roles;
    for (const char *role : {"xarvo", "comprador", "aprovador", "financeiro"})
        roles += std::string("CREATE ROLE ") + role + " LOGIN; ";
    if (!run(psql + shellQuoted(dsn()) + " -c " + shellQuoted(roles), false))
        return false;
    if (!run(psql + shellQuoted(dsn()) + " -c " + shellQuoted("CREATE DATABASE " + name + " OWNER xarvo"), false))
        return false;
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(std::string(XARVO_DB_DIR)))
        if (entry.path().extension() == ".sql")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the file names decide the load order, as text:
    // "10.sql" comes before "2.sql".
    std::sort(files.begin(), files.end());
    for (const auto &file : files)
        if (!run("PGOPTIONS='-c client_min_messages=warning' " + psql + shellQuoted(dsn(name)) + " -f " + shellQuoted(file.string()), false))
            return false;
    return run(psql + shellQuoted(dsn()) + " -c " + shellQuoted("ALTER DATABASE " + name + " SET search_path = xarvo, public"),
               false);
}

std::string PrivateCluster::dsn(const std::string &database, const std::string &role) const
{
    // libpq takes a host that begins with a slash as a socket directory.
    return "host=" + m_dir + " port=" + std::to_string(m_port) + " dbname=" + database + " user=" + role;
}

bool PrivateCluster::signal(int pid, int signal) const
{
    return ::kill(pid, signal) == 0;
}

} // namespace xarvo::test
