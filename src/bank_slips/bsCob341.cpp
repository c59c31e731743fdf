/*
 * Builds the bank's name, check digit, free field and slip texts, and withdraws the two file
 * operations. The our-number digit depends on agency and account as well as wallet and our-number,
 * so changing the account changes the digit.
 */
#include "bsCob341.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco341::GetNomeBanco() const
{
    return QStringLiteral("Banco Itaú S.A.");
}

void TbsBanco341::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(conta(t).CodigoAgencia, 4).z(conta(t).NumeroConta, 5).z(t.Carteira, 3).z(t.NossoNumero, 8);
    out.ch(digitChar(modulo10(s.view())));
}

void TbsBanco341::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // The buffer may already hold characters, so positions are counted from here; the 11 read back
    // below are wallet (3) and our-number (8).
    const int start = out.size();
    out.z(t.Carteira, 3).z(t.NossoNumero, 8);
    FieldBuffer agenciaConta;
    agenciaConta.z(conta(t).CodigoAgencia, 4).z(conta(t).NumeroConta, 5);
    // The our-number's digit: of agency and account, then wallet and
    // our-number, which are in the free field already.
    out.ch(digitChar(modulo10(agenciaConta.view(), out.mid(start, 11))));
    // The second digit covers agency and account alone. The total is 11 + 1 + 9 + 1 + 3 = 25.
    out.append(agenciaConta).ch(digitChar(modulo10(agenciaConta.view()))).literal("000");
}

BankRule::Operations_t TbsBanco341::Operations() const
{
    // Masks generating remittances and reading returns out of what the base class offers.
    return BankRule::Operations() & ~Operations_t(OpGerarRemessa | OpLerRetorno);
}

void TbsBanco341::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(t.Cedente.CodigoCedente, 5) + u'-' + t.Cedente.DigitoCodigoCedente;
    nn = Zs(t.Carteira, 3) + u'/' + Zs(t.NossoNumero, 8) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 3);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
