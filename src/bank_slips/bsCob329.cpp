#include "bsCob329.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco329::GetNomeBanco() const
{
    return QStringLiteral("QI SCD");
}

} // namespace bank_slips
