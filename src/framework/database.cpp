/*
 * Keeps the library's main session, which is set from outside and not owned here, and a side
 * session that is owned and opened on demand with the main one's connection string and timeouts.
 */
#include "database.h"

#include "platform/db/session.h"

#include <memory>
#include <stdexcept>

namespace framework {

namespace {
platform::db::Session *g_dataBase = nullptr;
std::unique_ptr<platform::db::Session> g_side;
}

platform::db::Session &DataBase()
{
    if (!g_dataBase)
        throw std::logic_error("the library has no database session (DBSync was not called)");
    return *g_dataBase;
}

bool hasDataBase()
{
    return g_dataBase != nullptr;
}

void setDataBase(platform::db::Session *session)
{
    // The side session was opened with the previous session's settings, so it is dropped and the
    // next SideConnection opens a new one.
    g_side.reset();
    g_dataBase = session;
}

platform::db::Session &SideConnection()
{
    // Replacing a disconnected session destroys it, so callers should not keep the returned
    // reference across calls.
    if (!g_side || !g_side->isConnected()) {
        g_side = platform::db::Session::open(DataBase().connectionString());
        g_side->applyTimeouts(DataBase().timeouts());
    }
    return *g_side;
}

} // namespace framework
