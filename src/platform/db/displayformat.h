#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {

/// Formats a value for display with a field mask, in the Brazilian style
/// (thousands ".", decimals ","). Display only: never parse this text back.
///
/// Number masks: digits are `0` (always shown) and `#` (shown when needed),
/// `,` anywhere in the integer part asks for thousands separators, `.` starts
/// the decimals (their count is the number of `0`/`#` after it); any other
/// character is copied as it stands ("##,###,##0.00%" shows 12.5 as "12,50%").
/// Rounding is half to even on the shortest text (numeric.h).
/// Date masks use D, M, Y, H (or h), N (minutes), S, in upper or lower case
/// ("DD/MM/YYYY", "dd/mm/yyyy hh:nn").
/// A null value or an empty mask with a null value gives "". An empty mask
/// gives the plain text of the value (numbers with ",").
QString formatDisplay(const QVariant &value, const QString &mask);

} // namespace platform::db
