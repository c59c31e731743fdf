/*
 * Runs SQL on one libpq connection with bounded waits, and brings a broken connection back before
 * the next statement. Parameterised calls and scripts funnel into one routine that sends, polls
 * the socket and reads results until libpq has no more; the row-by-row path does the same with its
 * own loop. A time-out or an unfinished exchange marks the connection as broken, and that mark,
 * with libpq's own status, decides whether the next statement reconnects first. Reconnecting
 * replays the remembered settings, time-outs and role through the ordinary statement path, so the
 * session setup must have been recorded beforehand. The busy hook and its depth counter are shared
 * by all sessions.
 */
#include "platform/db/session.h"

#include "platform/db/dberror.h"
#include "platform/db/savepoint.h"

#include <QDeadlineTimer>

#include <libpq-fe.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace platform::db {

namespace {

// A function-local static, so the hook is constructed on first use whatever the order in which
// other statics are initialised.
BusyHook &busyHook()
{
    static BusyHook hook;
    return hook;
}

// Number of Busy scopes open over all sessions; the hook hears only the changes between 0 and 1.
int g_busyDepth = 0;

// Reads seconds and returns milliseconds: "2.5" gives 2500 and "0" gives 0, while an unset, empty,
// negative or non-numeric value gives the fallback.
int environmentMs(const char *name, int fallback)
{
    const QByteArray text = qgetenv(name).trimmed();
    bool ok = false;
    const double seconds = QString::fromLatin1(text).toDouble(&ok);
    if (text.isEmpty() || !ok || !std::isfinite(seconds) || seconds < 0)
        return fallback;
    // Capped at one day (86,400,000 ms) before the cast, since converting a double beyond the
    // range of int is undefined.
    return static_cast<int>(std::min(seconds * 1000.0, 24.0 * 3600 * 1000));
}

// Waits until the socket can be read (or written); false when the deadline
// passed first. Interrupted waits are resumed.
bool waitSocket(PGconn *conn, bool forWrite, const QDeadlineTimer &deadline)
{
    pollfd p{};
    p.fd = PQsocket(conn);
    // Reading is watched even while writing: a server blocked on sending its own output may take
    // no more input until that output is read.
    p.events = static_cast<short>(POLLIN | (forWrite ? POLLOUT : 0));
    for (;;) {
        // remainingTime() is 0 once the deadline has passed and -1 for a deadline that lasts
        // forever, which poll also takes as no limit.
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0)
            return false;
        // The wait is cut to 2^30 ms so that it fits poll's int. A poll that ends early or times
        // out goes round again, and the remaining time decides.
        const int r = ::poll(&p, 1, remaining < 0 ? -1 : static_cast<int>(std::min<qint64>(remaining, 1 << 30)));
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return true; // let libpq report the broken socket
    }
}

// COPY states and single-row results count as failures here, so execRows tests its statuses
// itself. A null result also fails, as libpq reports it as a fatal error.
bool failed(const PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY;
}

// Settings a re-established session must not copy from the old one: the
// role goes last and apart, the time-outs come from applyTimeouts, and the
// key of the session-private rows belongs to one server session only.
const QString RememberedSettings = QStringLiteral(
    "SELECT name, current_setting(name) FROM pg_settings WHERE source = 'session' "
    "AND name NOT IN ('role', 'session_authorization', 'xarvo.session_key', 'lock_timeout', "
    "'statement_timeout', 'transaction_isolation', 'transaction_read_only', 'transaction_deferrable') "
    "ORDER BY name");

// Quotes a value by the rules of a libpq connection string, where a backslash escapes both quote
// and backslash: a'b\c becomes 'a\'b\\c'.
void appendQuoted(std::string &out, const std::string &value)
{
    out += '\'';
    for (char c : value) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '\'';
}

} // namespace

