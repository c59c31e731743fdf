#pragma once

namespace platform::db {

class Session;

/// A transaction scope on a session.
///
/// The constructor begins a transaction only when none is open; when one is
/// (the caller's, an outer `Transaction`'s, the host's) the scope joins it and
/// leaves it alone: `commit()` then does nothing and destruction does not roll
/// back, because the transaction belongs to whoever began it. When this scope
/// began the transaction, destruction without `commit()` rolls it back, so an
/// early return or an exception never commits half-done work.
///
///     Transaction tx(session);
///     query.applyUpdates();
///     tx.commit();
class Transaction {
public:
    explicit Transaction(Session &session);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    /// Commits when this scope began the transaction; otherwise does nothing.
    /// Throws DbError when the commit fails (the transaction is then gone).
    void commit();
    /// Rolls back now when this scope began the transaction.
    void rollback();
    /// True when this scope began (and so ends) the transaction.
    bool ownsTransaction() const { return m_owns; }

private:
    Session &m_session;
    bool m_owns = false;
    bool m_done = false;
};

} // namespace platform::db
