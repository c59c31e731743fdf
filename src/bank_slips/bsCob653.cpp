/*
 * Gives one bank's slips their texts, check digit and free field, and withdraws two file
 * operations from the base rule.
 */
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
    // 5 + 8 + 8 + 4 = 25 characters, with no check digit among them: our-number 123 and company
    // code 4567 give 30000 00000123 00004567 0000.
    out.literal("30000").z(t.NossoNumero, 8).z(t.Cedente.CodigoEmpresaBanco, 8).literal("0000");
}

BankRule::Operations_t TbsBanco653::Operations() const
{
    // Clears two flags from the base's set, so its other operations stay available.
    return BankRule::Operations() & ~Operations_t(OpGerarRemessa | OpLerRetorno);
}

void TbsBanco653::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(t.Cedente.CodigoCedente, 9) + u'-' + t.Cedente.DigitoCodigoCedente;
    nn = Zs(t.NossoNumero, 8);
    cart = Zs(t.Carteira, 3);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
