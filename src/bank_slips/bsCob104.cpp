#include "bsCob104.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco104::GetNomeBanco() const
{
    return QStringLiteral("Caixa Econ. Federal");
}

void TbsBanco104::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11Digit(zField(t.NossoNumero, 17).view(), 9)));
}

void TbsBanco104::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    if (t.Cedente.Cedente7posicoes)
        s.z(t.Cedente.CodigoCedente, 7);
    else
        s.z(t.Cedente.CodigoCedente, 6).z(t.Cedente.DigitoCodigoCedente, 1);
    const FieldBuffer n = zField(t.NossoNumero, 17);
    s.literal(n.mid(2, 3)).ch(n[0]).literal(n.mid(5, 3)).ch(n[1]).literal(n.mid(8, 9));
    out.append(s).ch(digitChar(modulo11Digit(s.view(), 9)));
}

BankRule::Operations_t TbsBanco104::Operations() const
{
    return BankRule::Operations() & ~Operations_t(OpGerarRemessa | OpLerRetorno);
}

} // namespace bank_slips
