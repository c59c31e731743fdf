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
    // Stores a restriction of this session's login ("no_insert",
    // "no_update" or "no_delete"; 1 = denied) in its user row, where the
    // library reads it. The login's row goes again at the end of the test.
    void restrict(const char *column, const char *value)
    {
        m_session->exec("INSERT INTO xarvo.usuario (usuario) VALUES (xarvo.usuario()) ON CONFLICT (usuario) DO NOTHING");
        m_session->exec(QStringLiteral("UPDATE xarvo.usuario SET %1 = $1 WHERE usuario = xarvo.usuario()")
                            .arg(QString::fromLatin1(column)),
                        {QString::fromLatin1(value).toInt()});
        m_restricted = true;
    }
    void TearDown() override
    {
        if (m_restricted)
            m_session->exec("DELETE FROM xarvo.usuario WHERE usuario = xarvo.usuario()");
        if (m_collecting)
            platform::ui::setErrorHandler(m_previousHandler);
        framework::setDataBase(nullptr);
    }

    std::unique_ptr<platform::db::Session> m_session;
    QStringList errors;

private:
    platform::ui::ErrorHandler m_previousHandler;
    bool m_collecting = false;
    bool m_restricted = false;
};

} // namespace frameworktest
