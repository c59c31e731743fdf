#include "bsCob212.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco212::GetNomeBanco() const
{
    return QStringLiteral(" Banco Original S/A");
}

} // namespace bank_slips
