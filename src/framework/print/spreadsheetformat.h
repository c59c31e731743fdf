#pragma once

#include <QString>

namespace framework {

// How a column's cells are written in a spreadsheet.
enum class CellKind { Text, Integer, Number, Date, DateTime, Boolean };

// The cell kind of a PostgreSQL column type: integers, numbers (numeric and
// floating point), dates, timestamps, booleans; everything else, codes with
// their leading zeros included, stays text.
CellKind cellKindForOid(unsigned oid);

// The spreadsheet number format for a display mask of the data layer:
// "##,###,##0.00" gives "#,##0.00", "##,###,##0.00%" gives "#,##0.00\"%\""
// (the mask's percent sign is text, the value is not a fraction),
// "DD/MM/YYYY" gives "dd/mm/yyyy". Without a mask: "0" for integers,
// "General" for numbers, "dd/mm/yyyy" for dates, "dd/mm/yyyy hh:mm:ss" for
// date-times, "" (none) for text and booleans.
QString spreadsheetNumberFormat(const QString &mask, CellKind kind);

} // namespace framework
