/*
 * Defines the virtual destructor through which deleting a Remotable pointer destroys the derived
 * object.
 */
#include "remotable.h"

namespace platform::soap {

Remotable::~Remotable() = default;

} // namespace platform::soap
