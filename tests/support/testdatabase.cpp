/*
 * Gives a test suite its own database, cloned from a template on the server that XARVO_TEST_DSN
 * names. The constructor builds a unique name, creates the clone over an administrative
 * connection, then opens a second one to the clone itself to shift its demo rows. Later
 * connections reuse the administrative string with the database and role added, and the destructor
 * drops the clone. The local helpers report errors by throwing; connect() and exec() also record a
 * gtest failure before they rethrow.
 */
#include "testdatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace xarvo::test {

namespace {

// libpq lets the last value of a repeated keyword win, so an appended dbname or user replaces one
// already in the string. This needs the key=value form, and a value without spaces.
std::string withParam(const std::string &dsn, const std::string &key, const std::string &value)
{
    return dsn + " " + key + "=" + value;
}

PGconn *connectOrThrow(const std::string &dsn)
{
    PGconn *conn = PQconnectdb(dsn.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        // A failed connection still returns an object to free, and it owns the message: copy
        // first, then PQfinish.
        std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("cannot connect to the test server: " + message);
    }
    return conn;
}

void execOrThrow(PGconn *conn, const std::string &sql)
{
    PGresult *res = PQexec(conn, sql.c_str());
    const auto status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string message = PQresultErrorMessage(res);
        PQclear(res);
        throw std::runtime_error(message + " in: " + sql);
    }
    PQclear(res);
}

// Builds a name valid in SQL without quotes: suite "Pedido-Itens" in process 4242 gives
// "t_pedido_itens_4242_0" on the first call. The process id keeps parallel test programs apart,
// the counter the databases within one.
std::string safeName(const std::string &suite)
{
    static std::atomic<int> counter{0};
    std::string name = "t_";
    for (char c : suite)
        name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    // Leaves room for both numbers within PostgreSQL's 63-byte limit, past which names are cut and
    // could become equal.
    name = name.substr(0, 40);
    name += "_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    return name;
}

} // namespace

std::string adminDsn()
{
    const char *dsn = std::getenv("XARVO_TEST_DSN");
    // An empty variable counts as unset.
    if (!dsn || !*dsn) {
        ADD_FAILURE() << "XARVO_TEST_DSN is not set: run the suite through scripts/test";
        throw std::runtime_error("XARVO_TEST_DSN is not set");
    }
    return dsn;
}

TestDatabase::TestDatabase(const std::string &suite)
    : m_adminDsn(adminDsn())
    , m_name(safeName(suite))
{
    PGconn *conn = connectOrThrow(m_adminDsn);
    // Two suites cloning the template at the same instant can collide; retry briefly.
    for (int attempt = 0;; ++attempt) {
        try {
            execOrThrow(conn, "CREATE DATABASE " + m_name + " TEMPLATE xarvo_template OWNER xarvo");
            // Per-database settings are not copied from the template.
            execOrThrow(conn, "ALTER DATABASE " + m_name + " SET search_path = xarvo, public");
            break;
        } catch (const std::exception &e) {
            // The waits grow from 100 ms by 20 ms each; after 51 failed tries, about 30 seconds of
            // waiting in all, the last error goes to the caller.
            if (attempt >= 50) {
                PQfinish(conn);
                ADD_FAILURE() << e.what();
                throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100 + 20 * attempt));
        }
    }
    PQfinish(conn);
    // A template loaded on an earlier day: the demo rows move to today first.
    PGconn *copy = connectOrThrow(withParam(m_adminDsn, "dbname", m_name));
    try {
        execOrThrow(copy, "SELECT xarvo.desloca_datas_demo()");
    } catch (const std::exception &e) {
        PQfinish(copy);
        ADD_FAILURE() << e.what();
        throw;
    }
    PQfinish(copy);
}

TestDatabase::~TestDatabase()
{
    // An exception leaving a destructor would end the whole test program.
    try {
        PGconn *conn = connectOrThrow(m_adminDsn);
        // FORCE ends sessions still open on the database, which would otherwise block the drop.
        execOrThrow(conn, "DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
        PQfinish(conn);
    } catch (const std::exception &) {
        // Left behind on a broken server; the next scripts/test run starts afresh anyway.
    }
}

std::string TestDatabase::dsn(const std::string &role) const
{
    return withParam(withParam(m_adminDsn, "dbname", m_name), "user", role);
}

PGconn *TestDatabase::connect(const std::string &role) const
{
    try {
        return connectOrThrow(dsn(role));
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
        throw;
    }
}

void TestDatabase::exec(const std::string &sql) const
{
    // Stays outside the try because connect() records its own failure, which would otherwise be
    // reported twice.
    PGconn *conn = connect();
    try {
        execOrThrow(conn, sql);
    } catch (const std::exception &e) {
        PQfinish(conn);
        ADD_FAILURE() << e.what();
        throw;
    }
    PQfinish(conn);
}

} // namespace xarvo::test
