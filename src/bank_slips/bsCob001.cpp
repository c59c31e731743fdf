/*
 * Builds this bank's name, our-number check digit, 25-digit free field and slip texts. One helper
 * picks the our-number width, 17 or 11, from the length of the convention code. The check digit,
 * the bar code and the slip all use it, so a change of width has to go through that helper.
 */
#include "bsCob001.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco001::GetNomeBanco() const
{
    return QStringLiteral("Banco do Brasil SA");
}

namespace {
int largura(const TbsTitulo &t) { return t.Cedente.CodigoConvenio.size() == 7 ? 17 : 11; }
} // namespace

void TbsBanco001::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11Digit(zField(t.NossoNumero, largura(t)).view(), 9)));
}

void TbsBanco001::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // The two layouts both fill 25 positions: 6 + 17 + 2 here, and 11 + 4 + 8 + 2 in the other
    // branch.
    if (largura(t) == 17)
        out.literal("000000").z(t.NossoNumero, 17).z(t.Carteira, 2);
    else
        out.z(t.NossoNumero, 11).z(conta(t).CodigoAgencia, 4).z(t.Cedente.CodigoCedente, 8).z(t.Carteira, 2);
}

void TbsBanco001::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'-' + c.DigitoAgencia + u'/' + Zs(t.Cedente.CodigoCedente, 8) + u'-'
        + t.Cedente.DigitoCodigoCedente;
    nn = Zs(t.NossoNumero, largura(t));
    if (c.ImprimirDigitoBoleto == 1)
        nn += u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 2);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
