#pragma once

#include <QString>

namespace platform::db {

class Session;

/// A savepoint around statements whose error the caller swallows.
///
/// In PostgreSQL an error aborts the whole transaction; a savepoint confines
/// it. Destroyed without `release()`, the guard rolls back to the savepoint,
/// which undoes the statements since and makes the transaction usable again.
/// Outside a transaction it does nothing (each statement is its own
/// transaction there, so an error spoils nothing else).
///
///     {
///         Savepoint sp(session);
///         try { session.exec(sql); sp.release(); }
///         catch (const DbError &) { /* ignored on purpose */ }
///     }   // rolled back to the savepoint when the statement failed
class Savepoint {
public:
    explicit Savepoint(Session &session);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    /// Keeps the work done since the savepoint (RELEASE SAVEPOINT).
    void release();
    /// Undoes the work done since the savepoint now (ROLLBACK TO SAVEPOINT).
    void rollback();
    bool isActive() const { return m_active; }

private:
    Session &m_session;
    QString m_name;
    bool m_active = false;
};

} // namespace platform::db
