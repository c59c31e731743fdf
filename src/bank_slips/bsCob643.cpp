/*
 * Supplies one bank's name and the texts printed on its slip.
 */
#include "bsCob643.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco643::GetNomeBanco() const
{
    return QStringLiteral("Banco Pine S/A");
}

void TbsBanco643::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(t.Cedente.CodigoCedente, 7);
    // The check digit follows the ten digits with no hyphen, so the last part reads as eleven
    // characters.
    nn = Zs(c.CodigoAgencia, 4) + u'/' + Zs(t.Carteira, 3) + u'/' + Zs(t.NossoNumero, 10)
        + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 3);
    esp = QStringLiteral("DM");
    // Copied untrimmed, blanks included.
    uso = c.UsoBanco;
}

} // namespace bank_slips
