#pragma once

#include "platform/db/dberror.h"

#include <QString>

#include <optional>

namespace platform::db {
class Session;
}

namespace framework {

// Asks the server whether a statement is valid (syntax, names, types) by
// preparing it, never running it; its :name parameters need no values.
// Inside an open transaction the check runs under a savepoint, so a
// refused statement leaves the caller's transaction usable. Returns the
// server's error, or nothing when the statement was accepted.
std::optional<platform::db::DbError> checkStatement(platform::db::Session &session,
                                                    const QString &sql);

} // namespace framework
