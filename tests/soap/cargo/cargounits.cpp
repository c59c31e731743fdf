/*
 * Builds the table that ties each cargo-management unit to its interface description and
 * initialiser, and turns a unit name into its folder below the schema directory set by the build.
 */
#include "cargounits.h"

#include "soap/unit_WSCTe.h"
#include "soap/unit_WSCargas.h"
#include "soap/unit_WSMDFe.h"
#include "soap/unit_WSNFe.h"

namespace soap::cargotest {

const std::vector<CargoUnit> &cargoUnits()
{
    // A function-local static is built once even when first calls coincide, so the initialisers
    // have run before a caller sees the table.
    static const std::vector<CargoUnit> units = [] {
        std::vector<CargoUnit> u = {
            {"WSCargas", "ICargas", &soap::WSCargas::ICargas::info(), &soap::WSCargas::initialize},
            {"WSCTe", "ICTe", &soap::WSCTe::ICTe::info(), &soap::WSCTe::initialize},
            {"WSNFe", "INFe", &soap::WSNFe::INFe::info(), &soap::WSNFe::initialize},
            {"WSMDFe", "IMDFe", &soap::WSMDFe::IMDFe::info(), &soap::WSMDFe::initialize},
        };
        for (const CargoUnit &unit : u)
            unit.initialize();
        return u;
    }();
    return units;
}

QString schemaDir(const char *unit)
{
    return QStringLiteral(CARGO_SCHEMA_DIR "/") + QString::fromLatin1(unit);
}

} // namespace soap::cargotest
