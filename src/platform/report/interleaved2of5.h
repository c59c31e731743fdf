#pragma once

#include "platform/report/reportelement.h"

#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace platform::report {

/// The interleaved 2 of 5 bar code (the numeric code of collection slips),
/// drawn as filled rectangles so that it stays sharp in a PDF and on paper.
///
/// The digits go in pairs: the first digit of a pair is told by the widths
/// of five bars, the second by the five spaces between them; two of each
/// five are wide. A start pattern (narrow bar, space, bar, space) and a stop
/// pattern (wide bar, narrow space, narrow bar) frame the pairs. Only an
/// even, non-empty count of decimal digits can be encoded; anything else is
/// refused with std::invalid_argument before anything is drawn.
class Interleaved2of5 {
public:
    /// Widths of the code's elements in narrow modules, left to right,
    /// alternating bar and space and starting with a bar.
    static QVector<double> moduleWidths(const QString& digits, double wideRatio = 3.0);
    /// Total width of the code in narrow modules.
    static double moduleCount(const QString& digits, double wideRatio = 3.0);
    /// Paints the code's bars in \a rect, in the painter's current units.
    /// On a device that is not rotated or sheared every module falls on
    /// whole device pixels: the narrow module is the widest whole number of
    /// pixels that lets the code fit the rectangle's width (at least one),
    /// and the code starts at the rectangle's left edge. Otherwise the code
    /// fills the rectangle's width exactly.
    static void paint(QPainter& painter, const QRectF& rect, const QString& digits, double wideRatio = 3.0);
    /// A custom report element that draws the code in its rectangle.
    static ReportElement element(const QString& name, const QRectF& rect, const QString& digits,
                                 double wideRatio = 3.0);
};

}  // namespace platform::report
