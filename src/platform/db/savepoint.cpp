#include "platform/db/savepoint.h"

#include "platform/db/session.h"

namespace platform::db {

Savepoint::Savepoint(Session &session) : m_session(session)
{
    if (!m_session.inTransaction())
        return;
    m_name = QStringLiteral("xarvo_sp_%1").arg(m_session.nextSavepointId());
    m_session.exec(QStringLiteral("SAVEPOINT ") + m_name);
    m_active = true;
}

Savepoint::~Savepoint()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (...) {
        // The transaction is gone already (ended by someone else or a lost
        // connection); there is nothing left to undo.
    }
}

void Savepoint::release()
{
    if (!m_active)
        return;
    m_active = false;
    m_session.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

void Savepoint::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // The transaction went with a lost connection: nothing left to undo.
    if (!m_session.inTransaction())
        return;
    m_session.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    m_session.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

} // namespace platform::db
