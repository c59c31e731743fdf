/*
 * Builds the bank's name, a two-digit our-number check, the free field and the slip texts. The
 * free field ends in two key digits of its own, and the choice of the second can force the first
 * to change.
 */
#include "bsCob021.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco021::GetNomeBanco() const
{
    return QStringLiteral("BANESTES");
}

void TbsBanco021::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s = zField(t.NossoNumero, 8);
    // The second digit is taken over nine characters, the first digit included, so the order
    // matters; mid(8, 2) then hands over just the pair.
    s.ch(digitChar(modulo11Digit(s.view(), 9)));
    s.ch(digitChar(modulo11Digit(s.view(), 10)));
    out.literal(s.mid(8, 2));
}

void TbsBanco021::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s = zField(t.NossoNumero, 8);
    s.z(JoinedText(conta(t).NumeroConta, conta(t).DigitoConta).view().left(11), 11).literal("4021");
    // The two key digits: the first by modulo 10, raised (9 wrapping to 0)
    // while the second's modulo 11 would leave a remainder of 1.
    int k1 = modulo10(s.view());
    s.ch(digitChar(k1));
    int r = modulo11Remainder(s.view(), 7);
    for (int tries = 0; r == 1 && tries < 10; ++tries) {
        k1 = (k1 + 1) % 10;
        FieldBuffer again;
        // Rebuilt from the 23 fixed digits (8 + 11 + 4), so a raised key digit replaces the former
        // one instead of following it.
        again.literal(s.mid(0, 23)).ch(digitChar(k1));
        r = modulo11Remainder(again.view(), 7);
    }
    // A remainder of 0 gives 0 and one of 4 gives 7; the field ends at 23 + 2 = 25 digits.
    out.literal(s.mid(0, 23)).ch(digitChar(k1)).ch(digitChar(r == 0 ? 0 : 11 - r));
}

void TbsBanco021::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(t.Cedente.CodigoCedente, 11) + u'-' + t.Cedente.DigitoCodigoCedente;
    nn = Zs(t.NossoNumero, 8) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 2);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