Timeouts Timeouts::fromEnvironment()
{
    Timeouts t;
    t.lockMs = environmentMs("XARVO_LOCK_TIMEOUT", t.lockMs);
    t.statementMs = environmentMs("XARVO_STATEMENT_TIMEOUT", t.statementMs);
    t.connectMs = environmentMs("XARVO_CONNECT_TIMEOUT", t.connectMs);
    // With the default 120000 ms the half is 60000, cut to 5000; 3000 gives 1500; 1000 gives 500,
    // raised to 1000. When the statement limit is 0 the grace goes unused, because answerLimitMs
    // then returns 0.
    t.graceMs = std::clamp(t.statementMs / 2, 1000, 5000);
    return t;
}

BusyHook Session::setBusyHook(BusyHook hook)
{
    BusyHook previous = std::move(busyHook());
    busyHook() = std::move(hook);
    return previous;
}

Session::Busy::Busy()
{
    // Nested scopes stay silent: a reconnect opens one and each statement restoring the session
    // opens another, yet the hook gets a single true.
    if (g_busyDepth++ == 0 && busyHook())
        busyHook()(true);
}

Session::Busy::~Busy()
{
    // The hook is called from a destructor here, so it must not throw: an exception leaving it
    // would end the program.
    if (--g_busyDepth == 0 && busyHook())
        busyHook()(false);
}

std::unique_ptr<Session> Session::adopt(PGconn *conn)
{
    return std::make_unique<Session>(conn, Ownership::Adopted);
}

std::unique_ptr<Session> Session::open(const std::string &conninfo)
{
    // Blocks until the attempt ends. Timeouts::connectMs has no say here; a limit has to come from
    // the connection string itself.
    PGconn *conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        DbError error(ErrorCode::Connection,
                      QStringLiteral("Não foi possível conectar ao servidor do banco de dados."));
        // The message belongs to the connection, so it is copied before PQfinish frees it. A
        // failed connection must be finished too.
        error.setTechnicalText(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        PQfinish(conn);
        throw error;
    }
    return std::make_unique<Session>(conn, Ownership::Owned);
}

Session::Session(PGconn *conn, Ownership ownership) : m_conn(conn), m_ownership(ownership) {}

Session::~Session()
{
    if (m_ownership == Ownership::Owned && m_conn) {
        PQfinish(m_conn);
        return;
    }
    // The host goes on with its connection: its own time-outs come back.
    if (m_conn && !m_hostValues.empty() && !m_broken && PQstatus(m_conn) == CONNECTION_OK
        && PQtransactionStatus(m_conn) != PQTRANS_INERROR) {
        // The checks above keep this from reconnecting just to restore values, and from running in
        // an aborted transaction, where the server would refuse it. An error must not leave the
        // destructor.
        try {
            for (const auto &[name, value] : m_hostValues)
                exec(QStringLiteral("SELECT set_config($1, $2, false)"), {name, value});
        } catch (const DbError &) {
            // Nothing to be done: the host keeps the library's limits.
        }
    }
}

