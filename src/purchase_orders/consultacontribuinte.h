#pragma once

#include <QString>

namespace purchase_orders {

// The taxpayer-registry look-up the checks of an order ask about a legal
// person's CNPJ. 0: active; 1: not active; -1: the registry could not be
// reached.
class ConsultaContribuinte {
public:
    virtual ~ConsultaContribuinte();
    virtual int ConsultaCNPJ(const QString &cnpj, const QString &uf, int codigoEmpresa) = 0;
};

// The look-up in use (not owned), nullptr when the installation has none:
// then the CNPJ is not looked up.
ConsultaContribuinte *consultaContribuinte();
// Installs a look-up and returns the previous one.
ConsultaContribuinte *setConsultaContribuinte(ConsultaContribuinte *consulta);

} // namespace purchase_orders
