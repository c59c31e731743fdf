#pragma once

#include <QString>

namespace purchase_orders {

// The order's state as stored now, trimmed; "PE" when it is empty.
QString situacao_ordem_compra(double v_id_ordem_comrpa);

// One approval-history row of the order: 'AP' approved, 'CA' approval undone.
void InsereLog(const QString &tipo, double ordem_compra);

} // namespace purchase_orders
