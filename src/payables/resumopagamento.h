#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace payables {

// The statement of Q_Resumo, the liquidated totals of a title by currency
// (parameters SEQUENCIAL, the title's key, and MOEDA_INTERNACIONAL1 and
// MOEDA_INTERNACIONAL2, the first and second foreign currency the title was
// paid in, null when none): VALOR_LIQUIDADO_N in the national currency,
// VALOR_LIQUIDADO1_E and VALOR_LIQUIDADO2_E in the foreign ones. Bank
// payments count by their payment currency (national when none; reversals
// against them), invoice settlements by the title's index: the first
// configured foreign currency, else national. A foreign total is the configured currency's
// when the configuration does not count by payment currency
// (CONTA_MOEDA_INTERNACIONAL 0) and that sum is not 0, else the payment
// currency's.
QStringList sqlResumoPagamento();

// The "Liquidado" lines of the printed summary as the screen shows them.
struct ResumoImpresso {
    QVariant nacional;               // VALOR_LIQUIDADO_N
    QVariant estrangeiro;            // VALOR_LIQUIDADO1_E
    QString rotuloNacional = QStringLiteral("Liquidado");
    QString rotuloEstrangeiro = QStringLiteral("Liquidado");
    bool mostraNacional = true;      // the screen shows the national line
    bool mostraEstrangeiro = false;  // the screen shows the first foreign line
};

} // namespace payables
