/*
 * Provides the exception that unwinds an operation without a message.
 */
#include "platform/ui/abort.h"

namespace platform::ui {

const char *Abort::what() const noexcept
{
    return "Operation aborted";
}

void abortSilently()
{
    throw Abort();
}

} // namespace platform::ui
