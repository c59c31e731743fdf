#include "bsCob745.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco745::GetNomeBanco() const
{
    return QStringLiteral("CITIBANK");
}

void TbsBanco745::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11Digit(zField(t.NossoNumero, 11).view(), 9)));
}

void TbsBanco745::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch('3').z(t.Carteira, 3).z(t.Cedente.CodigoConvenio.trimmed(), 9).z(t.NossoNumero, 11);
    digitoNossoNumero(t, out);
}

} // namespace bank_slips
