#pragma once

#include "platform/report/reportdocument.h"

#include <QImage>

class QPainter;
class QPrinter;

namespace platform::report {

/// Paints laid-out pages on any paint device: a PDF writer, a printer, an
/// image or a widget.
///
/// The painter is scaled from report units (1/96 inch) to the device's
/// resolution, and fonts are set so that a point is a point on the device;
/// text, lines, rectangles and custom elements stay vectors in a PDF.
class ReportPainter {
public:
    /// Paints \a page with the paper's top left at the painter's current
    /// origin, enlarged by \a zoom on top of the device's own resolution
    /// (1.0 for print size).
    static void paintPage(QPainter& painter, const LayoutPage& page, double zoom = 1.0);

    /// Writes every page into a PDF file. False with the reason in \a error
    /// when the file cannot be written.
    static bool writePdf(const ReportDocument& document, const QString& path, QString* error = nullptr);
    /// Prints pages \a fromPage to \a toPage (1-based, 0 = first / last) on
    /// \a printer, set to the report's paper and orientation. Throws
    /// std::runtime_error when the printer cannot start.
    static void print(const ReportDocument& document, QPrinter& printer, int fromPage = 0, int toPage = 0);
    /// Page \a pageIndex (0-based) as a picture at \a dpi on a white ground.
    static QImage renderPage(const ReportDocument& document, int pageIndex, double dpi = 96.0,
                             QImage::Format format = QImage::Format_RGB32);
};

}  // namespace platform::report