bool Session::isConnected() const
{
    // This is the state libpq last noticed, with no round trip: a server that has gone away shows
    // up only after the connection is next used.
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

bool Session::inTransaction() const
{
    // A connection given up is restarted before its next statement: the
    // server has rolled its transaction back by then.
    if (!m_conn || m_broken)
        return false;
    // On a bad connection libpq answers PQTRANS_UNKNOWN, which counts as no transaction.
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

bool Session::transactionAborted() const
{
    return m_conn && PQtransactionStatus(m_conn) == PQTRANS_INERROR;
}

void Session::begin()
{
    // Checked here because the server answers a second BEGIN with a mere warning, and the inner
    // scope would then share the outer transaction.
    if (inTransaction())
        throw DbError("25001", QStringLiteral("Já existe uma transação aberta nesta conexão."), {},
                      QStringLiteral("BEGIN"));
    exec(QStringLiteral("BEGIN"));
}

void Session::commit()
{
    // Also reached when the connection broke during the transaction: the caller learns that
    // nothing was committed, instead of a COMMIT going to a fresh session.
    if (!inTransaction())
        throw DbError("25P01", QStringLiteral("Não há transação aberta para confirmar."), {},
                      QStringLiteral("COMMIT"));
    if (transactionAborted()) {
        // Ends the aborted transaction before throwing, so the connection can be used again after
        // the error.
        rollback();
        throw DbError("25P02",
                      QStringLiteral("A transação foi abortada por um erro anterior; nada foi gravado."),
                      {}, QStringLiteral("COMMIT"));
    }
    Result result = exec(QStringLiteral("COMMIT"));
    // The server answers a COMMIT of a failed transaction with ROLLBACK.
    if (result.commandStatus() != QLatin1String("COMMIT"))
        throw DbError("25P02", QStringLiteral("A transação foi desfeita pelo servidor; nada foi gravado."),
                      {}, QStringLiteral("COMMIT"));
}

void Session::rollback()
{
    // Without the status check, exec would reconnect just to roll back a transaction the server
    // has already dropped.
    if (PQstatus(m_conn) == CONNECTION_OK && inTransaction())
        exec(QStringLiteral("ROLLBACK"));
}

Result Session::execParams(const QByteArray &sqlUtf8, const std::vector<PgParam> &params,
                           const QString &statement)
{
    const int n = static_cast<int>(params.size());
    std::vector<unsigned> types(n);
    std::vector<const char *> values(n);
    std::vector<int> lengths(n);
    std::vector<int> formats(n);
    // The arrays point into `params` without copying, so it must outlive the send. libpq ignores
    // the length of null and text values; binary ones depend on it.
    for (int i = 0; i < n; ++i) {
        const PgParam &p = params[i];
        types[i] = p.oid;
        values[i] = p.isNull ? nullptr : p.data.constData();
        lengths[i] = static_cast<int>(p.data.size());
        formats[i] = p.binary ? 1 : 0;
    }
    // The send is passed as a callable because run may have to reconnect first. It runs before run
    // returns, so capturing locals by reference holds. The final 0 asks for results as text.
    return run(
        [&] {
            return PQsendQueryParams(m_conn, sqlUtf8.constData(), n, types.data(), values.data(), lengths.data(),
                                     formats.data(), 0);
        },
        statement);
}

Result Session::run(const std::function<int()> &send, const QString &statement)
{
    ensureConnected(statement);
    Busy busy;
    if (send() != 1)
        throw DbError::fromConnection(m_conn, statement);
    // One deadline covers the whole answer, however many results it has; execRows instead renews
    // it for each result.
    const QDeadlineTimer deadline = answerDeadline();
    Result chosen;
    bool chosenFailed = false;
    // Reads until libpq returns null, even after a failure: the connection accepts no new
    // statement while results are pending.
    for (;;) {
        waitReady(deadline, statement);
        PGresult *raw = PQgetResult(m_conn);
        if (!raw)
            break;
        Result result(raw);
        const ExecStatusType status = PQresultStatus(raw);
        const bool resultFailed = failed(raw);
        // The first failure, else the last result (as PQexec answers).
        if (!chosenFailed) {
            // If a script gives success then failure, the failure is kept and anything later is
            // dropped; if all succeed, the last one remains.
            chosen = std::move(result);
            chosenFailed = resultFailed;
        }
        // COPY is not spoken here; its result ends the statement as PQexec's would.
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
            // The COPY exchange is left unfinished, so the connection is marked for a restart
            // before its next statement.
            m_broken = true;
            break;
        }
    }
    if (!chosen.handle())
        throw DbError::fromConnection(m_conn, statement);
    if (chosenFailed)
        throw DbError::fromResult(chosen.handle(), statement);
    return chosen;
}

QDeadlineTimer Session::answerDeadline() const
{
    // The server enforces the statement time-out; a server that does not
    // answer at all is given up a little later.
    const int limit = answerLimitMs();
    return limit > 0 ? QDeadlineTimer(limit) : QDeadlineTimer(QDeadlineTimer::Forever);
}

int Session::answerLimitMs() const
{
    // 120000 + 5000 gives up after 125000 ms. Until applyTimeouts has run the server has no limit
    // from this session, so the wait has none either.
    return m_timeoutsApplied && m_timeouts.statementMs > 0 ? m_timeouts.statementMs + m_timeouts.graceMs : 0;
}

void Session::waitReady(const QDeadlineTimer &deadline, const QString &statement)
{
    for (;;) {
        const int flushed = PQflush(m_conn);
        if (flushed < 0)
            throw DbError::fromConnection(m_conn, statement);
        // Everything is sent and a result is complete (or there are none left), so PQgetResult
        // will not block.
        if (flushed == 0 && !PQisBusy(m_conn))
            return;
        if (!waitSocket(m_conn, flushed == 1, deadline)) {
            // Whatever answer comes later belongs to a statement nobody
            // waits for: the connection is started afresh next time.
            m_broken = true;
            // Milliseconds are rounded up to whole seconds: 1500 is reported as 2.
            throw DbError::serverNotResponding((answerLimitMs() + 999) / 1000, statement);
        }
        // Moves the arrived bytes into libpq. Without it PQisBusy would stay true and poll would
        // return at once, over and over.
        if (!PQconsumeInput(m_conn))
            throw DbError::fromConnection(m_conn, statement);
    }
}

void Session::awaitResult(const QString &statement)
{
    // Throws instead of reconnecting: the results the caller is waiting for would be gone with the
    // old server session.
    if (m_broken)
        throw DbError::connectionLost(QStringLiteral("connection abandoned after a time-out"), statement);
    waitReady(answerDeadline(), statement);
}

void Session::ensureConnected(const QString &statement)
{
    if (!m_conn)
        throw DbError::connectionLost(QStringLiteral("no connection"), statement);
    // Both tests are needed: after a time-out libpq may still call the connection good although a
    // late answer is on its way.
    if (!m_broken && PQstatus(m_conn) == CONNECTION_OK)
        return;
    reconnect(statement);
}

void Session::reconnect(const QString &statement)
{
    Busy busy;
    // Stays set until the handshake is complete, so a failure on the way makes the next statement
    // start over.
    m_broken = true;
    if (PQresetStart(m_conn) != 1)
        throw DbError::reconnectFailed(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(), statement);
    const QDeadlineTimer deadline = m_timeouts.connectMs > 0 ? QDeadlineTimer(m_timeouts.connectMs)
                                                             : QDeadlineTimer(QDeadlineTimer::Forever);
    // libpq asks for the first wait to be one for writing, as if the poll function had just
    // requested it.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK) {
        if (status == PGRES_POLLING_FAILED)
            throw DbError::reconnectFailed(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(), statement);
        if (!waitSocket(m_conn, status == PGRES_POLLING_WRITING, deadline))
            throw DbError::reconnectFailed(
                QStringLiteral("no answer from the server within %1 s").arg((m_timeouts.connectMs + 999) / 1000),
                statement);
        status = PQresetPoll(m_conn);
    }
    // Cleared before restoring, because the statements that restore the session pass through
    // ensureConnected and would otherwise reconnect again without end.
    m_broken = false;
    try {
        restoreSessionState();
    } catch (const DbError &e) {
        // A session without its time-outs or role is not used; the next statement reconnects and
        // restores from the beginning.
        m_broken = true;
        throw DbError::reconnectFailed(e.technicalText().isEmpty() ? e.message() : e.technicalText(), statement);
    }
}

