#pragma once

#include <QString>

#include <map>
#include <string>

namespace platform::db {
class Session;
}

namespace framework {

// Proving a database user's password: a second connection is opened to the
// library connection's server and database with the typed user and
// password, and closed at once. Only a connection for which the server
// asked for the password, and got it right, proves anything: a server that
// lets the user in without a password (trust, peer, a certificate) proves
// nothing and is refused. The password lives only in the connection string
// in memory while connecting; it is never logged nor kept.

enum class LoginOutcome {
    Accepted,        // the server asked for the password and accepted it
    EmptyPassword,   // nothing typed: nothing to prove
    WrongPassword,   // the server asked for the password and refused it
    Unreachable,     // no answer from the server (or it refused before asking)
    NoPasswordUsed,  // connected without being asked for a password
};

// The outcome of one connection attempt.
LoginOutcome loginDecision(bool connected, bool usedPassword);

// value quoted for a libpq connection string: 'value' with \ and ' escaped.
std::string quoteConnValue(const std::string &value);

// The connection string of the side connection: where the library
// connection goes (host, hostaddr, port, dbname and its TLS settings), as
// role with password.
std::string loginConnInfo(const std::map<std::string, std::string> &libraryParameters,
                          const QString &role, const QString &password);

// The login role a typed name stands for: database user names are not case
// sensitive for the users ("COMPRADOR" is the role comprador); the name as
// typed when no login role matches.
QString loginRole(platform::db::Session &library, const QString &typedUser);

// One connection attempt with a complete connection string; the
// connection is closed at once.
LoginOutcome attemptLogin(const std::string &conninfo);

// Opens, checks and closes the side connection.
LoginOutcome verifyPassword(platform::db::Session &library, const QString &typedUser,
                            const QString &password);

// What the user is told for an outcome other than Accepted.
QString loginMessage(LoginOutcome outcome);

} // namespace framework
