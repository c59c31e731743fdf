/*
 * Replays positioned page items through a QPainter, without doing any layout of its own. The PDF,
 * print and picture routines each prepare their device first, then hand pages to paintPage, so the
 * same drawing code serves all three. The device's resolution and page setup must be final before
 * painting, because paintPage derives its scale from the device it finds.
 */
#include "platform/report/reportpainter.h"

#include "platform/report/reportunits.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <stdexcept>

namespace platform::report {

namespace {

// The painter is already scaled here, so the rectangle and the picture's size both count in report
// units.
void drawImage(QPainter& painter, const LayoutItem& item)
{
    if (item.image.isNull())
        return;
    switch (item.imageFit) {
    case ImageFit::Stretch:
        painter.drawImage(item.rect, item.image);
        break;
    // One picture pixel becomes one report unit, anchored at the top left. The clip cuts off what
    // exceeds the rectangle, and save/restore keeps that clip from reaching later items.
    case ImageFit::Original: {
        painter.save();
        painter.setClipRect(item.rect);
        painter.drawImage(QRectF(item.rect.topLeft(), QSizeF(item.image.size())), item.image);
        painter.restore();
        break;
    }
    // The largest size with the picture's proportions is centred in the rectangle: a 200x100
    // picture in a 100x100 box becomes 100x50, with 25 units free above and below.
    case ImageFit::KeepAspect: {
        QSizeF size = QSizeF(item.image.size());
        size.scale(item.rect.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(item.rect.center());
        painter.drawImage(target, item.image);
        break;
    }
    }
}

}  // namespace

// Saving and restoring the painter lets a caller paint several pages with one painter without the
// scales multiplying. Items are drawn in list order, so later ones cover earlier ones.
void ReportPainter::paintPage(QPainter& painter, const LayoutPage& page, double zoom)
{
    const QPaintDevice* device = painter.device();
    const double dpi = device->logicalDpiY();
    // At 600 dpi and zoom 1 the factor is 600 / 96 = 6.25. Both axes are computed separately for
    // devices whose resolutions differ.
    const double scale = device->logicalDpiX() / kUnitsPerInch * zoom;
    painter.save();
    painter.scale(scale, dpi / kUnitsPerInch * zoom);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const LayoutItem& item : page.items) {
        switch (item.kind) {
        case LayoutItem::Kind::Text: {
            // A 10 point font at 600 dpi is set to 1.6 points, which the 6.25 scale brings back to
            // 10. A font sized in pixels reports no positive point size and is left alone, so its
            // pixels act as report units.
            QFont font = item.font;
            // The device turns points into its own pixels, which the scale
            // above would enlarge a second time.
            if (font.pointSizeF() > 0)
                font.setPointSizeF(font.pointSizeF() * kUnitsPerInch / dpi);
            painter.setFont(font);
            painter.setPen(item.color);
            painter.drawText(item.rect, item.flags, item.text);
            break;
        }
        case LayoutItem::Kind::Rect:
            painter.setPen(item.pen);
            painter.setBrush(item.brush);
            painter.drawRect(item.rect);
            break;
        case LayoutItem::Kind::Line:
            painter.setPen(item.pen);
            painter.drawLine(item.line);
            break;
        case LayoutItem::Kind::Image:
            drawImage(painter, item);
            break;
        case LayoutItem::Kind::Custom:
            if (item.paint) {
                // The callback may change any painter state; restoring it keeps the following
                // items unaffected.
                painter.save();
                item.paint(painter, item.rect);
                painter.restore();
            }
            break;
        }
    }
    painter.restore();
}

bool ReportPainter::writePdf(const ReportDocument& document, const QString& path, QString* error)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(document.title);
    QPageLayout layout = document.pageLayout;
    // The minimum is lowered first, since margins below it would be refused. Zero margins put the
    // origin at the paper's corner.
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo PDF %1").arg(path);
        return false;
    }
    for (int i = 0; i < document.pages.size(); ++i) {
        // Starting the painter has already opened the first page.
        if (i > 0)
            writer.newPage();
        paintPage(painter, document.pages.at(i));
    }
    // Ending the painter finishes the file, so a failure can still show up here after all pages
    // were painted.
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("Não foi possível concluir o arquivo PDF %1").arg(path);
        return false;
    }
    return true;
}

void ReportPainter::print(const ReportDocument& document, QPrinter& printer, int fromPage, int toPage)
{
    // The laid-out pages hold their margins already: the painter's origin
    // must be the paper's corner, as in the PDF. A page layout in standard
    // mode would switch full-page printing off again and move everything by
    // the margins a second time, so the layout goes in full-page mode and
    // full-page is set last.
    QPageLayout layout = document.pageLayout;
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    printer.setPageLayout(layout);
    printer.setFullPage(true);
    // A job name set by the caller is kept.
    if (printer.docName().isEmpty())
        printer.setDocName(document.title);
    const int first = fromPage > 0 ? fromPage : 1;
    // The end is cut to the page count: pages 5 to 99 of a 7-page document print 5 to 7.
    const int last = toPage > 0 ? std::min<int>(toPage, document.pages.size()) : document.pages.size();
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error(
            QStringLiteral("Não foi possível iniciar a impressão em %1")
                .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName())
                .toStdString());
    for (int number = first; number <= last; ++number) {
        if (number > first)
            printer.newPage();
        paintPage(painter, document.pages.at(number - 1));
    }
    painter.end();
}

QImage ReportPainter::renderPage(const ReportDocument& document, int pageIndex, double dpi, QImage::Format format)
{
    const QSize size(qRound(document.paperSize.width() * dpi / kUnitsPerInch),
                     qRound(document.paperSize.height() * dpi / kUnitsPerInch));
    QImage image(size, QImage::Format_RGB32);
    // The picture must carry its resolution before painting, as paintPage reads it back: 96 dpi is
    // stored as 3780 dots per metre.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    // An index out of range yields a blank white page of the right size. The inner scope ends the
    // painter before the picture is converted or returned.
    if (pageIndex >= 0 && pageIndex < document.pages.size()) {
        QPainter painter(&image);
        paintPage(painter, document.pages.at(pageIndex));
    }
    // Painting happens in RGB32 because QPainter cannot draw on every format, such as indexed
    // ones.
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

}  // namespace platform::report
