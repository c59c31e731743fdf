#pragma once

// How the slip prints dates and amounts: the Brazilian forms, whatever the
// machine's own locale is.

#include "currency.h"

#include <QDate>
#include <QString>

namespace bank_slips {

// "dd/mm/yyyy"; empty for an unset date.
QString formatarData(const QDate &data);
// "#,##0.00" with "." between thousands and "," before the cents:
// 1234.5 gives "1.234,50", -0.5 gives "-0,50". Rounded to whole cents.
QString formatarValor(Currency valor);

} // namespace bank_slips
