/*
 * Builds the bank's name, check digit, free field and slip texts around an eight-digit our-number.
 * The bar code carries the account number where the slip prints the assignor code, and both use
 * the assignor's check digit.
 */
#include "bsCob422.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco422::GetNomeBanco() const
{
    return QStringLiteral("Banco Safra");
}

void TbsBanco422::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11AlternativoDigit(zField(t.NossoNumero, 8).view(), 9)));
}

void TbsBanco422::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // The widths are 1 + 5 + 8 + 1 + 8, then the our-number's digit and a closing 2, making 25.
    out.ch('7').z(conta(t).CodigoAgencia, 5).z(conta(t).NumeroConta, 8).z(t.Cedente.DigitoCodigoCedente, 1)
        .z(t.NossoNumero, 8);
    digitoNossoNumero(t, out);
    out.ch('2');
}

void TbsBanco422::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 5) + u'/' + Zs(t.Cedente.CodigoCedente, 8) + u'-' + Zs(t.Cedente.DigitoCodigoCedente, 1);
    nn = Zs(t.NossoNumero, 8) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 2);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
