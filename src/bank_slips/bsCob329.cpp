/*
 * Supplies the bank's name and slip texts; the check digit shown after the our-number is asked of
 * the title.
 */
#include "bsCob329.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco329::GetNomeBanco() const
{
    return QStringLiteral("QI SCD");
}

void TbsBanco329::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(t.Cedente.CodigoCedente, larguraCedente(t)) + u'-'
        + t.Cedente.DigitoCodigoCedente;
    // A longer our-number is cut to its first 11 characters before formatting.
    nn = Zs(t.NossoNumero.left(11), 11) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 3);
    esp = QStringLiteral("DM");
    // A blank bank-use text leaves the caller's string unchanged.
    if (!c.UsoBanco.trimmed().isEmpty())
        uso = Zs(c.UsoBanco, 7);
}

} // namespace bank_slips
