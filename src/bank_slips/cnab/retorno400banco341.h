#pragma once

#include "bankrule.h"
#include "bsCobranca.h"

#include "filelines.h"
#include "filerecords.h"

namespace bank_slips::cnab {

// The CNAB 400 return that banks 341 and 653 share. The file is read whole
// into a new list of titles; the batch takes the titles and the file's date
// and number only when every line has been read, so a file that fails
// halfway leaves the batch as it was. A failure names the line and column.
class Retorno400Banco341
{
public:
    static void ler(const BankRule &banco, TbsCobranca &cobranca, const FileLines &retorno);
};

} // namespace bank_slips::cnab
