#pragma once

#include "bankrule.h"
#include "bsCobranca.h"

#include "filelines.h"
#include "filerecords.h"

namespace bank_slips::cnab {

// The CNAB 400 return of bank 104, read into a new list of titles that
// replaces the batch's only when the whole file has been read.
class Retorno400Banco104
{
public:
    static void ler(const BankRule &banco, TbsCobranca &cobranca, const FileLines &retorno);
};

} // namespace bank_slips::cnab
