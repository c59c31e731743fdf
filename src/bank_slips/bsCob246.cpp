/*
 * Supplies the bank's name and leaves the slip texts to formatarBoletoAgencia5Cedente8, which
 * receives the title and five output strings.
 */
#include "bsCob246.h"

namespace bank_slips {

QString TbsBanco246::GetNomeBanco() const
{
    return QStringLiteral("ABC do Brasil");
}

void TbsBanco246::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    formatarBoletoAgencia5Cedente8(t, ag, nn, cart, esp, uso);
}

} // namespace bank_slips
