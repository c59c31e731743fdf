#include "bsCob094.h"

#include "ruleutil_p.h"
#include "sharedrules.h"

namespace bank_slips {

QString TbsBanco094::GetNomeBanco() const
{
    return QStringLiteral("Banco FINAXIS");
}

void TbsBanco094::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(t.Carteira, 2).z(t.NossoNumero, 10);
    out.ch(digitoRestoP(s.view()));
}

void TbsBanco094::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    out.z(t.Cedente.CodigoCedente, 12).z(t.NossoNumero, 10).z(t.Carteira, 2).ch('3');
}

} // namespace bank_slips
