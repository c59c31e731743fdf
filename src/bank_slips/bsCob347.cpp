#include "bsCob347.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco347::GetNomeBanco() const
{
    return QStringLiteral("SUDAMERIS");
}

void TbsBanco347::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(t.Carteira, 2).z(t.NossoNumero, 6);
    out.ch(digitChar(modulo11Digit(s.view(), 9)));
}

void TbsBanco347::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(t.NossoNumero, 13).z(conta(t).CodigoAgencia, 4).z(t.Cedente.CodigoCedente, 7);
    out.literal(s.mid(13, 11)).ch(digitChar(modulo10(s.view()))).literal(s.mid(0, 13));
}

} // namespace bank_slips
