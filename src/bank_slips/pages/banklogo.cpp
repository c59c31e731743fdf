#include "banklogo.h"

#include "slipfit.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace bank_slips {

namespace {

// Room for the name: the box above the stripe.
QRectF areaDoNome(const QRectF &rect)
{
    const QRectF box = rect.adjusted(1, 1, -1, -1);
    return QRectF(box.left() + 2, box.top() + 1, box.width() - 4, box.height() - 9);
}

} // namespace

QFont fonteMarca(const QString &nome, const QRectF &rect)
{
    const QRectF area = areaDoNome(rect);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setBold(true);
    fonte.setPixelSize(qMax(6, int(std::min(13.0, area.height() * 0.7))));
    return fonteQueCabe(nome, fonte, area, true, 5.0);
}

platform::report::PaintFunction marcaBanco(const QString &codigo, const QString &nome)
{
    return [codigo, nome](QPainter &painter, const QRectF &rect) {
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
        // The bank's name, or its code while the name is not known.
        const QString texto = nome.trimmed().isEmpty() ? codigo : nome.trimmed();
        QFont fonte = fonteMarca(texto, rect);
        // The painter's unit is the report unit, but it turns points into
        // the device's own pixels: the fitted size is given so that it ends
        // up in report units.
        const QPaintDevice *device = painter.device();
        const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
        fonte.setPointSizeF(tamanhoEmUnidades(fonte) * 72.0 / dpi);
        painter.setFont(fonte);
        painter.drawText(areaDoNome(rect), Qt::AlignCenter | Qt::TextWordWrap, texto);
    };
}

} // namespace bank_slips
