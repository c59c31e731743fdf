/*
 * Supplies the bank's name and passes the title and five output strings on to
 * formatarBoletoAgencia5Cedente8 for the slip texts.
 */
#include "bsCob212.h"

namespace bank_slips {

QString TbsBanco212::GetNomeBanco() const
{
    return QStringLiteral(" Banco Original S/A");
}

void TbsBanco212::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    formatarBoletoAgencia5Cedente8(t, ag, nn, cart, esp, uso);
}

} // namespace bank_slips
