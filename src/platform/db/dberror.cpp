#include "platform/db/dberror.h"

#include <libpq-fe.h>

namespace platform::db {

namespace {

QString field(const PGresult *result, int code)
{
    const char *text = result ? PQresultErrorField(result, code) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

QString trimmedMessage(const char *text)
{
    return QString::fromUtf8(text ? text : "").trimmed();
}

} // namespace

DbError::DbError(std::string sqlState, QString message, QString detail, QString statement,
                 QString hint)
    : m_sqlState(std::move(sqlState))
    , m_message(std::move(message))
    , m_detail(std::move(detail))
    , m_statement(std::move(statement))
    , m_hint(std::move(hint))
{
    QString text = m_message;
    if (!m_detail.isEmpty())
        text += QLatin1Char('\n') + m_detail;
    m_what = text.toStdString();
}

DbError DbError::fromResult(const PGresult *result, const QString &statement)
{
    std::string state = field(result, PG_DIAG_SQLSTATE).toStdString();
    QString message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = trimmedMessage(result ? PQresultErrorMessage(result) : nullptr);
    if (state.empty())
        state = ErrorCode::Connection;
    return DbError(state, message, field(result, PG_DIAG_MESSAGE_DETAIL), statement,
                   field(result, PG_DIAG_MESSAGE_HINT));
}

DbError DbError::fromConnection(const PGconn *conn, const QString &statement)
{
    QString message = conn ? trimmedMessage(PQerrorMessage(conn)) : QStringLiteral("sem conexão");
    return DbError(ErrorCode::Connection, message, {}, statement);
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

const char *DbError::what() const noexcept
{
    return m_what.c_str();
}

} // namespace platform::db
