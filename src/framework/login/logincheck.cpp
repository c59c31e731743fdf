/*
 * Checks a typed user and password by opening a second libpq connection with them. verifyPassword
 * finds the role's real name over the library's connection, builds the connection string from that
 * connection's parameters and passes it to attemptLogin, where loginDecision turns the result into
 * a LoginOutcome. loginMessage then supplies the text for the user. A database error during the
 * role lookup reaches the caller, unless it means the connection was lost.
 */
#include "framework/login/logincheck.h"

#include "platform/db/dberror.h"
#include "platform/db/session.h"

#include <QCoreApplication>

#include <libpq-fe.h>

#include <array>

namespace framework {

LoginOutcome loginDecision(bool connected, bool usedPassword)
{
    if (connected)
        return usedPassword ? LoginOutcome::Accepted : LoginOutcome::NoPasswordUsed;
    return usedPassword ? LoginOutcome::WrongPassword : LoginOutcome::Unreachable;
}

std::string quoteConnValue(const std::string &value)
{
    // The quotes are written even for an empty value, which libpq could not read otherwise. The
    // value it's becomes 'it\'s'.
    std::string out = "'";
    for (char c : value) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    out += '\'';
    return out;
}

std::string loginConnInfo(const std::map<std::string, std::string> &libraryParameters,
                          const QString &role, const QString &password)
{
    // Only these settings are copied. The library's own user and password are not among them, so
    // they cannot stand in for the typed ones.
    static constexpr std::array<const char *, 8> Carried{
        "host", "hostaddr", "port", "dbname", "sslmode", "sslrootcert", "sslcrl", "connect_timeout"};
    std::string info;
    auto add = [&info](const std::string &key, const std::string &value) {
        if (!info.empty())
            info += ' ';
        info += key + '=' + quoteConnValue(value);
    };
    for (const char *key : Carried) {
        const auto it = libraryParameters.find(key);
        if (it != libraryParameters.end())
            add(key, it->second);
    }
    // Without a limit of its own, the attempt gives up on a silent host after 10 seconds.
    if (libraryParameters.find("connect_timeout") == libraryParameters.end())
        add("connect_timeout", "10");
    add("user", role.toStdString());
    add("password", password.toStdString());
    return info;
}

QString loginRole(platform::db::Session &library, const QString &typedUser)
{
    const QString name = typedUser.trimmed();
    // True sorts after false, so DESC puts an exact match first: with roles ana and ANA, typing
    // "ANA" picks ANA. With no exact match the first in name order is taken.
    const QVariant role = library.scalar(
        QStringLiteral("SELECT rolname::text FROM pg_roles WHERE rolcanlogin AND upper(rolname) = upper($1) "
                       "ORDER BY rolname = $1 DESC, rolname LIMIT 1"),
        {name});
    return role.isValid() ? role.toString() : name;
}

LoginOutcome verifyPassword(platform::db::Session &library, const QString &typedUser,
                            const QString &password)
{
    // An empty password would let libpq fall back to a password file or the
    // environment: that proves nothing about the person at the keyboard.
    if (password.isEmpty())
        return LoginOutcome::EmptyPassword;
    QString role;
    try {
        role = loginRole(library, typedUser);
    } catch (const platform::db::DbError &e) {
        // The library's own connection is gone: so is the server, for now.
        if (e.isConnectionLost())
            return LoginOutcome::Unreachable;
        throw;
    }
    std::string info = loginConnInfo(library.connectionParameters(), role, password);
    const LoginOutcome outcome = attemptLogin(info);
    std::fill(info.begin(), info.end(), '\0');
    return outcome;
}

LoginOutcome attemptLogin(const std::string &conninfo)
{
    // PQconnectdb can return null when memory runs out; the PQ calls below accept that and report
    // a failed connection.
    PGconn *conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) == CONNECTION_OK) {
        // Owned, so it is closed when this scope ends.
        platform::db::Session side(conn, platform::db::Session::Ownership::Owned);
        return loginDecision(true, side.usedPassword());
    }
    // Must be asked before PQfinish, which frees conn.
    const bool usedPassword = PQconnectionUsedPassword(conn) != 0;
    PQfinish(conn);
    return loginDecision(false, usedPassword);
}

QString loginMessage(LoginOutcome outcome)
{
    const char *text = "";
    switch (outcome) {
    case LoginOutcome::Accepted:
        return {};
    case LoginOutcome::EmptyPassword:
        text = "Informe a senha!";
        break;
    case LoginOutcome::WrongPassword:
        text = "Usuário ou senha inválidos!";
        break;
    case LoginOutcome::Unreachable:
        text = "Não foi possível conectar ao servidor do banco de dados!";
        break;
    case LoginOutcome::NoPasswordUsed:
        text = "O servidor aceitou a conexão sem pedir a senha; a senha não pôde ser verificada!";
        break;
    }
    // Without a translation for this context, translate returns the Portuguese text itself.
    return QCoreApplication::translate("TF_LoginFaturamento", text);
}

} // namespace framework
