#pragma once

#include "platform/db/pgvalue.h"
#include "platform/db/result.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct pg_conn;

namespace platform::db {

class DbError;

/// One database connection (a libpq `PGconn*`) and the statements run on it.
///
/// Ownership is explicit. `adopt()` wraps a connection somebody else opened
/// (the host's): the session never closes it. `open()` connects from a libpq
/// connection string and the session closes the connection when destroyed.
///
/// Transactions belong to the connection, not to this object: `inTransaction()`
/// asks libpq, so a transaction the host began with a raw statement is seen.
/// Use `Transaction` (transaction.h) for a scope that must commit or roll back,
/// and `Savepoint` (savepoint.h) around a statement whose error is swallowed:
/// PostgreSQL aborts the whole transaction on any error, so without a
/// savepoint every later statement of that transaction would fail.
///
/// The `exec*` helpers take SQL with `$1`, `$2`... placeholders and the values
/// in order; values are always bound, never spliced (see pgvalue.h for how a
/// QVariant travels). For `:name` parameters use `Query`.
/// Every failure throws `DbError`.
class Session {
public:
    enum class Ownership { Adopted, Owned };

    /// Wraps the host's open connection; the session never closes it.
    static std::unique_ptr<Session> adopt(pg_conn *conn);
    /// Connects with a libpq connection string; the session owns the connection.
    /// Throws DbError (SQLSTATE 08006) when the connection fails.
    static std::unique_ptr<Session> open(const std::string &conninfo);

    Session(pg_conn *conn, Ownership ownership);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    pg_conn *handle() const { return m_conn; }
    Ownership ownership() const { return m_ownership; }
    /// True while the connection is usable.
    bool isConnected() const;

    /// True when a transaction is open on the connection (also an aborted
    /// one, or one the host began), as libpq reports it.
    bool inTransaction() const;
    /// True when the open transaction is aborted by an earlier error.
    bool transactionAborted() const;

    /// BEGIN. Throws when a transaction is already open.
    void begin();
    /// COMMIT. Throws DbError when no transaction is open, and when the
    /// transaction was aborted (the server answers such a COMMIT with a
    /// ROLLBACK; we report it as the failure it is, SQLSTATE 25P02).
    void commit();
    /// ROLLBACK (no-op when no transaction is open).
    void rollback();

    /// Runs one statement with `$n` placeholders. Returns its result.
    Result exec(const QString &sql, const QVariantList &params = {});
    /// Runs one statement and returns the number of rows it touched.
    qint64 command(const QString &sql, const QVariantList &params = {});
    /// First column of the first row; an invalid QVariant (null) when there is
    /// no row or the value is null.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    /// Lower level: runs one statement already in `$n` form with converted
    /// parameters; `statement` is what an error reports.
    Result execParams(const QByteArray &sqlUtf8, const std::vector<PgParam> &params,
                      const QString &statement);
    /// The same, handing the rows over as they arrive, one result of one row
    /// at a time (the first call may have none, only the columns), so a
    /// large result is never held whole. On an error no further call is
    /// made and DbError is thrown (rows handed over before it stand).
    void execRows(const QByteArray &sqlUtf8, const std::vector<PgParam> &params, const QString &statement,
                  const std::function<void(const Result &rows)> &onRows);
    /// Runs a script of several statements without parameters (simple protocol).
    void execScript(const QString &sql);
    /// Runs `exec` inside a savepoint; on a database error the savepoint is
    /// rolled back (the transaction stays usable), `error` receives the error
    /// and false is returned.
    bool tryExec(const QString &sql, const QVariantList &params = {}, DbError *error = nullptr);

    /// The connection's parameters as libpq reports them (PQconninfo), keyword
    /// to value, only those that are set. May hold "password": never log it.
    std::map<std::string, std::string> connectionParameters() const;
    /// A connection string with the same parameters, for a side connection
    /// (`Session::open(other.connectionString())`). May hold the password:
    /// keep it in memory only.
    std::string connectionString() const;
    /// True when the server asked for a password and one was sent.
    bool usedPassword() const;
    /// The database user of the connection (PQuser).
    QString user() const;
    /// Empty when the connection speaks what this layer reads and writes
    /// (client_encoding UTF8, DateStyle ISO); otherwise a sentence saying
    /// which setting differs. Connections opened here get the server's
    /// defaults, which are both; an adopted one may have been changed.
    QString settingsProblem() const;

    /// A number unique within this session, for savepoint names.
    int nextSavepointId() { return ++m_savepointCounter; }

private:
    pg_conn *m_conn = nullptr;
    Ownership m_ownership = Ownership::Adopted;
    int m_savepointCounter = 0;
};

} // namespace platform::db
