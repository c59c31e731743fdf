#pragma once

#include "bsCobCodBar.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace bank_slips {

// Paints the bars into target, scaled to fill it; a code in error is drawn
// as the text "Erro" at the target's top-left.
void paintBarImage(QPainter &painter, const BarImage &image, const QRectF &target);

// A white picture of the bars drawn at `scale` pixels per unit of the image
// (so a BarImage made with narrow 1 and scale 3 has 3-pixel narrow bars),
// with `quietZone` units of white on the left and right.
QImage renderBarImage(const BarImage &image, qreal scale, qreal quietZone);

} // namespace bank_slips
