#pragma once

#include "platform/planner/planneritem.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QRect;
class QTextDocument;

namespace platform::planner {

/// How items look unless an item says otherwise.
struct PlannerItemStyle {
    QFont font;
    QColor fontColor = Qt::black;
    QColor backgroundColor = QColor(0xFF, 0xFF, 0x80);
    QColor selectedColor = QColor(0x00, 0x00, 0x80);
    QColor selectedFontColor = Qt::white;
    QColor borderColor = Qt::gray;
};

/// Paints planner items and keeps the laid-out text of each one.
///
/// Laying out rich text is the costly part of painting an item, so each
/// item's QTextDocument is built the first time the item is painted and kept
/// until its text, the style or its width changes. Only items that get
/// painted ever get a document: a period with thousands of orders costs
/// layouts only for what is on screen. Documents are kept by item index; the
/// owner calls invalidate() when an item's text changes and clear() when the
/// items are replaced.
class PlannerItemPainter {
public:
    PlannerItemPainter();
    ~PlannerItemPainter();
    PlannerItemPainter(const PlannerItemPainter &) = delete;
    PlannerItemPainter &operator=(const PlannerItemPainter &) = delete;

    void setStyle(const PlannerItemStyle &style);
    const PlannerItemStyle &style() const { return m_style; }

    /// Where items without text of their own get it (see DayPlanner::setItemTextSource).
    using TextSource = std::function<QString(int index)>;
    void setTextSource(TextSource source);
    /// The text an item shows: its own, or the source's when it has none.
    QString text(int index, const PlannerItem &item) const;

    /// Paints `item` (number `index`) into `rect`, clipped to it.
    void paint(QPainter &painter, const QRect &rect, int index, const PlannerItem &item,
               bool selected);

    void invalidate(int index);
    void clear();
    /// Number of items whose layout is currently kept (for diagnostics).
    int cachedLayoutCount() const;

private:
    QTextDocument &document(int index, const PlannerItem &item, int textWidth);

    PlannerItemStyle m_style;
    TextSource m_textSource;
    std::vector<std::unique_ptr<QTextDocument>> m_documents;
};

} // namespace platform::planner
