/*
 * Builds the kinds of report element through factory functions, each filling in just the fields
 * its kind needs over the defaults of the class. The private constructor sets kind, name and
 * rectangle, so an element comes from one of these factories or from a copy. Moving or resizing
 * keeps a line's segment in step with its rectangle.
 */
#include "platform/report/reportelement.h"

namespace platform::report {

ReportElement::ReportElement(ElementKind kind, const QString& name, const QRectF& rect)
    : m_kind(kind)
    , m_name(name)
    , m_rect(rect)
{
}

void ReportElement::setRect(const QRectF& rect)
{
    if (m_kind == ElementKind::Line) {
        // Keep the segment's place within the rectangle: scaled along an
        // axis the old rectangle spans, moved along one it does not.
        auto map = [&](double value, double oldStart, double oldSize, double newStart, double newSize) {
            // With an old span from 10 of size 20 and a new one from 100 of size 40, 15 maps to
            // 100 + 5 * 40 / 20 = 110. A horizontal line has height 0, so its y is only shifted,
            // which also avoids a division by zero.
            return oldSize > 0 ? newStart + (value - oldStart) * newSize / oldSize : newStart + (value - oldStart);
        };
        auto mapPoint = [&](const QPointF& p) {
            return QPointF(map(p.x(), m_rect.left(), m_rect.width(), rect.left(), rect.width()),
                           map(p.y(), m_rect.top(), m_rect.height(), rect.top(), rect.height()));
        };
        m_line = QLineF(mapPoint(m_line.p1()), mapPoint(m_line.p2()));
    }
    // Replaced last, because the mapping above still reads the old rectangle.
    m_rect = rect;
}

void ReportElement::moveTo(double left, double top)
{
    // Taken before the rectangle moves, so that rectangle and segment shift by the same amount.
    const QPointF delta = QPointF(left, top) - m_rect.topLeft();
    m_rect.translate(delta);
    m_line.translate(delta);
}

ReportElement ReportElement::label(const QString& name, const QRectF& rect, const QString& text)
{
    ReportElement e(ElementKind::Label, name, rect);
    e.m_text = text;
    return e;
}

ReportElement ReportElement::field(const QString& name, const QRectF& rect, const QString& column,
                                   const QString& mask)
{
    ReportElement e(ElementKind::DataField, name, rect);
    e.m_column = column;
    e.m_mask = mask;
    return e;
}

ReportElement ReportElement::computed(const QString& name, const QRectF& rect, ComputeFunction compute,
                                      const QString& mask)
{
    ReportElement e(ElementKind::Computed, name, rect);
    e.m_compute = std::move(compute);
    e.m_mask = mask;
    return e;
}

ReportElement ReportElement::system(const QString& name, const QRectF& rect, SystemData data, const QString& prefix)
{
    ReportElement e(ElementKind::SystemField, name, rect);
    e.m_systemData = data;
    e.m_text = prefix;
    return e;
}

ReportElement ReportElement::memo(const QString& name, const QRectF& rect, const QString& text)
{
    ReportElement e(ElementKind::Memo, name, rect);
    e.m_text = text;
    e.m_wordWrap = true;
    e.m_autoStretch = true;
    return e;
}

ReportElement ReportElement::memoField(const QString& name, const QRectF& rect, const QString& column)
{
    // Starting from memo() brings word wrap and auto-stretch along. The layout prefers a non-empty
    // column to the text, so a later setText() does not show.
    ReportElement e = memo(name, rect, QString());
    e.m_column = column;
    return e;
}

ReportElement ReportElement::line(const QString& name, const QPointF& from, const QPointF& to, double width)
{
    // The rectangle is normalized but the segment keeps its direction: from (100, 50) to (20, 50)
    // gives left 20, width 80 and height 0.
    ReportElement e(ElementKind::Line, name, QRectF(from, to).normalized());
    e.m_line = QLineF(from, to);
    e.m_pen = QPen(Qt::black, width);
    return e;
}

ReportElement ReportElement::shape(const QString& name, const QRectF& rect, const QPen& pen, const QBrush& brush)
{
    ReportElement e(ElementKind::Shape, name, rect);
    e.m_pen = pen;
    e.m_brush = brush;
    return e;
}

ReportElement ReportElement::image(const QString& name, const QRectF& rect, const QImage& image)
{
    ReportElement e(ElementKind::Image, name, rect);
    e.m_image = image;
    return e;
}

ReportElement ReportElement::custom(const QString& name, const QRectF& rect, PaintFunction paint)
{
    ReportElement e(ElementKind::Custom, name, rect);
    e.m_paint = std::move(paint);
    return e;
}

ReportElement ReportElement::subReport(const QString& name, const QRectF& rect, const Report* child,
                                       PrepareFunction prepare)
{
    ReportElement e(ElementKind::SubReport, name, rect);
    // Only the pointer is kept, so the child report must still exist when the parent is laid out.
    e.m_child = child;
    e.m_prepare = std::move(prepare);
    return e;
}

}  // namespace platform::report
