#include "bsCob341.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco341::GetNomeBanco() const
{
    return QStringLiteral("Banco Itaú S.A.");
}

void TbsBanco341::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(conta(t).CodigoAgencia, 4).z(conta(t).NumeroConta, 5).z(t.Carteira, 3).z(t.NossoNumero, 8);
    out.ch(digitChar(modulo10(s.view())));
}

void TbsBanco341::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    out.z(t.Carteira, 3).z(t.NossoNumero, 8);
    digitoNossoNumero(t, out);
    FieldBuffer agenciaConta;
    agenciaConta.z(conta(t).CodigoAgencia, 4).z(conta(t).NumeroConta, 5);
    out.append(agenciaConta).ch(digitChar(modulo10(agenciaConta.view()))).literal("000");
}

BankRule::Operations_t TbsBanco341::Operations() const
{
    return BankRule::Operations() & ~Operations_t(OpGerarRemessa | OpLerRetorno);
}

} // namespace bank_slips
