/*
 * Supplies the bank's name, free field and slip texts, while the our-number check digit comes from
 * TbsBanco356. The free field holds agency, account, account digit and our-number: 4 + 7 + 1 + 13
 * = 25 digits.
 */
#include "bsCob275.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco275::GetNomeBanco() const
{
    return QStringLiteral("Banco Real S.A.");
}

void TbsBanco275::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // The bar code carries the last 13 of the 15 digits the slip prints.
    out.z(conta(t).CodigoAgencia, 4).z(conta(t).NumeroConta, 7).z(conta(t).DigitoConta, 1).zTail(t.NossoNumero, 13, 15);
}

void TbsBanco275::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(c.NumeroConta, 7) + u'-' + c.DigitoConta;
    nn = Zs(t.NossoNumero, 15) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 1);
    // Emptied explicitly, so a value the caller left in the string does not print as document
    // kind.
    esp.clear();
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
