#pragma once

#include "model.h"

namespace soapgen {

/// Resolves every reference, derives the C++ names, computes what each unit
/// registers and checks all stated totals. Throws Error.
void check(Model &model);

/// The C++ identifier for a wire name (keywords get "_", accents are dropped,
/// other characters become "_").
std::string cppIdentifier(const std::string &name);

/// XML Schema name of a simple value kind ("string", "int", ...).
const char *schemaTypeName(VKind kind);

} // namespace soapgen
