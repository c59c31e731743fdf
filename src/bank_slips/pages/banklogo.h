#pragma once

// The bank marks printed at the top left of each slip section: our own plain
// drawing (the bank's code in a framed box with a stripe under it), never a
// bank's artwork. Drawn as vectors, so it stays sharp in a PDF.

#include "platform/report/reportelement.h"

#include <QString>

namespace bank_slips {

// Paints the mark of the bank \a codigo in the rectangle; nothing for an
// empty code.
platform::report::PaintFunction marcaBanco(const QString &codigo);

} // namespace bank_slips
