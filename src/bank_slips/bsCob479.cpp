/*
 * Gives one bank's slips their printed texts, the our-number's check digit and the free field of
 * the bar code.
 */
#include "bsCob479.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco479::GetNomeBanco() const
{
    return QStringLiteral("Bank Boston");
}

void TbsBanco479::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    // The digit covers the last 8 digits of the 14 that the slip and the
    // bar code carry.
    FieldBuffer s;
    s.zTail(t.NossoNumero, 8, 14);
    out.ch(digitChar(modulo11Digit(s.view(), 9)));
}

void TbsBanco479::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // The widths 9 + 14, the check digit and the closing 8 make exactly the 25 characters that
    // TbsTitulo::CodigoBarra demands; with another length it throws instead of building the code.
    out.z(t.Cedente.CodigoCedente, 9).z(t.NossoNumero, 14);
    digitoNossoNumero(t, out);
    out.ch('8');
}

void TbsBanco479::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = c.CodigoAgencia + u'/' + t.Cedente.CodigoCedente;
    nn = Rs(t.NossoNumero, 14) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Ls(t.Carteira, 3);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
