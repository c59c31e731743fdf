#include "bsCob246.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco246::GetNomeBanco() const
{
    return QStringLiteral("ABC do Brasil");
}

void TbsBanco246::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    ag = Zs(c.CodigoAgencia, 5) + u'/' + Zs(t.Cedente.CodigoCedente, 8) + t.Cedente.DigitoCodigoCedente;
    nn = Zs(c.CodigoAgencia, 4) + Zs(c.DigitoAgencia, 1) + u'/' + Zs(t.Carteira, 3) + u'/' + Zs(t.NossoNumero, 10)
        + u'-' + t.CalcularDigitoNossoNumero();
    cart = Zs(t.Carteira, 3);
    esp = QStringLiteral("DM");
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
