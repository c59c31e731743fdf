/*
 * Supplies the check digits, free fields and printed texts that several banks have in common. The
 * rules format the title's fields at fixed widths into a FieldBuffer and run the modulo routines
 * over those characters, so the widths are part of the result: padding counts in the weights.
 */
#include "sharedrules.h"

#include "ruleutil_p.h"

namespace bank_slips {

char digitoRestoP(std::string_view digits)
{
    // Remainder 1 would give 11 - 1 = 10, which is not a single digit, hence the letter; remainder
    // 4 gives '7'.
    const int r = modulo11Remainder(digits, 7);
    if (r == 1)
        return 'P';
    return r == 0 ? '0' : digitChar(11 - r);
}

void formatarBoletoAgencia5Cedente8(const TbsTitulo &t, QString &ag, QString &nn, QString &cart,
                                    QString &esp, QString &uso)
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 5) + u'/' + Zs(t.Cedente.CodigoCedente, 8) + t.Cedente.DigitoCodigoCedente;
    nn = Zs(c.CodigoAgencia, 4) + Zs(c.DigitoAgencia, 1) + u'/' + Zs(t.Carteira, 3) + u'/' + Zs(t.NossoNumero, 10)
        + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 3);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

void RegraAgenciaCarteiraConvenio::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(conta(t).CodigoAgencia, 4).z(t.Carteira, 3).z(t.NossoNumero, 10);
    out.ch(digitChar(modulo10(s.view())));
}

void RegraAgenciaCarteiraConvenio::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // The buffer may already hold characters, so positions are counted from here. The widths 4 + 3
    // + 7 + 10 and the digit make 25.
    const int start = out.size();
    out.z(conta(t).CodigoAgencia, 4).z(t.Carteira, 3).z(t.Cedente.CodigoConvenio, 7).z(t.NossoNumero, 10);
    // The check digit's fields are in the free field already: agency and
    // wallet, then the our-number after the agreement.
    out.ch(digitChar(modulo10(out.mid(start, 7), out.mid(start + 14, 10))));
}

void RegraCarteiraAgenciaConta::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(t.Carteira, 2).z(t.NossoNumero, 11);
    out.ch(digitoRestoP(s.view()));
}

void RegraCarteiraAgenciaConta::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // The widths 4 + 2 + 11 + 7 and the closing zero also make 25.
    out.z(conta(t).CodigoAgencia, 4).z(t.Carteira, 2).z(t.NossoNumero, 11).z(conta(t).NumeroConta, 7).ch('0');
}

} // namespace bank_slips
