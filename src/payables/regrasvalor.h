#pragma once

#include "decimal.h"

#include <QDate>
#include <QString>

namespace payables {

// What the net value of a title is computed from.
struct DadosValorLiquido {
    bool baixado = false;  // the title has a write-off date
    Decimal valor, abatimento, multa, moraDiaria, valorJuros, desconto, descontoDiario, taxaBoleto;
    bool descontoPercentual = true;  // the discount type is "%"
    QDate vencimentoOriginal;        // invalid when empty
    QDate dataDesconto;              // invalid when empty
};

// The net value of a title on `hoje` (the workstation's date): the value
// less the rebate, plus the fine, the days of late interest and the
// interest amount once the original due date (moved past a weekend on a
// Monday) has passed, less the dated or the daily discount, plus the
// bank-slip fee. A paid title is worth 0. Without an original due date
// nothing falls due: no fine, interest or daily discount.
Decimal valorLiquidoCalculado(const DadosValorLiquido &dados, const QDate &hoje);

// The title number with the characters banks refuse replaced: "$@^`~ªº´"
// become "." and accented vowels lose their accent; everything else stays.
QString limpaNumeroTitulo(const QString &numero);

// percentual % of valor, rounded to cents.
Decimal percentualDe(const Decimal &percentual, const Decimal &valor);

} // namespace payables
