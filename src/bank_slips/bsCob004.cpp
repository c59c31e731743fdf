/*
 * Builds the bank's name, check digit, free field and slip texts around a seven-digit our-number.
 * The free field calls the check digit method itself, so the bar code's digit follows the same
 * rule.
 */
#include "bsCob004.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco004::GetNomeBanco() const
{
    return QStringLiteral("BANCO DO NORDESTE");
}

void TbsBanco004::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11Digit(zField(t.NossoNumero, 7).view(), 9)));
}

void TbsBanco004::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // Appending order is the layout: 4 + 7 + 1 + 7, then the check digit, 2 for the wallet and
    // three zeros make 25.
    out.z(conta(t).CodigoAgencia, 4).z(conta(t).NumeroConta, 7).z(conta(t).DigitoConta, 1).z(t.NossoNumero, 7);
    digitoNossoNumero(t, out);
    out.z(t.Carteira, 2).literal("000");
}

void TbsBanco004::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'-' + c.DigitoAgencia + u'/' + Zs(t.Cedente.CodigoCedente, 7) + u'-'
        + t.Cedente.DigitoCodigoCedente;
    nn = Zs(t.NossoNumero, 7) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 2);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
