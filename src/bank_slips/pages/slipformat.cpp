/*
 * Turns dates and amounts into slip text, working amounts in whole cents as integers.
 */
#include "slipformat.h"

namespace bank_slips {

QString formatarData(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString formatarValor(Currency valor)
{
    const std::int64_t centavos = valor.roundedCents();
    const std::uint64_t absoluto = centavos < 0 ? std::uint64_t(-centavos) : std::uint64_t(centavos);
    const QString inteiro = QString::number(absoluto / 100);
    QString agrupado;
    // A dot goes in wherever a multiple of three digits remains: 1234567 has seven, so i = 1 and i
    // = 4 give 1.234.567.
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            agrupado += u'.';
        agrupado += inteiro[i];
    }
    return (centavos < 0 ? QStringLiteral("-") : QString()) + agrupado + u','
        + QString::number(absoluto % 100).rightJustified(2, u'0');
}

} // namespace bank_slips
