#pragma once

#include "database.h"
#include "suitedatabase.h"

#include "platform/db/session.h"

#include <memory>

// A suite sharing one database whose tests each run as the demo buyer, under
// the application role, with that session as the library's connection.
template <class Suite>
class OperatorSessionTest : public uitest::SuiteDatabaseTest<Suite> {
protected:
    void SetUp() override
    {
        m_session = platform::db::Session::open(this->s_db->dsn("comprador"));
        m_session->exec("SET ROLE xarvo_user");
        framework::setDataBase(m_session.get());
    }
    void TearDown() override { framework::setDataBase(nullptr); }

    std::unique_ptr<platform::db::Session> m_session;
};
