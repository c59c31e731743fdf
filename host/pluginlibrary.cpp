/*
 * Loads the plug-in and resolves its three exports. load() must succeed before dbSync() or
 * openPlanner(), which call the stored pointers unchecked. A null handle means nothing is loaded,
 * which makes a repeated unload() harmless.
 */
#include "pluginlibrary.h"

#include <dlfcn.h>

namespace host {

PluginLibrary::~PluginLibrary()
{
    unload();
}

bool PluginLibrary::load(const QString &path, QString &error)
{
    // RTLD_NOW makes unresolved functions fail here, with a message, and not at their first call.
    m_handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    m_dbSync = reinterpret_cast<DBSyncFn>(dlsym(m_handle, "DBSync"));
    m_openPlanner = reinterpret_cast<OpenPlannerFn>(dlsym(m_handle, "Ex_F_OrdemCompra"));
    m_libExit = reinterpret_cast<LibExitFn>(dlsym(m_handle, "LibExit"));
    if (!m_dbSync || !m_openPlanner || !m_libExit) {
        error = QStringLiteral("%1 lacks DBSync, Ex_F_OrdemCompra or LibExit").arg(path);
        dlclose(m_handle);
        m_handle = nullptr;
        return false;
    }
    return true;
}

void PluginLibrary::unload()
{
    if (!m_handle)
        return;
    // LibExit is code inside the library, so it must run before dlclose.
    m_libExit();
    dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace host
