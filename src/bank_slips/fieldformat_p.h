#pragma once

#include <QStringView>

namespace bank_slips {

// The field formatter writing into out (room for width characters);
// returns the count written (width, or 0 for a width below 1).
int formatField(QStringView text, int width, bool alignLeft, char16_t fill, char *out);

} // namespace bank_slips
