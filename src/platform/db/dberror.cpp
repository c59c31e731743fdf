/*
 * Turns failed results, broken connections and missing answers into DbError values. fromResult
 * handles what the server reports: it reads the diagnostic fields, hands ended sessions to
 * connectionLost, gives three known codes a Portuguese text and passes the rest on in the server's
 * words. Translated errors keep the original wording as technical text, set after construction.
 * The predicates at the end look at the SQLSTATE alone, so the code a factory picks decides how
 * callers treat the error.
 */
#include "platform/db/dberror.h"

#include <libpq-fe.h>

namespace platform::db {

namespace {

// A null result and a field that was not sent both give an empty string, so callers need only one
// test.
QString field(const PGresult *result, int code)
{
    const char *text = result ? PQresultErrorField(result, code) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

QString trimmedMessage(const char *text)
{
    // libpq ends its messages with a line break, which the trim removes.
    return QString::fromUtf8(text ? text : "").trimmed();
}

// Codes of a session the server is ending (shutdown, crash, not accepting
// connections right now): the connection goes with it.
bool endsSession(const std::string &state)
{
    // rfind with position 0 is a prefix test, so the whole class 08 matches. Class 57 is compared
    // code by code because 57014, a cancelled statement, leaves the session usable.
    return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03";
}

const QString LostText = QStringLiteral(
    "A conexão com o servidor do banco de dados foi perdida e a operação não foi concluída. "
    "Tente novamente: a conexão será restabelecida assim que o servidor estiver disponível.");

} // namespace

DbError::DbError(std::string sqlState, QString message, QString detail, QString statement,
                 QString hint)
    : m_sqlState(std::move(sqlState))
    , m_message(std::move(message))
    , m_detail(std::move(detail))
    , m_statement(std::move(statement))
    , m_hint(std::move(hint))
{
    // Reads the members, since the parameters have been moved from. The text is built once here
    // because what() returns a pointer into it and must not throw.
    QString text = m_message;
    if (!m_detail.isEmpty())
        text += QLatin1Char('\n') + m_detail;
    m_what = text.toStdString();
}

DbError DbError::fromResult(const PGresult *result, const QString &statement)
{
    // A null result leaves the state empty and so ends in connectionLost below.
    std::string state = field(result, PG_DIAG_SQLSTATE).toStdString();
    QString message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = trimmedMessage(result ? PQresultErrorMessage(result) : nullptr);
    // libpq makes results of its own (no SQLSTATE) when the connection breaks.
    if (state.empty() || endsSession(state))
        return connectionLost(message, statement);
    // Must come after the test for ended sessions. The server's detail goes into the technical
    // text here, so what() shows the translation alone.
    if (state == ErrorCode::LockNotAvailable || state == ErrorCode::QueryCanceled
        || state == ErrorCode::NumberOutOfRange) {
        const QString text = state == ErrorCode::LockNotAvailable
            ? QStringLiteral("Registro em uso por outro usuário. Aguarde e tente novamente; "
                             "nada foi alterado.")
            : state == ErrorCode::QueryCanceled
            ? QStringLiteral("A operação excedeu o tempo limite do banco de dados e foi cancelada; "
                             "nada foi alterado. Tente novamente.")
            : QStringLiteral("O número informado é grande demais para o campo.");
        DbError error(state, text, {}, statement);
        QString technical = message;
        if (const QString detail = field(result, PG_DIAG_MESSAGE_DETAIL); !detail.isEmpty())
            technical += QLatin1Char('\n') + detail;
        error.setTechnicalText(technical);
        return error;
    }
    // Everything else, a routine's P0001 included, keeps the server's own message, detail and
    // hint, and its technical text stays empty.
    return DbError(state, message, field(result, PG_DIAG_MESSAGE_DETAIL), statement,
                   field(result, PG_DIAG_MESSAGE_HINT));
}

DbError DbError::fromConnection(const PGconn *conn, const QString &statement)
{
    return connectionLost(conn ? trimmedMessage(PQerrorMessage(conn)) : QStringLiteral("no connection"),
                          statement);
}

DbError DbError::connectionLost(const QString &technical, const QString &statement)
{
    // The code is 08006 whatever the server sent: a 57P01 that arrives through fromResult is
    // reported as 08006, and its wording survives only in the technical text.
    DbError error(ErrorCode::Connection, LostText, {}, statement);
    error.setTechnicalText(technical);
    return error;
}

DbError DbError::reconnectFailed(const QString &technical, const QString &statement)
{
    // Shares its code with connectionLost, so isConnectionLost() holds for both and only the
    // message tells them apart.
    DbError error(ErrorCode::Connection,
                  QStringLiteral("Sem conexão com o servidor do banco de dados: a conexão foi perdida e ainda não "
                                 "pôde ser restabelecida. Tente novamente em instantes."),
                  {}, statement);
    error.setTechnicalText(technical);
    return error;
}

DbError DbError::serverNotResponding(int seconds, const QString &statement)
{
    // XR007 lies outside class 08, which is why isConnectionLost() names it separately.
    // isTimeout() is false for it.
    DbError error(ErrorCode::ServerNotResponding,
                  QStringLiteral("O servidor do banco de dados não respondeu em %1 segundos e a operação foi "
                                 "interrompida. Tente novamente: a conexão será restabelecida.")
                      .arg(seconds),
                  {}, statement);
    error.setTechnicalText(QStringLiteral("no answer from the server within %1 s").arg(seconds));
    return error;
}

DbError DbError::recordChanged(const QString &statement)
{
    return DbError(ErrorCode::RecordChanged,
                   QStringLiteral("O registro foi alterado ou excluído por outro usuário."),
                   QStringLiteral("A instrução de gravação não encontrou o registro."), statement);
}

bool DbError::isRecordChanged() const
{
    return m_sqlState == ErrorCode::RecordChanged;
}

bool DbError::isConnectionLost() const
{
    return endsSession(m_sqlState) || m_sqlState == ErrorCode::ServerNotResponding;
}

bool DbError::isTimeout() const
{
    return m_sqlState == ErrorCode::LockNotAvailable || m_sqlState == ErrorCode::QueryCanceled;
}

const char *DbError::what() const noexcept
{
    // The pointer stays valid only as long as this object lives and is not assigned to.
    return m_what.c_str();
}

} // namespace platform::db
