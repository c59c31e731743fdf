/*
 * Draws a character page onto a painter, scaled down where needed to fit an area. The
 * constructor's rows, columns and pitches define the grid, and paint derives the cell size from
 * them and the device resolution. Each row is split into runs of equal attributes; a run gets one
 * font, and its characters are placed one by one.
 */
#include "platform/textprint/textpagepainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace platform::textprint {

namespace {

// Liberation Mono advances every glyph by 1229/2048 of its em.
constexpr double kAdvancePerEm = 1229.0 / 2048.0;

QFont fontFor(double charWidth, TextStyles styles, const QPaintDevice* device)
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(charWidth / kAdvancePerEm * 72.0 / device->logicalDpiY());
    font.setBold(styles.testFlag(TextStyle::Bold));
    // Force the advance to the cell width whatever the font's hinting rounds to.
    const double natural = QFontMetricsF(font, device).horizontalAdvance(QLatin1Char('M'));
    font.setLetterSpacing(QFont::AbsoluteSpacing, charWidth - natural);
    return font;
}

}  // namespace

// Values below 1 are raised to 1, which keeps paint from dividing by zero.
TextPagePainter::TextPagePainter(int rows, int columns, int linesPerInch, int charactersPerInch)
    : m_rows(std::max(rows, 1))
    , m_columns(std::max(columns, 1))
    , m_linesPerInch(std::max(linesPerInch, 1))
    , m_charactersPerInch(std::max(charactersPerInch, 1))
{
}

void TextPagePainter::paint(QPainter& painter, const TextPage& page, const QRectF& area) const
{
    const QPaintDevice* device = painter.device();
    const double dpiX = device->logicalDpiX();
    const double dpiY = device->logicalDpiY();
    // One factor serves both axes to keep the proportions, and it never enlarges. A grid 8 inches
    // wide in a 6 inch area gives 0.75, or less if the height is tighter.
    const double shrink = std::min({1.0, area.width() / (m_columns * dpiX / m_charactersPerInch),
                                    area.height() / (m_rows * dpiY / m_linesPerInch)});
    const double cellWidth = dpiX / m_charactersPerInch * shrink;
    const double lineHeight = dpiY / m_linesPerInch * shrink;

    painter.save();
    painter.setPen(Qt::black);
    // The page decides how many rows are drawn; m_rows affects only the scaling.
    const int lastRow = page.lineCount();
    for (int row = 1; row <= lastRow; ++row) {
        for (const TextSegment& segment : page.segments(row)) {
            if (segment.text.trimmed().isEmpty())
                continue;
            double charWidth = cellWidth;
            if (segment.styles.testFlag(TextStyle::Condensed))
                charWidth = dpiX / 17.0 * shrink;
            const QFont font = fontFor(charWidth, segment.styles, device);
            painter.setFont(font);
            // The start counts ordinary cells, so a condensed or expanded run earlier in the row
            // does not shift this one.
            const double x = area.left() + (segment.column - 1) * cellWidth;
            // drawText places text by its baseline, hence the ascent added to the top of the row.
            const double baseline = area.top() + (row - 1) * lineHeight + QFontMetricsF(font, device).ascent();
            // Each character is placed on its own cell: a font's advances,
            // however corrected, drift along a long run on some devices.
            const bool expanded = segment.styles.testFlag(TextStyle::Expanded);
            const double advance = expanded ? 2 * charWidth : charWidth;
            for (int i = 0; i < segment.text.size(); ++i) {
                const QChar c = segment.text.at(i);
                if (c.isSpace())
                    continue;
                const double cx = x + i * advance;
                if (expanded) {
                    painter.save();
                    // Moving the origin before scaling keeps the position itself from being
                    // doubled; only the glyph is stretched.
                    painter.translate(cx, baseline);
                    painter.scale(2.0, 1.0);
                    painter.drawText(QPointF(0, 0), QString(c));
                    painter.restore();
                } else {
                    painter.drawText(QPointF(cx, baseline), QString(c));
                }
            }
        }
    }
    painter.restore();
}

}  // namespace platform::textprint
