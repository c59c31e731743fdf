#pragma once

// Shorthands of the bank rules' implementation files.

#include "bankslipserror.h"
#include "bsCobranca.h"
#include "fieldbuffer.h"

namespace bank_slips {

inline const TbsContaBancaria &conta(const TbsTitulo &t) { return t.Cedente.ContaBancaria; }
inline char digitChar(int d) { return char('0' + d); }

// A field formatted on its own, for a routine that reads it whole.
inline FieldBuffer zField(QStringView text, int width)
{
    FieldBuffer b;
    b.z(text, width);
    return b;
}

} // namespace bank_slips
