/*
 * Takes ownership when the session has no open transaction; a done flag then lets just one of
 * commit, rollback or the destructor end it.
 */
#include "platform/db/transaction.h"

#include "platform/db/session.h"

namespace platform::db {

Transaction::Transaction(Session &session) : m_session(session)
{
    if (!m_session.inTransaction()) {
        m_session.begin();
        m_owns = true;
    }
}

Transaction::~Transaction()
{
    if (m_owns && !m_done) {
        try {
            m_session.rollback();
        } catch (...) {
            // A broken connection has no transaction left to roll back.
        }
    }
}

void Transaction::commit()
{
    if (!m_owns || m_done)
        return;
    // Set before the call, so a commit that throws is not followed by a rollback.
    m_done = true;
    m_session.commit();
}

void Transaction::rollback()
{
    if (!m_owns || m_done)
        return;
    m_done = true;
    m_session.rollback();
}

} // namespace platform::db
