#pragma once

#include <libpq-fe.h>

#include <string>

namespace xarvo::test {

// A fresh database for one test suite, cloned from "xarvo_template" (the
// template that scripts/test loads from db/), dropped again at destruction.
//
// The server comes from the environment: XARVO_TEST_DSN is the libpq
// connection string of an administrative login (scripts/test sets it, and
// PGPASSFILE for its password). Without it the constructor fails the test:
// database suites never skip silently.
class TestDatabase {
public:
    explicit TestDatabase(const std::string &suite);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const std::string &name() const { return m_name; }

    // Connection string of this database for a login role (the demo roles of
    // scripts/lib.sh: xarvo_admin, xarvo, comprador, aprovador, financeiro).
    std::string dsn(const std::string &role = "xarvo_admin") const;

    // A new connection the caller must PQfinish; fails the test on error.
    PGconn *connect(const std::string &role = "xarvo_admin") const;

    // Runs statements as the administrator; fails the test on error.
    void exec(const std::string &sql) const;

private:
    std::string m_adminDsn;
    std::string m_name;
};

// The administrative connection string from XARVO_TEST_DSN (fails the test when unset).
std::string adminDsn();

} // namespace xarvo::test
