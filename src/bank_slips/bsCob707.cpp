#include "bsCob707.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco707::GetNomeBanco() const
{
    return QStringLiteral("DAYCOVAL");
}

} // namespace bank_slips
