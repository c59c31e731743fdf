#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace purchase_orders {

// The word-search dialog of the order editor on the caller's SELECT: the
// chosen row's value of column `resultado` (1-based), null when cancelled.
QVariant pesquisaGlobal(const QString &sql, const QVariantMap &params = {}, int resultado = 1);

} // namespace purchase_orders