void Session::restoreSessionState()
{
    for (const auto &[name, value] : m_settings) {
        // A setting the new session refuses is left at the server's default
        // rather than keeping the user out.
        try {
            exec(QStringLiteral("SELECT set_config($1, $2, false)"), {name, value});
        } catch (const DbError &) {
        }
    }
    // The role follows last, as it may lack the right to change some settings. Unlike the settings
    // above, an error here or in the role makes the reconnect fail.
    if (m_timeoutsApplied)
        exec(QStringLiteral("SELECT set_config('lock_timeout', $1, false), set_config('statement_timeout', $2, false)"),
             {QString::number(m_timeouts.lockMs), QString::number(m_timeouts.statementMs)});
    // "none" is what the server reports when no role was set; the name is empty until
    // rememberSessionState has run.
    if (!m_role.isEmpty() && m_role != QLatin1String("none"))
        exec(QStringLiteral("SELECT set_config('role', $1, false)"), {m_role});
}

void Session::applyTimeouts(const Timeouts &timeouts)
{
    // Read once, before the first change: a second call would otherwise record this session's own
    // limits as the host's.
    if (m_ownership == Ownership::Adopted && m_hostValues.empty()) {
        Result host = exec(QStringLiteral("SELECT current_setting('lock_timeout'), current_setting('statement_timeout')"));
        m_hostValues = {{QStringLiteral("lock_timeout"), host.value(0, 0).toString()},
                        {QStringLiteral("statement_timeout"), host.value(0, 1).toString()}};
    }
    exec(QStringLiteral("SELECT set_config('lock_timeout', $1, false), set_config('statement_timeout', $2, false)"),
         {QString::number(timeouts.lockMs), QString::number(timeouts.statementMs)});
    // Noted only after the server accepted them, so a failed call leaves the former limits in
    // force for waiting and restoring.
    m_timeouts = timeouts;
    m_timeoutsApplied = true;
}

