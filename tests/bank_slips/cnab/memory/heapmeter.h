#pragma once

// The heap of this test process, measured: malloc, calloc, realloc, free and
// their aligned forms are wrapped (the executable's definitions take the
// place of the C library's for every library loaded, Qt's included), and the
// bytes in use and their peak since the last reset are counted.

#include <cstddef>

namespace heapmeter {

long long inUse();
// The peak in use since resetPeak(); resetPeak() starts it at inUse().
long long peak();
void resetPeak();

} // namespace heapmeter
