/*
 * Builds the ordered session parameters from an open connection and stores them as rows of
 * xarvo.xarvo_session. The order of the vector matters, since each row's n_value is its position
 * counted from 1. Both steps use the connection of the caller, who keeps ownership of it.
 */
#include "handover.h"

namespace host {

SessionParameters sessionParameters(PGconn *conn, int language, int company)
{
    SessionParameters parameters;
    parameters.emplace_back(QStringLiteral("SERVER NAME"), QString::fromUtf8(PQdb(conn)));
    parameters.emplace_back(QStringLiteral("USER NAME"), QString::fromUtf8(PQuser(conn)).toUpper());
    // A company of 0 or less gets no row, so LANGUAGE is row 4 with company 5 but row 3 with
    // company 0.
    if (company > 0)
        parameters.emplace_back(QStringLiteral("DEFAULT COMPANY"), QString::number(company));
    parameters.emplace_back(QStringLiteral("LANGUAGE"), QString::number(language));
    return parameters;
}

bool writeHandOverRows(PGconn *conn, const SessionParameters &parameters, QString &error)
{
    int order = 1;
    for (const auto &[key, value] : parameters) {
        const QByteArray name = QByteArray("*BDE*") + key.toUtf8();
        const QByteArray text = value.toUtf8();
        const QByteArray number = QByteArray::number(order++);
        // These pointers borrow from the three byte arrays, which must live until PQexecParams
        // returns.
        const char *values[] = {name.constData(), text.constData(), number.constData()};
        PGresult *res = PQexecParams(conn,
                                     "INSERT INTO xarvo.xarvo_session (name, c_value, n_value) VALUES ($1, $2, $3)",
                                     3, nullptr, values, nullptr, nullptr, 0);
        const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        // The message belongs to res, so it is copied before PQclear frees it.
        if (!ok)
            error = QString::fromUtf8(PQresultErrorMessage(res));
        PQclear(res);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace host