void Session::rememberSessionState(const QStringList &customSettings)
{
    // An empty list means "as before": the names from an earlier call are kept.
    if (!customSettings.isEmpty())
        m_customSettings = customSettings;
    m_role = scalar(QStringLiteral("SELECT current_setting('role')")).toString();
    Result settings = exec(RememberedSettings);
    // Cleared only once the query has succeeded, so an error there leaves the earlier list intact.
    m_settings.clear();
    for (int row = 0; row < settings.rowCount(); ++row)
        m_settings.emplace_back(settings.value(row, 0).toString(), settings.value(row, 1).toString());
    for (const QString &name : m_customSettings) {
        // The `true` makes an unknown name come back as null instead of an error; null and empty
        // values are not remembered.
        const QVariant value = scalar(QStringLiteral("SELECT current_setting($1, true)"), {name});
        if (!value.isNull() && !value.toString().isEmpty())
            m_settings.emplace_back(name, value.toString());
    }
}

Result Session::exec(const QString &sql, const QVariantList &params)
{
    std::vector<PgParam> converted;
    converted.reserve(params.size());
    for (const QVariant &value : params)
        converted.push_back(toPgParam(value));
    return execParams(sql.toUtf8(), converted, sql);
}

qint64 Session::command(const QString &sql, const QVariantList &params)
{
    return exec(sql, params).affectedRows();
}

QVariant Session::scalar(const QString &sql, const QVariantList &params)
{
    Result result = exec(sql, params);
    // A statement that returns no rows, such as an UPDATE without RETURNING, has no cell to read.
    if (result.rowCount() == 0 || result.columnCount() == 0)
        return {};
    return result.value(0, 0);
}

void Session::execScript(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    // Sent as one simple query, the statements share an implicit transaction unless the script
    // controls its own: an error undoes the earlier ones and skips the rest.
    run([&] { return PQsendQuery(m_conn, text.constData()); }, sql);
}

bool Session::tryExec(const QString &sql, const QVariantList &params, DbError *error)
{
    // Outside a transaction this is inactive and its calls do nothing. In an already aborted one
    // the SAVEPOINT itself fails, and that error leaves tryExec instead of returning false.
    Savepoint savepoint(*this);
    try {
        exec(sql, params);
        // Inside the try, so a failing RELEASE is also reported as false.
        savepoint.release();
        return true;
    } catch (const DbError &e) {
        savepoint.rollback();
        if (error)
            *error = e;
        return false;
    }
}

std::map<std::string, std::string> Session::connectionParameters() const
{
    std::map<std::string, std::string> out;
    if (!m_conn)
        return out;
    // libpq allocates this array and ends it with a null keyword; the strings are copied into the
    // map before it is freed.
    PQconninfoOption *options = PQconninfo(m_conn);
    for (PQconninfoOption *o = options; o && o->keyword; ++o) {
        if (o->val && *o->val)
            out[o->keyword] = o->val;
    }
    PQconninfoFree(options);
    return out;
}

