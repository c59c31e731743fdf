#include "bsCob457.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco457::GetNomeBanco() const
{
    return QStringLiteral("UY3");
}

} // namespace bank_slips
