#include "bsCob643.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco643::GetNomeBanco() const
{
    return QStringLiteral("Banco Pine S/A");
}

} // namespace bank_slips