std::string Session::connectionString() const
{
    std::string out;
    // Gives, for example, dbname='my db' host='h': keys in map order, each value quoted so that
    // spaces survive.
    for (const auto &[key, value] : connectionParameters()) {
        if (!out.empty())
            out += ' ';
        out += key;
        out += '=';
        appendQuoted(out, value);
    }
    return out;
}

bool Session::usedPassword() const
{
    return m_conn && PQconnectionUsedPassword(m_conn) != 0;
}

QString Session::settingsProblem() const
{
    if (!m_conn)
        return QStringLiteral("Sem conexão com o banco de dados.");
    // libpq keeps the values the server reports, so this costs no query; a value not reported
    // counts as a problem and is shown as "?".
    const char *encoding = PQparameterStatus(m_conn, "client_encoding");
    if (!encoding || QByteArray(encoding) != "UTF8")
        return QStringLiteral("A conexão usa a codificação %1; é preciso UTF8.")
            .arg(QString::fromLatin1(encoding ? encoding : "?"));
    // Only the start is compared, as the server adds the field order: "ISO, DMY" passes.
    const char *dateStyle = PQparameterStatus(m_conn, "DateStyle");
    if (!dateStyle || !QByteArray(dateStyle).startsWith("ISO"))
        return QStringLiteral("A conexão usa DateStyle %1; é preciso ISO.")
            .arg(QString::fromLatin1(dateStyle ? dateStyle : "?"));
    return {};
}

QString Session::user() const
{
    return m_conn ? QString::fromUtf8(PQuser(m_conn)) : QString();
}

void Session::execRows(const QByteArray &sqlUtf8, const std::vector<PgParam> &params, const QString &statement,
                       const std::function<void(const Result &rows)> &onRows)
{
    ensureConnected(statement);
    Busy busy;
    const int n = static_cast<int>(params.size());
    std::vector<unsigned> types(n);
    std::vector<const char *> values(n);
    std::vector<int> lengths(n);
    std::vector<int> formats(n);
    for (int i = 0; i < n; ++i) {
        const PgParam &p = params[i];
        types[i] = p.oid;
        values[i] = p.isNull ? nullptr : p.data.constData();
        lengths[i] = static_cast<int>(p.data.size());
        formats[i] = p.binary ? 1 : 0;
    }
    if (!PQsendQueryParams(m_conn, sqlUtf8.constData(), n, types.data(), values.data(), lengths.data(),
                           formats.data(), 0))
        throw DbError::fromConnection(m_conn, statement);
    // Must come right after the send and before the first result is fetched, or libpq does not
    // switch to single rows.
    PQsetSingleRowMode(m_conn);
    // Rows keep coming while the server works: the limit counts from the
    // last one received.
    auto next = [&] {
        waitReady(answerDeadline(), statement);
        return PQgetResult(m_conn);
    };
    // Every result is read, so the connection is free for the next
    // statement whatever happens; the first failure is what is thrown.
    Result failure;
    bool any = false;
    while (PGresult *raw = next()) {
        Result result(raw);
        const ExecStatusType status = PQresultStatus(raw);
        // After the single rows libpq sends an empty PGRES_TUPLES_OK, which is handed over too:
        // three rows make four calls.
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK
            || status == PGRES_EMPTY_QUERY) {
            any = true;
            if (!failure.handle()) {
                try {
                    // The result is freed at the end of this round, so the callback must copy what
                    // it keeps. It cannot run a statement on this session, which is still busy
                    // with this one.
                    onRows(result);
                } catch (...) {
                    try {
                        // Discards the remaining rows so the connection is free again, then the
                        // callback's own exception goes on to the caller.
                        while (PGresult *rest = next())
                            PQclear(rest);
                    } catch (const DbError &) {
                        // The connection is given up; the first error is the one to report.
                    }
                    throw;
                }
            }
        } else if (!failure.handle()) {
            failure = std::move(result);
        }
    }
    if (failure.handle())
        throw DbError::fromResult(failure.handle(), statement);
    if (!any)
        throw DbError::fromConnection(m_conn, statement);
}

} // namespace platform::db
