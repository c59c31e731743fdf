#pragma once

#include <QStringView>

namespace bank_slips {

// The field formatter writing into out (room for width characters);
// returns the count written (width, or 0 for a width below 1).
int formatField(QStringView text, int width, bool alignLeft, char16_t fill, char *out);

// Zn of a value that the rule reads only in part: the value is checked
// against its widest place (widest, zero-filled; a value with more
// significant characters raises BankSlipError), and the rightmost width
// characters of that are written. Returns width.
int formatFieldTail(QStringView text, int width, int widest, char *out);

} // namespace bank_slips
