/*
 * Builds the bank's name, check digit, free field and slip texts. Our-numbers longer than seven
 * characters are handled as 12 digits, others as 7, and the check digit, bar code and slip apply
 * that same limit.
 */
#include "bsCob033.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco033::GetNomeBanco() const
{
    return QStringLiteral("Santander");
}

namespace {
int largura(const TbsTitulo &t) { return t.NossoNumero.size() > 7 ? 12 : 7; }
} // namespace

void TbsBanco033::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11Digit(zField(t.NossoNumero, largura(t)).view(), 9)));
}

void TbsBanco033::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // An assignor code of 8 or 9 digits prints whole on the slip; the bar
    // code carries its last 7.
    out.ch('9').zTail(t.Cedente.CodigoCedente, 7, 9);
    // Both branches fill 12 positions, since five zeros precede the short form. The whole is 1 + 7
    // + 12 + 1 + 1 + 3 = 25.
    if (largura(t) == 12)
        out.z(t.NossoNumero, 12);
    else
        out.literal("00000").z(t.NossoNumero, 7);
    digitoNossoNumero(t, out);
    out.ch('0').z(t.Carteira, 3);
}

void TbsBanco033::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    const QString &cedente = t.Cedente.CodigoCedente;
    // An eight-character assignor code is printed in nine positions, one of seven or fewer in
    // seven.
    ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(cedente, cedente.size() > 7 ? 9 : 7);
    nn = Zs(t.NossoNumero, t.NossoNumero.size() > 7 ? 12 : 7) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 3);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
