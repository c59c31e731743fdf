// The three entry points the host calls, in this order: DBSync once after
// loading, Ex_F_OrdemCompra whenever the user opens the purchase orders, and
// LibExit before unloading. No exception leaves the library through them.

#include "library.h"

#include "platform/ui/slotguard.h"

#include <libpq-fe.h>

#define XARVO_EXPORT extern "C" __attribute__((visibility("default")))

XARVO_EXPORT void DBSync(void *, void *handle, void *)
{
    platform::ui::guarded([&] { entry::Library::instance().DBSync(static_cast<PGconn *>(handle)); });
}

XARVO_EXPORT void Ex_F_OrdemCompra(void *, bool Modal)
{
    platform::ui::guarded([&] { entry::Library::instance().Ex_F_OrdemCompra(Modal); });
}

XARVO_EXPORT void LibExit()
{
    platform::ui::guarded([] { entry::Library::LibExit(); });
}
