#pragma once

#include "framework/database.h"

#include "platform/db/session.h"
#include "platform/ui/slotguard.h"

#include "suitedatabase.h"

#include <QStringList>

#include <memory>

namespace frameworktest {

// A suite database (see uitest::SuiteDatabaseTest) and, per test, a session
// the library uses as its database. Descendants call openLibrarySession in
// their SetUp and, when they override TearDown, LibraryTest::TearDown last.
// The session itself goes with the fixture, after the descendant's queries.
template <class Suite>
class LibraryTest : public uitest::SuiteDatabaseTest<Suite> {
protected:
    // Opens m_session as role (the database's administrator when null) and
    // makes it the library's database.
    void openLibrarySession(const char *role = nullptr)
    {
        m_session = platform::db::Session::open(role ? this->s_db->dsn(role) : this->s_db->dsn());
        framework::setDataBase(m_session.get());
    }
    // From here to the end of the test, what reaches the error window is
    // collected in errors instead.
    void collectErrors()
    {
        m_previousHandler = platform::ui::setErrorHandler(
            [this](std::exception_ptr e) { errors << platform::ui::exceptionMessage(e); });
        m_collecting = true;
    }
    void TearDown() override
    {
        if (m_collecting)
            platform::ui::setErrorHandler(m_previousHandler);
        framework::setDataBase(nullptr);
    }

    std::unique_ptr<platform::db::Session> m_session;
    QStringList errors;

private:
    platform::ui::ErrorHandler m_previousHandler;
    bool m_collecting = false;
};

} // namespace frameworktest
