#pragma once

#include "platform/soap/typeinfo.h"

#include <QString>

#include <vector>

namespace soap::cargotest {

/// One client unit of the cargo-management service, as the tests walk them.
struct CargoUnit {
    const char *unit;        ///< unit name; also the folder of its schema files
    const char *interface;   ///< its SOAP interface
    const platform::soap::InterfaceInfo *info;
    void (*initialize)();
};

/// The four cargo-management units, each initialised once on first call.
const std::vector<CargoUnit> &cargoUnits();

/// The XSD and WSDL files that the build generated for `unit`.
QString schemaDir(const char *unit);

} // namespace soap::cargotest
