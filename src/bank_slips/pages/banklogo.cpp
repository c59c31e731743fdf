#include "banklogo.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace bank_slips {

platform::report::PaintFunction marcaBanco(const QString &codigo)
{
    return [codigo](QPainter &painter, const QRectF &rect) {
        if (codigo.isEmpty())
            return;
        const QRectF box = rect.adjusted(1, 1, -1, -1);
        QPainterPath frame;
        frame.addRoundedRect(box, 4, 4);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(frame);
        // A stripe across the foot of the box.
        const QRectF stripe(box.left() + 3, box.bottom() - 6, box.width() - 6, 3);
        painter.fillRect(stripe, Qt::black);
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(qMax(6, int(box.height() * 0.5)));
        painter.setFont(font);
        painter.drawText(QRectF(box.left(), box.top(), box.width(), box.height() - 7), Qt::AlignCenter, codigo);
    };
}

} // namespace bank_slips
