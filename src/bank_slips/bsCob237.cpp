#include "bsCob237.h"

#include "ruleutil_p.h"
#include "sharedrules.h"

namespace bank_slips {

QString TbsBanco237::GetNomeBanco() const
{
    return QStringLiteral("BRADESCO S.A.");
}

namespace {

enum class Correspondente { Nenhum, B320, B422, B229ou707, Outro };

Correspondente correspondente(const TbsTitulo &t)
{
    const QStringView c = QStringView(conta(t).BancoCorrespondente).trimmed();
    if (c.isEmpty())
        return Correspondente::Nenhum;
    if (c == u"320")
        return Correspondente::B320;
    if (c == u"422")
        return Correspondente::B422;
    if (c == u"229" || c == u"707")
        return Correspondente::B229ou707;
    return Correspondente::Outro;
}

// Correspondent 422: the year of the title's document date (of its
// processing date when that is missing) in two digits, then the 8-digit
// our-number and its modulo 11. The year belongs to the title, so the same
// title gives the same bar code whenever it is printed.
void nossoNumero422(const TbsTitulo &t, FieldBuffer &out)
{
    const QDate data = t.DataDocumento.isValid() ? t.DataDocumento : t.DataProcessamento;
    if (!data.isValid())
        throw BankSlipError(QStringLiteral(
            "Informe a data do documento do título: o nosso número do banco 237 com correspondente 422 traz o ano dela"));
    out.number(data.year() % 100, 2);
    const FieldBuffer n = zField(t.NossoNumero, 8);
    out.append(n).ch(digitChar(modulo11AlternativoDigit(n.view(), 9)));
}

} // namespace

void TbsBanco237::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    s.z(t.Carteira, 2);
    switch (correspondente(t)) {
    case Correspondente::B320:
        // The digit covers the last 9 of the 11 digits the slip and the bar
        // code carry.
        s.z(conta(t).CodigoAgenciaCorrespondente, 2).zTail(t.NossoNumero, 9, 11);
        break;
    case Correspondente::B422:
        nossoNumero422(t, s);
        break;
    default:
        s.z(t.NossoNumero, 11);
    }
    out.ch(digitoRestoP(s.view()));
}

void TbsBanco237::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    out.z(conta(t).CodigoAgencia, 4).z(t.Carteira, 2);
    switch (correspondente(t)) {
    case Correspondente::B229ou707:
        out.z(t.NossoNumero, 11).z(t.Cedente.CodigoCedente, 7).ch('0');
        break;
    case Correspondente::B422:
        nossoNumero422(t, out);
        out.z(conta(t).NumeroConta, 7).ch('0');
        break;
    default:
        out.z(t.NossoNumero, 11).z(conta(t).NumeroConta, 7).ch('0');
    }
}

void TbsBanco237::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'-' + c.DigitoAgencia + u'/' + Zs(t.Cedente.CodigoCedente, larguraCedente(t))
        + u'-' + t.Cedente.DigitoCodigoCedente;
    esp = QStringLiteral("DM");
    const Correspondente corr = correspondente(t);
    if (corr == Correspondente::Nenhum && c.NossoNumeroRegraPadrao == 1) {
        // The our-number's first four characters, then its last seven.
        nn = Zs(t.Carteira, 3) + u'/' + Zs(t.NossoNumero.left(4), 4) + u'/' + Zs(t.NossoNumero.right(7), 7) + u'-'
            + t.CalcularDigitoNossoNumero();
        cart = Zs(t.Carteira, 3);
        if (!c.UsoBanco.trimmed().isEmpty())
            uso = Zs(c.UsoBanco, 7);
    } else if (corr == Correspondente::B422) {
        // The same year and digit as the bar code carries.
        FieldBuffer numero;
        nossoNumero422(t, numero);
        nn = Zs(t.Carteira, 2) + u'/' + numero.toString() + u'-' + t.CalcularDigitoNossoNumero();
        cart = Zs(t.Carteira, 2);
        uso = c.UsoBanco.trimmed().isEmpty() ? QStringLiteral("CIP130") : c.UsoBanco.trimmed();
    } else {
        nn = Zs(t.Carteira, 2) + u'/' + Zs(t.NossoNumero, 11) + u'-' + t.CalcularDigitoNossoNumero();
        cart = Zs(t.Carteira, 2);
        uso = c.UsoBanco;
    }
}

} // namespace bank_slips
