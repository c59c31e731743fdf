#pragma once

#include <QString>

namespace purchase_orders {

// A currency amount in Portuguese words, in reais and centavos ("mil e
// duzentos e cinquenta reais e cinquenta centavos"); lower case. Amounts
// are rounded to the cent; zero is "zero real".
QString Extenso(double valor);

} // namespace purchase_orders
