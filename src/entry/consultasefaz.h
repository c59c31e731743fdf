#pragma once

#include "consultacontribuinte.h"

namespace entry {

// The order checks' taxpayer look-up answered by the registry form of the
// integrations, created for each question on the library's connection and
// never shown.
class ConsultaSefaz : public purchase_orders::ConsultaContribuinte {
public:
    int ConsultaCNPJ(const QString &cnpj, const QString &uf, int codigoEmpresa) override;
};

} // namespace entry
