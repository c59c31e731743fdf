#include "bsCob653.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco653::GetNomeBanco() const
{
    return QStringLiteral("Banco Indusval S. A. - Voiter");
}

void TbsBanco653::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo10(zField(t.NossoNumero, 8).view())));
}

void TbsBanco653::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    out.literal("30000").z(t.NossoNumero, 8).z(t.Cedente.CodigoEmpresaBanco, 8).literal("0000");
}

BankRule::Operations_t TbsBanco653::Operations() const
{
    return BankRule::Operations() & ~Operations_t(OpGerarRemessa | OpLerRetorno);
}

} // namespace bank_slips
