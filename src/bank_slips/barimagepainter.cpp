/*
 * Draws a BarImage through a QPainter or onto a new white picture. renderBarImage() sizes the
 * picture, then has paintBarImage() fill the part between the quiet zones. An image in error shows
 * a text in place of bars.
 */
#include "barimagepainter.h"

#include <QPainter>

namespace bank_slips {

void paintBarImage(QPainter &painter, const BarImage &image, const QRectF &target)
{
    if (image.erro) {
        // drawText() places the baseline, so the ascent is added to keep the text below the
        // target's top edge.
        painter.drawText(target.topLeft() + QPointF(0, painter.fontMetrics().ascent()), QStringLiteral("Erro"));
        return;
    }
    // Also keeps the divisions below from dividing by zero.
    if (image.largura <= 0 || image.altura <= 0)
        return;
    // With a target 300 wide and largura 100, sx is 3: a bar at 10 of width 2 is drawn 30 from the
    // left edge, 6 wide.
    const qreal sx = target.width() / image.largura;
    const qreal sy = target.height() / image.altura;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF &bar : image.barras)
        painter.drawRect(QRectF(target.left() + bar.left() * sx, target.top() + bar.top() * sy,
                                bar.width() * sx, bar.height() * sy));
    painter.restore();
}

QImage renderBarImage(const BarImage &image, qreal scale, qreal quietZone)
{
    const qreal width = image.erro ? 40 : image.largura;
    // A width of 100 with quiet zones of 10 at scale 3 gives (100 + 20) * 3 = 360 pixels. The
    // height counts as at least one unit, so an image without height still gets a row of pixels.
    QImage out(qCeil((width + 2 * quietZone) * scale), qCeil(qMax<qreal>(image.altura, 1) * scale),
               QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    paintBarImage(painter, image,
                  QRectF(quietZone * scale, 0, width * scale, image.altura * scale));
    // Painting must end before the picture is handed back.
    painter.end();
    return out;
}

} // namespace bank_slips
