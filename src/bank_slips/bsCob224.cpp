/*
 * Returns the bank's fixed name, which depends on no title data.
 */
#include "bsCob224.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco224::GetNomeBanco() const
{
    return QStringLiteral("BANCO FIBRA");
}

} // namespace bank_slips
