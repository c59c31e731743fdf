#pragma once

#include "model.h"
#include "output.h"

namespace soapgen {

/// Writes soap/<alias>_fwd.h, soap/<alias>.h and soap/<alias>.cpp per namespace
/// and soap/unit_<Unit>.h/.cpp per unit.
void writeCpp(const Model &model, Output &out);

} // namespace soapgen
