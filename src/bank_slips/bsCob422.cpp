#include "bsCob422.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco422::GetNomeBanco() const
{
    return QStringLiteral("Banco Safra");
}

void TbsBanco422::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11AlternativoDigit(zField(t.NossoNumero, 8).view(), 9)));
}

void TbsBanco422::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch('7').z(conta(t).CodigoAgencia, 5).z(conta(t).NumeroConta, 8).z(t.Cedente.DigitoCodigoCedente, 1)
        .z(t.NossoNumero, 8);
    digitoNossoNumero(t, out);
    out.ch('2');
}

} // namespace bank_slips
