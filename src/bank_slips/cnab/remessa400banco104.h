#pragma once

#include "bsCobranca.h"

#include "filelines.h"
#include "filerecords.h"

namespace bank_slips::cnab {

// The CNAB 400 remittance of bank 104. This layout only registers titles:
// it carries no movement code, and its interest, discount, IOF and deduction
// fields are fixed at zero. A title that asks for anything else, or carries
// one of those amounts, is refused with a message pointing to the CNAB 240
// layout, rather than sent as a plain registration the bank would misread.
class Remessa400Banco104
{
public:
    static void gerar(const TbsCobranca &cobranca, FileRecords &remessa);
};

} // namespace bank_slips::cnab
