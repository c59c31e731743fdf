#pragma once

namespace platform::db {
class Session;
}

namespace framework {

// The library's one database connection ("Data_Base"): the host's session
// once DBSync has adopted it. Every query of the library runs on it, so
// inside whatever transaction is open there. Throws std::logic_error when
// no session is set yet.
platform::db::Session &DataBase();
bool hasDataBase();
// Sets (not owned) or clears the connection; clearing also closes the side
// connection of the audit writer.
void setDataBase(platform::db::Session *session);

// A connection of its own for writes that must not share the caller's
// transaction (the audit log), opened on first use with the library
// connection's own parameters, so no password travels through tables.
platform::db::Session &SideConnection();

} // namespace framework
