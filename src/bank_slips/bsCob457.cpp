/*
 * Supplies the bank's name and slip texts. The our-number is printed as wallet, 11 digits and the
 * check digit asked of the title.
 */
#include "bsCob457.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco457::GetNomeBanco() const
{
    return QStringLiteral("UY3");
}

void TbsBanco457::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'-' + c.DigitoAgencia + u'/' + Zs(t.Cedente.CodigoCedente, larguraCedente(t))
        + u'-' + t.Cedente.DigitoCodigoCedente;
    nn = Zs(t.Carteira, 2) + u'/' + Zs(t.NossoNumero, 11) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 2);
    esp = QStringLiteral("DM");
    // Copied as it stands, with surrounding blanks kept.
    uso = c.UsoBanco;
}

} // namespace bank_slips
