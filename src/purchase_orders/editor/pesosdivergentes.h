#pragma once

#include <QVariant>

namespace purchase_orders {

// Net weights of lot prices against the entry invoice. A row's net weight is
// its gross weight less the weight discount and the discount percentage,
// times the yield, to the two decimals the column keeps; the check and the
// correction use this one expression, so a corrected lot is not reported
// again.

// The first lot (lowest id) of the order with a price row whose stored net
// weight differs from that; null when none.
QVariant primeiroLotePesoDivergente(const QVariant &ordem);

// Rewrites the net weight of every price row of the lot by that expression
// and pays the heads weighed (quantidade_acerto := quantidade). Runs in the
// caller's transaction.
void AtualizaPesosLote(const QVariant &lote);

} // namespace purchase_orders
