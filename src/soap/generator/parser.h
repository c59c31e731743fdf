#pragma once

#include "model.h"

#include <string>

namespace soapgen {

/// Reads one description file into the model. Throws Error.
void parseFile(const std::string &path, Model &model);

} // namespace soapgen
