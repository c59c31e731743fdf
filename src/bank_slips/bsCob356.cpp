/*
 * Builds the bank's name, check digit, free field and slip texts from our-number, agency and
 * account. The our-number's width differs by use: 15 digits under the check digit, 13 in the bar
 * code and 7 on the slip.
 */
#include "bsCob356.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco356::GetNomeBanco() const
{
    return QStringLiteral("Banco Real ABN AMRO");
}

void TbsBanco356::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(t.NossoNumero, 15).z(conta(t).CodigoAgencia, 4).z(conta(t).NumeroConta, 7);
    out.ch(digitChar(modulo10(s.view())));
}

void TbsBanco356::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(t.NossoNumero, 13).z(conta(t).CodigoAgencia, 4).z(conta(t).NumeroConta, 7);
    // The 24 digits are written in another order than the key digit reads them: agency and
    // account, the digit, then the our-number, making 25.
    out.literal(s.mid(13, 11)).ch(digitChar(modulo10(s.view()))).literal(s.mid(0, 13));
}

void TbsBanco356::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    const QString agencia = Zs(c.CodigoAgencia, 4);
    const QString numeroConta = Zs(c.NumeroConta, 7);
    ag = agencia + u'/' + numeroConta + u'-' + Modulo10(Zs(t.NossoNumero, 7) + agencia + numeroConta);
    nn = Zs(t.NossoNumero, 7);
    cart = Zs(t.Carteira, 2);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
