/*
 * Builds the bank's name, check digit, free field and slip texts around a ten-digit our-number.
 * The check digit covers wallet and our-number, and the free field carries both without that
 * digit.
 */
#include "bsCob094.h"

#include "ruleutil_p.h"
#include "sharedrules.h"

namespace bank_slips {

QString TbsBanco094::GetNomeBanco() const
{
    return QStringLiteral("Banco FINAXIS");
}

void TbsBanco094::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(t.Carteira, 2).z(t.NossoNumero, 10);
    out.ch(digitoRestoP(s.view()));
}

void TbsBanco094::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // The positions add up to 12 + 10 + 2 + 1 = 25.
    out.z(t.Cedente.CodigoCedente, 12).z(t.NossoNumero, 10).z(t.Carteira, 2).ch('3');
}

void TbsBanco094::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'-' + c.DigitoAgencia + u'/' + Zs(t.Cedente.CodigoCedente, larguraCedente(t))
        + u'-' + t.Cedente.DigitoCodigoCedente;
    nn = Zs(t.NossoNumero.left(10), 10) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 2);
    esp = QStringLiteral("DM");
    // With a blank bank-use text the caller's string is left as it came in, not cleared.
    if (!c.UsoBanco.trimmed().isEmpty())
        uso = Zs(c.UsoBanco, 7);
}

} // namespace bank_slips
