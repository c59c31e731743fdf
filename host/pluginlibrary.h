#pragma once

#include <QString>

namespace host {

// The plug-in as a host sees it: a shared object with three C exports.
class PluginLibrary {
public:
    using DBSyncFn = void (*)(void *, void *, void *);
    using OpenPlannerFn = void (*)(void *, bool);
    using LibExitFn = void (*)();

    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;

    bool load(const QString &path, QString &error);
    // Calls LibExit (once) and unloads the library.
    void unload();

    void dbSync(void *connection) const { m_dbSync(nullptr, connection, nullptr); }
    void openPlanner(bool modal) const { m_openPlanner(nullptr, modal); }

private:
    void *m_handle = nullptr;
    DBSyncFn m_dbSync = nullptr;
    OpenPlannerFn m_openPlanner = nullptr;
    LibExitFn m_libExit = nullptr;
};

} // namespace host
