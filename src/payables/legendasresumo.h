#pragma once

#include <QString>
#include <QStringList>

namespace payables {

// What decides the currency captions of a title's payment summary.
struct MoedasDoTitulo {
    QString cifraNacional;       // symbol of the configured national currency
    QString cifraEstrangeira1;   // symbol of the configured first foreign currency ("" when none)
    bool contaMoedaInternacional = false;
    QString cifraPagamento1;     // symbol of the first foreign currency the title was paid in ("" when none)
    QString cifraPagamento2;     // ... of the second
    QString cifraTitulo;         // the title's own currency symbol
};

struct LegendasResumo {
    QString moedaNacional;       // caption of the national panel
    QString moedaEstrangeira;    // caption of the foreign values
    QStringList liquidadoEstrangeiro;  // one "Liquidado" line per foreign currency shown
};

// The captions of the summary: the national panel names its symbol; the
// foreign "Liquidado" lines are none (no foreign currency configured or
// paid), one for the configured foreign currency (nothing paid abroad), or
// one per currency the title was paid in.
LegendasResumo legendasResumo(const MoedasDoTitulo &moedas);

} // namespace payables
