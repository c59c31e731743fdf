#pragma once

#include <libpq-fe.h>

#include <QString>
#include <utility>
#include <vector>

namespace host {

// The session parameters a host hands to the library: one "*BDE*" row per
// key in xarvo.xarvo_session, in order. The password is never among them:
// the library opens any side connection from the connection's own parameters.
using SessionParameters = std::vector<std::pair<QString, QString>>;

SessionParameters sessionParameters(PGconn *conn, int language, int company);

// Writes the rows on the host's connection; false with a message on failure.
bool writeHandOverRows(PGconn *conn, const SessionParameters &parameters, QString &error);

} // namespace host
