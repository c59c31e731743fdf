/*
 * Chooses the captions of a title's payment summary from the currency symbols it is given, without
 * touching the database.
 */
#include "legendasresumo.h"

namespace payables {

LegendasResumo legendasResumo(const MoedasDoTitulo &m)
{
    LegendasResumo l;
    l.moedaNacional = QStringLiteral("Moeda Nacional (") + m.cifraNacional + QStringLiteral(") ");
    l.moedaEstrangeira = m.cifraTitulo;
    const QString liquidado = QStringLiteral("Liquidado ");
    const bool pagoFora = !m.cifraPagamento1.isEmpty();
    if (m.cifraEstrangeira1.isEmpty() && !m.contaMoedaInternacional && !pagoFora)
        return l;
    if (!pagoFora && !m.contaMoedaInternacional) {
        l.liquidadoEstrangeiro << liquidado + m.cifraEstrangeira1;
        return l;
    }
    // An international account without a foreign payment passes both returns above; it gets no
    // line here, and one below only if cifraPagamento2 is filled.
    if (pagoFora) {
        l.liquidadoEstrangeiro << liquidado + m.cifraPagamento1;
        l.moedaEstrangeira = m.cifraPagamento1;
    }
    if (!m.cifraPagamento2.isEmpty())
        l.liquidadoEstrangeiro << liquidado + m.cifraPagamento2;
    return l;
}

} // namespace payables
