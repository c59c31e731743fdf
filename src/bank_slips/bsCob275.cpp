#include "bsCob275.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco275::GetNomeBanco() const
{
    return QStringLiteral("Banco Real S.A.");
}

void TbsBanco275::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    out.z(conta(t).CodigoAgencia, 4).z(conta(t).NumeroConta, 7).z(conta(t).DigitoConta, 1).z(t.NossoNumero, 13);
}

} // namespace bank_slips
