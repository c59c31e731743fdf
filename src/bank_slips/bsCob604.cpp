/*
 * Supplies one bank's name and lays out the agency, our-number and portfolio texts of its printed
 * slip.
 */
#include "bsCob604.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco604::GetNomeBanco() const
{
    return QStringLiteral("BANCO INDUSTRIAL DO BRASIL");
}

void TbsBanco604::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    // Agency and its digit run together, and both texts below start with them: agency 12 with
    // digit 3 gives "00123", so our-number 42 in portfolio 121 starts "00123/121/0000000042-".
    const QString agencia = Zs(c.CodigoAgencia, 4) + Zs(c.DigitoAgencia, 1);
    ag = agencia + u'/' + Zs(t.Cedente.CodigoCedente, 8) + Zs(t.Cedente.DigitoCodigoCedente, 1);
    nn = agencia + u'/' + Zs(t.Carteira, 3) + u'/' + Zs(t.NossoNumero, 10) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 3);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
