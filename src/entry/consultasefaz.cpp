/*
 * Passes each taxpayer question to a temporary TF_SEFAZ, whose ConsultaCNPJ takes the company code
 * first.
 */
#include "consultasefaz.h"

#include "U_SEFAZ.h"

#include "database.h"

namespace entry {

int ConsultaSefaz::ConsultaCNPJ(const QString &cnpj, const QString &uf, int codigoEmpresa)
{
    integrations::TF_SEFAZ sefaz(framework::DataBase());
    return sefaz.ConsultaCNPJ(codigoEmpresa, cnpj, uf);
}

} // namespace entry
