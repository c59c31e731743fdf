#pragma once

#include "platform/textprint/textpage.h"

#include <QRectF>

class QPainter;

namespace platform::textprint {

/// Draws a character page with a monospace font (Liberation Mono).
///
/// The grid is \a columns cells at \a charactersPerInch and \a rows lines at
/// \a linesPerInch, shrunk as a whole (never stretched) to fit \a area, which
/// is in the painter's device pixels. Each run of equal attributes starts at
/// its column's cell; Condensed draws at 17 characters per inch and Expanded
/// at double width, from that cell, so such runs do not fill whole cells.
class TextPagePainter {
public:
    TextPagePainter(int rows, int columns, int linesPerInch, int charactersPerInch);

    void paint(QPainter& painter, const TextPage& page, const QRectF& area) const;

private:
    int m_rows;
    int m_columns;
    int m_linesPerInch;
    int m_charactersPerInch;
};

}  // namespace platform::textprint
