#pragma once

#include "model.h"
#include "output.h"

namespace soapgen {

/// Writes, per unit, schema/<Unit>/<namespace file>.xsd for every namespace the
/// unit's messages use, schema/<Unit>/<Interface>.xsd (imports the namespace of
/// the interface's request elements, for validating a request body) and
/// schema/<Unit>/<Interface>.wsdl for each SOAP interface.
void writeSchemas(const Model &model, Output &out);

} // namespace soapgen
