#pragma once

// The lots a settlement statement covers (the lot list of XARVO.CLAUSULA_IN
// key 1): each chosen lot brings the lots settled together with it.

#include <QList>

namespace platform::db {
class Session;
}

namespace purchase_orders::settlement {

// For each chosen lot, in order: every lot of the settlements that contain
// it (settlements whose SITUACAO_ACERTO is not 'C'), by lot number, or the
// lot itself when it is in no such settlement. Each lot once; never 0.
QList<int> lotesDoAcerto(platform::db::Session &session, const QList<int> &escolhidos);

// Replaces the session's lot list by lotes.
void gravaListaLotes(const QList<int> &lotes);

} // namespace purchase_orders::settlement
