#pragma once

#include "bsCobranca.h"

#include "filelines.h"
#include "filerecords.h"

namespace bank_slips::cnab {

// The CNAB 240 remittance of bank 104: file header, one lot (lot header, a
// segment P and a segment Q per title, lot trailer) and file trailer.
class Remessa240Banco104
{
public:
    static void gerar(const TbsCobranca &cobranca, FileRecords &remessa);
};

} // namespace bank_slips::cnab
