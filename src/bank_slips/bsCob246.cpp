#include "bsCob246.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco246::GetNomeBanco() const
{
    return QStringLiteral("ABC do Brasil");
}

} // namespace bank_slips
