#include "bsCob748.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco748::GetNomeBanco() const
{
    return QStringLiteral("SICREDI");
}

namespace {
// The assignor code, or the account when the code is empty or all zeros.
FieldBuffer codigo(const TbsTitulo &t)
{
    FieldBuffer c = zField(t.Cedente.CodigoCedente, 5);
    if (c.view() == "00000") {
        c.clear();
        c.z(conta(t).NumeroConta, 5);
    }
    return c;
}
} // namespace

namespace {
// Agency, post, code and our-number: what the our-number's digit is of.
FieldBuffer baseDigito(const TbsTitulo &t)
{
    FieldBuffer s;
    s.z(conta(t).CodigoAgencia, 4).z(conta(t).PostoAgencia, 2).append(codigo(t)).z(t.NossoNumero, 8);
    return s;
}
} // namespace

void TbsBanco748::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11Digit(baseDigito(t).view(), 9)));
}

void TbsBanco748::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    const FieldBuffer base = baseDigito(t);
    const char16_t digito = char16_t(digitChar(modulo11Digit(base.view(), 9)));
    FieldBuffer s;
    // Agency, post and code as the digit's base has them.
    s.ch(t.CobrancaRegistrada == 1 ? '1' : '3')
        .z(t.Carteira, 1)
        .z(JoinedText(t.NossoNumero, QStringView(&digito, 1)).view(), 9)
        .literal(base.mid(0, 11))
        .literal("10");
    out.append(s).ch(digitChar(modulo11Digit(s.view(), 9)));
}

void TbsBanco748::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'.' + c.PostoAgencia + u'.' + Zs(t.Cedente.CodigoCedente, 5);
    // Each part zero-filled on its own: "12345678" prints as 12/345678.
    nn = Zs(t.NossoNumero.left(2), 2) + u'/' + Zs(t.NossoNumero.mid(2, 6), 6) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 3);
    esp = QStringLiteral("DM");
    if (!c.UsoBanco.trimmed().isEmpty())
        uso = Zs(c.UsoBanco, 7);
}

} // namespace bank_slips
