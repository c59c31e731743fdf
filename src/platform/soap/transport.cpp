#include "transport.h"

namespace platform::soap {

Transport::~Transport() = default;

} // namespace platform::soap
