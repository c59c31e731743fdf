#pragma once

#include "bsCob104.h"
#include "bsCob341.h"
#include "bsCob653.h"

namespace bank_slips::cnab {

// The banks whose remittance and return files this library writes and
// reads: the base rules of the bank-slip model with their two file
// operations added.

class CnabBanco104 : public TbsBanco104
{
public:
    Operations_t Operations() const override;
    // laCNAB240 or laCNAB400 by the batch's LayoutArquivo; any other layout
    // writes nothing and returns false.
    bool GerarRemessa(TbsCobranca &ACobranca, FileRecords &Remessa) const override;
    // Either layout, told apart by the first line's length.
    bool LerRetorno(TbsCobranca &ACobranca, const FileLines &Retorno) const override;
};

class CnabBanco341 : public TbsBanco341
{
public:
    Operations_t Operations() const override;
    bool GerarRemessa(TbsCobranca &ACobranca, FileRecords &Remessa) const override;
    bool LerRetorno(TbsCobranca &ACobranca, const FileLines &Retorno) const override;
};

class CnabBanco653 : public TbsBanco653
{
public:
    Operations_t Operations() const override;
    bool GerarRemessa(TbsCobranca &ACobranca, FileRecords &Remessa) const override;
    bool LerRetorno(TbsCobranca &ACobranca, const FileLines &Retorno) const override;
};

// Puts the three classes above into the bank rule registry in place of the
// model's base rules. Safe to call any number of times; the driver calls it
// before every dispatch, and a host that calls the rules directly calls it
// once at start-up.
void registrarRegrasCnab();

} // namespace bank_slips::cnab
