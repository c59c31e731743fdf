/*
 * Widens a choice of lots to the lots settled with them, and stores a lot list under key 1 for
 * later queries. The two steps are separate: the first only reads and returns a list, the second
 * only writes the list it is given.
 */
#include "listalotes.h"

#include "framework/globalroutines.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

namespace purchase_orders::settlement {

QList<int> lotesDoAcerto(platform::db::Session &session, const QList<int> &escolhidos)
{
    QList<int> lotes;
    // A repeated lot keeps its first position. If 5 and 7 were settled together and both are
    // chosen, the pass for 5 adds 5 and 7, and the pass for 7 adds nothing.
    auto junta = [&lotes](int lote) {
        if (lote != 0 && !lotes.contains(lote))
            lotes << lote;
    };
    for (int escolhido : escolhidos) {
        const platform::db::Result r = session.exec(
            QStringLiteral("SELECT DISTINCT L.ID_LOTE_ABATE, L.NUMERO_LOTE"
                           "  FROM XARVO_PEC.ACERTO_LOTE AL"
                           "  JOIN XARVO_PEC.ACERTO A ON A.ID_ACERTO = AL.ID_ACERTO"
                           "  JOIN XARVO_PEC.ACERTO_LOTE OUTRO ON OUTRO.ID_ACERTO = AL.ID_ACERTO"
                           "  JOIN XARVO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = OUTRO.ID_LOTE_ABATE"
                           " WHERE AL.ID_LOTE_ABATE = $1 AND COALESCE(A.SITUACAO_ACERTO, ' ') <> 'C'"
                           " ORDER BY L.NUMERO_LOTE, L.ID_LOTE_ABATE"),
            {escolhido});
        if (r.rowCount() == 0)
            junta(escolhido);
        for (int i = 0; i < r.rowCount(); ++i)
            junta(r.value(i, 0).toInt());
    }
    return lotes;
}

void gravaListaLotes(const QList<int> &lotes)
{
    // Clearing first keeps lots of an earlier statement out of this one; an empty list leaves the
    // key empty.
    framework::ApagaClausulaIn(1);
    for (int lote : lotes)
        framework::GravaClausulaIn(1, lote);
}

} // namespace purchase_orders::settlement
