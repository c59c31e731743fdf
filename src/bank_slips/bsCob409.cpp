/*
 * Builds the bank's name, check digit, free field and slip texts. The our-number gets a first
 * digit of its own and a second one over a leading 1, the our-number and the first digit; bar code
 * and slip both carry the pair.
 */
#include "bsCob409.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco409::GetNomeBanco() const
{
    return QStringLiteral("UNIBANCO");
}

void TbsBanco409::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11Digit(zField(t.NossoNumero, 10).view(), 9)));
}

void TbsBanco409::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // The bar code contains the due date, so it cannot be composed without one.
    if (!t.DataVencimento.isValid())
        throw BankSlipError(QStringLiteral("A data de vencimento do título não foi informada"));
    int ano = 0, mes = 0, dia = 0;
    t.DataVencimento.getDate(&ano, &mes, &dia);
    // A due date of 5 March 2025 begins the field with 04250305; agency and its digit bring it to
    // 13.
    out.literal("04")
        .number(ano % 100, 2)
        .number(mes, 2)
        .number(dia, 2)
        .z(conta(t).CodigoAgencia, 4)
        .z(conta(t).DigitoAgencia, 1);
    FieldBuffer s;
    s.ch('1').z(t.NossoNumero, 10);
    digitoNossoNumero(t, s);
    // The leading 1 counts for the second digit but is not written: 13 + 11 + 1 = 25.
    out.literal(s.mid(1, 11)).ch(digitChar(modulo11Digit(s.view(), 9)));
}

void TbsBanco409::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Rs(c.CodigoAgencia, 4) + u'-' + Zs(c.DigitoAgencia, 1) + u'/' + Zs(t.Cedente.CodigoCedente, 6) + u'-'
        + Zs(t.Cedente.DigitoCodigoCedente, 1);
    const QString numero = Zs(t.NossoNumero, 10) + t.CalcularDigitoNossoNumero();
    nn = QStringLiteral("1/") + numero + u'/' + Modulo11Base9(u'1' + numero);
    cart = Ls(t.Carteira, 3);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
