/*
 * Builds the bank's name, check digit, free field and slip texts. The free field's key digit
 * covers our-number, agency and assignor code, and the slip works out the same digit from text, so
 * both places must keep the same widths and order.
 */
#include "bsCob347.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco347::GetNomeBanco() const
{
    return QStringLiteral("SUDAMERIS");
}

void TbsBanco347::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    // The digit covers the last 6 digits of the 13 that the slip and the
    // bar code carry.
    s.z(t.Carteira, 2).zTail(t.NossoNumero, 6, 13);
    out.ch(digitChar(modulo11Digit(s.view(), 9)));
}

void TbsBanco347::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(t.NossoNumero, 13).z(conta(t).CodigoAgencia, 4).z(t.Cedente.CodigoCedente, 7);
    // The key digit is computed with the our-number first, but the field is written with it last:
    // agency and assignor code (11), key digit (1), our-number (13), 25 in all.
    out.literal(s.mid(13, 11)).ch(digitChar(modulo10(s.view()))).literal(s.mid(0, 13));
}

void TbsBanco347::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    const QString agencia = Zs(c.CodigoAgencia, 4);
    const QString cedente = Zs(t.Cedente.CodigoCedente, 7);
    ag = agencia + u'.' + cedente + u'.' + Modulo10(Zs(t.NossoNumero, 13) + agencia + cedente);
    nn = Zs(t.NossoNumero, 13);
    cart = Ls(t.Carteira, 2);
    // This bank prints numeric kind codes, and a kind not listed here clears the string.
    switch (t.EspecieDocumento) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao: esp = QStringLiteral("01"); break;
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: esp = QStringLiteral("08"); break;
    case edNotaSeguro: esp = QStringLiteral("03"); break;
    case edRecibo: esp = QStringLiteral("05"); break;
    default: esp.clear();
    }
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
