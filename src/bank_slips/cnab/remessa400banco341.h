#pragma once

#include "bankrule.h"
#include "bsCobranca.h"

#include "filelines.h"
#include "filerecords.h"

namespace bank_slips::cnab {

// The CNAB 400 remittance that banks 341 and 653 share: a header from the
// first title's assignor, one detail per title and a trailer. The rule gives
// the bank code every title must carry and the name the header prints.
class Remessa400Banco341
{
public:
    static void gerar(const BankRule &banco, const TbsCobranca &cobranca, FileRecords &remessa);
};

} // namespace bank_slips::cnab
