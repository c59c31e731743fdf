/*
 * Gives one bank's slips their texts, a check digit with its own weights, and a free field that
 * contains that digit.
 */
#include "bsCob756.h"

#include "ruleutil_p.h"
#include "routines.h"

namespace bank_slips {

QString TbsBanco756::GetNomeBanco() const
{
    return QStringLiteral("SICOOB");
}

void TbsBanco756::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(conta(t).CodigoAgencia, 4).z(t.Cedente.CodigoCedente, 9).z(t.Cedente.DigitoCodigoCedente, 1)
        .z(t.NossoNumero, 7);
    // The weights repeat from the left over 4 + 9 + 1 + 7 = 21 digits, so the field widths decide
    // which weight a digit meets.
    static constexpr unsigned pesos[4] = {3, 1, 9, 7};
    unsigned soma = 0, maior = 0;
    for (int i = 0; i < s.size(); ++i) {
        // Unsigned subtraction turns a character below '0' into a huge number, so the single test
        // on maior catches non-digits on either side.
        const unsigned d = unsigned(static_cast<unsigned char>(s[i])) - unsigned('0');
        maior = d > maior ? d : maior;
        soma += d * pesos[i & 3];
    }
    if (maior > 9)
        throwNotAnInteger(s.toString());
    const int r = int(soma % 11);
    // Remainders 0 and 1 give 0, as 11 - r would not be one digit. A sum of 13 leaves 2 and gives
    // 9.
    out.ch(digitChar(r <= 1 ? 0 : 11 - r));
}

void TbsBanco756::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // 1 + 4 + 2 + 6 + 1 + 7, the check digit and 3 for the instalment make 25. Leading zeros go
    // first so that a code stored as 000123456 fits six places.
    out.z(t.Carteira, 1).z(conta(t).CodigoAgencia, 4).z(t.Carteira, 2)
        .z(semZerosEsquerda(t.Cedente.CodigoCedente), 6).z(t.Cedente.DigitoCodigoCedente, 1)
        .z(t.NossoNumero, 7);
    digitoNossoNumero(t, out);
    out.field(t.Parcela, 3, true, '0');
}

void TbsBanco756::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(RemoverZerosEsquerda(t.Cedente.CodigoCedente), 6)
        + t.Cedente.DigitoCodigoCedente;
    nn = Zs(t.NossoNumero, 7);
    if (c.ImprimirDigitoBoleto == 1)
        nn += u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 1);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
