/*
 * Encodes digit pairs as a list of alternating bar and space widths, then draws the bars from it.
 * Both painting and measuring start from moduleWidths(), which validates the digits, so bad input
 * throws before the painter's state is touched. Painting snaps to device pixels when the transform
 * allows it and otherwise scales to the rectangle.
 */
#include "platform/report/interleaved2of5.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform::report {

namespace {

// Wide (1) and narrow (0) elements of each digit.
constexpr const char* kPatterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                       "10100", "01100", "00011", "10010", "01010"};

void check(const QString& digits)
{
    if (digits.isEmpty() || digits.size() % 2 != 0)
        throw std::invalid_argument(
            QStringLiteral("O código de barras intercalado 2 de 5 precisa de um número par de dígitos (recebeu %1)")
                .arg(digits.size())
                .toStdString());
    // Only ASCII digits may pass, since each one later indexes kPatterns, and digitValue() gives
    // -1 for a non-digit.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw std::invalid_argument(
                QStringLiteral("O código de barras intercalado 2 de 5 aceita apenas dígitos: \"%1\"")
                    .arg(digits)
                    .toStdString());
}

}  // namespace

QVector<double> Interleaved2of5::moduleWidths(const QString& digits, double wideRatio)
{
    check(digits);
    // The start pattern has four elements, an even count, so bars stay on even indexes throughout
    // the list.
    QVector<double> widths = {1, 1, 1, 1};
    for (int i = 0; i < digits.size(); i += 2) {
        const char* bars = kPatterns[digits.at(i).digitValue()];
        const char* spaces = kPatterns[digits.at(i + 1).digitValue()];
        for (int k = 0; k < 5; ++k) {
            // For "12" the patterns 10001 and 01001 interleave, at ratio 3, to 3 1, 1 3, 1 1, 1 1,
            // 3 3.
            widths << (bars[k] == '1' ? wideRatio : 1.0);
            widths << (spaces[k] == '1' ? wideRatio : 1.0);
        }
    }
    widths << wideRatio << 1.0 << 1.0;
    return widths;
}

double Interleaved2of5::moduleCount(const QString& digits, double wideRatio)
{
    double total = 0.0;
    for (double w : moduleWidths(digits, wideRatio))
        total += w;
    return total;
}

void Interleaved2of5::paint(QPainter& painter, const QRectF& rect, const QString& digits, double wideRatio)
{
    const QVector<double> widths = moduleWidths(digits, wideRatio);
    double total = 0.0;
    for (double w : widths)
        total += w;
    const QTransform device = painter.deviceTransform();
    // Covers identity, translation and scaling, where the mapped rectangle keeps its sides
    // parallel to the pixel grid.
    if (device.type() <= QTransform::TxScale) {
        // Every module on whole device pixels: the widest narrow module of
        // a whole number of pixels that fits, wide ones a whole multiple of
        // it, edges unsmoothed. A picture of the page then has its bars
        // crisp at any resolution, and thresholding it to black and white
        // never merges a bar with its neighbour.
        const QRectF area = device.mapRect(rect);
        // At ratio 3 two digits take 4 + 18 + 5 = 27 modules, so 100 pixels give floor(3.7) = 3
        // pixels each and a code 81 pixels wide. The small addend keeps an exact fit from dropping
        // a pixel through floating-point error.
        const int narrowPixels = std::max(1, int(std::floor(area.width() / total + 1e-6)));
        const int top = int(std::lround(area.top()));
        const int height = std::max(1, int(std::lround(area.bottom())) - top);
        painter.save();
        // The coordinates below are already device pixels, so the painter's own transform would
        // apply twice.
        painter.resetTransform();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        int x = int(std::lround(area.left()));
        for (int i = 0; i < widths.size(); ++i) {
            const int width = int(std::lround(widths.at(i) * narrowPixels));
            // Odd elements are spaces: they only advance x.
            if (i % 2 == 0)
                painter.drawRect(QRect(x, top, width, height));
            x += width;
        }
        painter.restore();
        return;
    }
    const double narrow = rect.width() / total;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    double x = rect.left();
    for (int i = 0; i < widths.size(); ++i) {
        const double width = widths.at(i) * narrow;
        if (i % 2 == 0)
            painter.drawRect(QRectF(x, rect.top(), width, rect.height()));
        x += width;
    }
    painter.restore();
}

ReportElement Interleaved2of5::element(const QString& name, const QRectF& rect, const QString& digits,
                                       double wideRatio)
{
    // Checked here as well so that bad digits fail when the report is built, not when the page is
    // painted.
    check(digits);
    return ReportElement::custom(name, rect, [digits, wideRatio](QPainter& painter, const QRectF& area) {
        paint(painter, area, digits, wideRatio);
    });
}

}  // namespace platform::report
