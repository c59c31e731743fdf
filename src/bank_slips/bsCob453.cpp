#include "bsCob453.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco453::GetNomeBanco() const
{
    return QStringLiteral("BANCO RURAL");
}

namespace {

// Agency, contract and our-number: what the our-number's digit is of.
FieldBuffer baseDigito(const TbsTitulo &t)
{
    const TbsContaBancaria &c = conta(t);
    FieldBuffer s;
    s.z(c.CodigoAgencia, 4).z(c.TipoContrato, 2).z(c.NumeroContrato, 7).z(c.DigitoContrato, 1).z(t.NossoNumero, 7);
    return s;
}

char digito(const FieldBuffer &base)
{
    return digitChar(modulo10DigitOfSum(unsigned(modulo10Pesos1973(base.view()))));
}

} // namespace

void TbsBanco453::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digito(baseDigito(t)));
}

void TbsBanco453::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // The bar code carries the last 3 digits of the agency that the check
    // digit and the slip take whole; the rest of what the digit is of as
    // it stands.
    const FieldBuffer base = baseDigito(t);
    out.ch('0').literal(base.mid(1, 20)).ch(digito(base)).literal("000");
}

void TbsBanco453::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u' ' + Zs(c.TipoConta, 2) + u'.' + Zs(c.NumeroConta, 7) + u'-' + c.DigitoConta;
    nn = Zs(t.NossoNumero, 7) + u'-' + t.CalcularDigitoNossoNumero();
    cart = QStringLiteral("CV");
    esp = QStringLiteral("DM");
    uso = Zs(c.UsoBanco, 10);
}

} // namespace bank_slips
