#pragma once

#include "recordlayout.h"

namespace bank_slips::cnab {

// The CNAB 400 trailer that every bank here writes: "9", blanks and the
// record's sequence number.
enum class Trailer400 { Sequencia };
const RecordLayout &trailer400();

} // namespace bank_slips::cnab
