/*
 * Supplies one bank's name and the texts printed on its slip.
 */
#include "bsCob707.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco707::GetNomeBanco() const
{
    return QStringLiteral("DAYCOVAL");
}

void TbsBanco707::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    // Both digits are added as stored, without zero-filling: agency 12-3 and code 456-7 print as
    // "0012-3/0000456-7", and an empty digit leaves its hyphen bare.
    ag = Zs(c.CodigoAgencia, 4) + u'-' + c.DigitoAgencia + u'/' + Zs(t.Cedente.CodigoCedente, 7) + u'-'
        + t.Cedente.DigitoCodigoCedente;
    // Here the agency's digit joins without a hyphen: "00123/".
    nn = Zs(c.CodigoAgencia, 4) + c.DigitoAgencia + u'/' + Zs(t.Carteira, 3) + u'/' + Zs(t.NossoNumero, 10) + u'-'
        + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 3);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco;
}

} // namespace bank_slips
