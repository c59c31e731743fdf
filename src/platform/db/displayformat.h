#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace platform::db {

/// Formats a value for display with a field mask, in the Brazilian style
/// (thousands ".", decimals ","). Display only: never parse this text back.
///
/// The one formatter of display masks: grids, fields and reports all show
/// values through it.
///
/// Number masks: digits are `0` (always shown) and `#` (shown when needed),
/// `,` anywhere in the integer part asks for thousands separators, `.` starts
/// the decimals (their count is the number of `0`/`#` after it); any other
/// character is copied as it stands ("##,###,##0.00%" shows 12.5 as "12,50%").
/// Up to three sections separated by ";" give the positive, negative and
/// zero forms; a negative section shows the absolute value. Rounding is half
/// to even on the shortest text (2.675 -> 2,68; 2.665 -> 2,66).
/// Date masks use D, M, Y, H (or h), N (minutes), S, in upper or lower case
/// ("DD/MM/YYYY", "dd/mm/yyyy hh:nn"); M right after an hour or right before
/// seconds means minutes ("HH:MM", "MM:SS"). Dates, date-times and times.
/// A null value or an empty mask with a null value gives "". An empty mask
/// gives the plain text of the value (numbers with ",").
QString formatDisplay(const QVariant &value, const QString &mask);

/// A number through a number mask, with the group and decimal characters of
/// `locale` (formatDisplay uses displayLocale()).
QString formatNumber(double value, const QString &mask, const QLocale &locale);

/// Brazilian Portuguese: "1.234.567,89".
QLocale displayLocale();

/// `value` rounded half to even at `decimals` on its shortest decimal text,
/// as a plain decimal string ("-1234.50"): the digits the masks show.
QString roundedDecimal(double value, int decimals);

} // namespace platform::db
