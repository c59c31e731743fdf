#pragma once

#include "testdatabase.h"

#include "framework/database.h"
#include "platform/db/session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace itest {

// A suite sharing one database; each test runs as the demo buyer under the
// application role, with that session as the library's connection, and has
// an administrator's session to arrange rows and read what was written.
template <class Suite>
class IntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new xarvo::test::TestDatabase(Suite::DatabaseName); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        m_session = platform::db::Session::open(s_db->dsn("comprador"));
        m_session->exec("SET ROLE xarvo_user");
        m_session->exec("SELECT xarvo.set_nls_parameters()");
        framework::setDataBase(m_session.get());
        m_admin = platform::db::Session::open(s_db->dsn());
    }
    void TearDown() override
    {
        framework::setDataBase(nullptr);
        m_session.reset();
        m_admin.reset();
    }
    std::string operatorDsn() const { return s_db->dsn("comprador"); }
    // No integration API, resource or log row left from an earlier test.
    void clearIntegrationApis()
    {
        m_admin->execScript("DELETE FROM xarvo_mat.integracao_log; DELETE FROM xarvo_mat.integracao_recurso;"
                            " DELETE FROM xarvo_mat.integracao_api;");
    }

    static inline xarvo::test::TestDatabase *s_db = nullptr;
    std::unique_ptr<platform::db::Session> m_session;
    std::unique_ptr<platform::db::Session> m_admin;
};

} // namespace itest
