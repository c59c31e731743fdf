#pragma once

// The bank marks printed at the top left of each slip section: our own plain
// drawing (the bank's name in a framed box with a stripe under it), never a
// bank's artwork. Drawn as vectors, so it stays sharp in a PDF.

#include "platform/report/reportelement.h"

#include <QFont>
#include <QRectF>
#include <QString>

namespace bank_slips {

// Paints the mark of the bank \a codigo in the rectangle, with the bank's
// \a nome (its code while no name is given) wrapped and set in the largest
// type that fits the box; nothing for an empty code.
platform::report::PaintFunction marcaBanco(const QString &codigo, const QString &nome = QString());

// The type the mark of a rectangle sets \a nome in (size in report units).
QFont fonteMarca(const QString &nome, const QRectF &rect);

} // namespace bank_slips
