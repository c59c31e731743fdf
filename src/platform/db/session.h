#pragma once

#include "platform/db/pgvalue.h"
#include "platform/db/result.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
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

/// Time limits of a session's statements, in milliseconds (0: no limit).
///
/// `lockMs` bounds the wait for a row or table lock held by another session
/// (the server's lock_timeout), `statementMs` the run of one statement (the
/// server's statement_timeout). A server that stops answering altogether
/// (a frozen process) cannot enforce either, so the session itself gives up
/// waiting `graceMs` after `statementMs`. `connectMs` bounds re-establishing
/// a lost connection.
struct Timeouts {
    int lockMs = 10000;
    int statementMs = 120000;
    int graceMs = 5000;
    int connectMs = 10000;

    /// The defaults above, each replaced by the environment variable
    /// XARVO_LOCK_TIMEOUT, XARVO_STATEMENT_TIMEOUT or XARVO_CONNECT_TIMEOUT
    /// (seconds, decimals allowed; 0 turns a limit off) when it holds a number;
    /// the grace is half the statement limit, between 1 and 5 seconds.
    static Timeouts fromEnvironment();
};

/// Told when the first statement of a burst starts (true) and when the last
/// one ends (false): the user interface shows a busy cursor meanwhile. The
/// database layer knows no widgets; the interface installs the hook.
using BusyHook = std::function<void(bool busy)>;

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
///
/// **Waiting is bounded.** `applyTimeouts()` sets the server's lock and
/// statement time-outs; a lock held elsewhere or a statement running too
/// long ends in a DbError with a Portuguese message (ErrorCode::
/// LockNotAvailable, ErrorCode::QueryCanceled) and the statement changed
/// nothing. While a statement runs, the busy hook is on.
///
/// **A lost connection recovers.** When the connection breaks (server
/// restarted, network gone, no answer in time), the failing statement throws
/// a DbError whose `isConnectionLost()` is true. The next statement first
/// re-establishes the connection on the same `PGconn` (PQreset, so the
/// host's handle stays valid) and gives the new server session what the
/// old one had: the settings remembered by `rememberSessionState()` and the
/// time-outs, then the role. If the server is still away, that statement
/// throws again and nothing is run. A transaction open when the connection
/// broke is gone (the server rolled it back).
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

    /// Sets the server's lock_timeout and statement_timeout for this
    /// connection and keeps them for a re-established one. On an adopted
    /// connection the host's own values are given back when the session is
    /// destroyed.
    void applyTimeouts(const Timeouts &timeouts);
    const Timeouts &timeouts() const { return m_timeouts; }

    /// Takes note of what a re-established connection must get back: the
    /// current role, every server setting this session changed (SET,
    /// set_config) and the custom settings named in `customSettings` (the
    /// server does not list those; the names are kept for later calls).
    /// Call it after the steps that set the session up, and again when they
    /// change it.
    void rememberSessionState(const QStringList &customSettings = {});

    /// Installs the hook told when statements start and end; returns the
    /// previous one. Empty: none.
    static BusyHook setBusyHook(BusyHook hook);

    /// Keeps the busy hook on for a scope that runs several statements or
    /// waits on the connection by itself (pipelines).
    class Busy {
    public:
        Busy();
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;
    };

    /// Re-establishes the connection when it is broken (see above); throws
    /// DbError when that fails. Statements call it themselves.
    void ensureConnected(const QString &statement = {});

    /// For code that sends on the connection itself (pipelines): waits
    /// until the next result can be read without blocking, within the same
    /// limit as a statement. Throws DbError (`isConnectionLost()`) when the
    /// server does not answer in time or the connection breaks; the
    /// connection is then started afresh before the next statement.
    void awaitResult(const QString &statement);

private:
    // Sends with `send`, waits for the answer within the time limits and
    // returns the statement's result (the first failed one, else the last).
    Result run(const std::function<int()> &send, const QString &statement);
    void reconnect(const QString &statement);
    QDeadlineTimer answerDeadline() const;
    int answerLimitMs() const;
    void waitReady(const QDeadlineTimer &deadline, const QString &statement);
    void restoreSessionState();

    pg_conn *m_conn = nullptr;
    Ownership m_ownership = Ownership::Adopted;
    int m_savepointCounter = 0;
    // Set when the connection cannot be trusted any more (no answer in time).
    bool m_broken = false;
    Timeouts m_timeouts;
    bool m_timeoutsApplied = false;
    // The host's lock_timeout and statement_timeout, given back at the end.
    std::vector<std::pair<QString, QString>> m_hostValues;
    QString m_role;
    QStringList m_customSettings;
    std::vector<std::pair<QString, QString>> m_settings;
};

} // namespace platform::db
