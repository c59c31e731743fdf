#include "bsCob604.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco604::GetNomeBanco() const
{
    return QStringLiteral("BANCO INDUSTRIAL DO BRASIL");
}

} // namespace bank_slips
