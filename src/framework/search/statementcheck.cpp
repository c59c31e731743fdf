/*
 * Prepares a statement on the session's own connection and turns a refusal into a DbError, with a
 * savepoint around the attempt.
 */
#include "framework/search/statementcheck.h"

#include "platform/db/savepoint.h"
#include "platform/db/session.h"
#include "platform/db/sqlparser.h"

#include <libpq-fe.h>

namespace framework {

std::optional<platform::db::DbError> checkStatement(platform::db::Session &session,
                                                    const QString &sql)
{
    using platform::db::DbError;
    const platform::db::ParsedSql parsed = platform::db::parseSql(sql);
    platform::db::Savepoint savepoint(session);
    // The empty name is the unnamed prepared statement, which the next such prepare replaces. The
    // null type list leaves parameter types to the server.
    PGresult *result = PQprepare(session.handle(), "", parsed.text.toUtf8().constData(),
                                 static_cast<int>(parsed.names.size()), nullptr);
    std::optional<DbError> error;
    if (result == nullptr)
        error = DbError::fromConnection(session.handle(), sql);
    else if (PQresultStatus(result) != PGRES_COMMAND_OK)
        error = DbError::fromResult(result, sql);
    // The error is copied out before the result is freed and before the rollback sends another
    // command. PQclear accepts null.
    PQclear(result);
    if (error)
        savepoint.rollback();
    else
        savepoint.release();
    return error;
}

} // namespace framework
