/*
 * Gives one bank's slips their texts, check digit and free field, with the agreement code
 * identifying the assignor.
 */
#include "bsCob745.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco745::GetNomeBanco() const
{
    return QStringLiteral("CITIBANK");
}

void TbsBanco745::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11Digit(zField(t.NossoNumero, 11).view(), 9)));
}

void TbsBanco745::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    // 1 + 3 + 9 + 11 characters and the check digit make the required 25; the agreement code is
    // trimmed first so that stray blanks do not take up its places.
    out.ch('3').z(t.Carteira, 3).z(QStringView(t.Cedente.CodigoConvenio).trimmed(), 9).z(t.NossoNumero, 11);
    digitoNossoNumero(t, out);
}

// The portfolio text is not written, so the caller's string keeps its value.
void TbsBanco745::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString & /*ACarteira*/, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(t.Cedente.CodigoConvenio.trimmed(), 9);
    nn = Zs(t.NossoNumero, 10) + u'-' + t.CalcularDigitoNossoNumero();
    // For a document kind other than these two, esp likewise keeps what the caller passed in.
    if (t.EspecieDocumento == edDuplicataMercantil)
        esp = QStringLiteral("DM");
    else if (t.EspecieDocumento == edDuplicataMercantialIndicacao)
        esp = QStringLiteral("DMI");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
