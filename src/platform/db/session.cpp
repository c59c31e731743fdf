#include "platform/db/session.h"

#include "platform/db/dberror.h"
#include "platform/db/savepoint.h"

#include <libpq-fe.h>

namespace platform::db {

namespace {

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

std::unique_ptr<Session> Session::adopt(PGconn *conn)
{
    return std::make_unique<Session>(conn, Ownership::Adopted);
}

std::unique_ptr<Session> Session::open(const std::string &conninfo)
{
    PGconn *conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        DbError error = DbError::fromConnection(conn, {});
        PQfinish(conn);
        throw error;
    }
    return std::make_unique<Session>(conn, Ownership::Owned);
}

Session::Session(PGconn *conn, Ownership ownership) : m_conn(conn), m_ownership(ownership) {}

Session::~Session()
{
    if (m_ownership == Ownership::Owned && m_conn)
        PQfinish(m_conn);
}

bool Session::isConnected() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

bool Session::inTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

bool Session::transactionAborted() const
{
    return m_conn && PQtransactionStatus(m_conn) == PQTRANS_INERROR;
}

void Session::begin()
{
    if (inTransaction())
        throw DbError("25001", QStringLiteral("Já existe uma transação aberta nesta conexão."), {},
                      QStringLiteral("BEGIN"));
    exec(QStringLiteral("BEGIN"));
}

void Session::commit()
{
    if (!inTransaction())
        throw DbError("25P01", QStringLiteral("Não há transação aberta para confirmar."), {},
                      QStringLiteral("COMMIT"));
    if (transactionAborted()) {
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
    if (inTransaction())
        exec(QStringLiteral("ROLLBACK"));
}

Result Session::execParams(const QByteArray &sqlUtf8, const std::vector<PgParam> &params,
                           const QString &statement)
{
    if (!m_conn)
        throw DbError::fromConnection(nullptr, statement);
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
    PGresult *raw = PQexecParams(m_conn, sqlUtf8.constData(), n, types.data(), values.data(),
                                 lengths.data(), formats.data(), 0);
    if (!raw)
        throw DbError::fromConnection(m_conn, statement);
    Result result(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY)
        throw DbError::fromResult(raw, statement);
    return result;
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
    if (result.rowCount() == 0 || result.columnCount() == 0)
        return {};
    return result.value(0, 0);
}

void Session::execScript(const QString &sql)
{
    if (!m_conn)
        throw DbError::fromConnection(nullptr, sql);
    Result result(PQexec(m_conn, sql.toUtf8().constData()));
    if (!result.handle())
        throw DbError::fromConnection(m_conn, sql);
    const ExecStatusType status = PQresultStatus(result.handle());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY)
        throw DbError::fromResult(result.handle(), sql);
}

bool Session::tryExec(const QString &sql, const QVariantList &params, DbError *error)
{
    Savepoint savepoint(*this);
    try {
        exec(sql, params);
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
    const char *encoding = PQparameterStatus(m_conn, "client_encoding");
    if (!encoding || QByteArray(encoding) != "UTF8")
        return QStringLiteral("A conexão usa a codificação %1; é preciso UTF8.")
            .arg(QString::fromLatin1(encoding ? encoding : "?"));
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
    if (!m_conn)
        throw DbError::fromConnection(nullptr, statement);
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
    PQsetSingleRowMode(m_conn);
    // Every result is read, so the connection is free for the next
    // statement whatever happens; the first failure is what is thrown.
    Result failure;
    bool any = false;
    while (PGresult *raw = PQgetResult(m_conn)) {
        Result result(raw);
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK
            || status == PGRES_EMPTY_QUERY) {
            any = true;
            if (!failure.handle()) {
                try {
                    onRows(result);
                } catch (...) {
                    while (PGresult *rest = PQgetResult(m_conn))
                        PQclear(rest);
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
