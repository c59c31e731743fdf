#pragma once

#include "platform/planner/plannergeometry.h"
#include "platform/planner/planneritem.h"

#include <QRect>

#include <functional>
#include <memory>
#include <vector>

namespace platform::planner {

/// The items of a planner and where they fall on its grid.
///
/// Items are kept in the order they were added; an item's index is its
/// identity until clear(). For placing them, the store keeps, per day column,
/// the indices of the items shown there sorted by position: finding what is
/// under a point or what is in view looks at one cell or one run of
/// positions, never at every item. The index follows the geometry's period
/// and position count by itself (it is rebuilt when they differ from the ones
/// it was built for) and any change to the items.
///
/// Several items on one cell share its width in equal slots, in index order.
///
/// A planner may hold hundreds of thousands of items, so each is kept in
/// about half a PlannerItem: texts and hints apart (owners that give their
/// texts through a source set none), colours as ARGB values when that is
/// all they are. `at()` gives the item back exactly as it was added.
class PlannerItemStore {
public:
    int add(const PlannerItem &item);
    /// Makes room for `count` items in all.
    void reserve(int count) { m_items.reserve(count > 0 ? size_t(count) : 0); }
    void set(int index, const PlannerItem &item);
    void move(int index, const PlannerCell &to);
    void clear();
    PlannerItem at(int index) const;
    int count() const { return int(m_items.size()); }
    bool contains(int index) const { return index >= 0 && index < count(); }
    /// The first item whose tag equals `tag`, or -1.
    int find(const QVariant &tag) const;

    /// Where an item is drawn (empty when it is not on the grid).
    QRect itemRect(int index, const PlannerGeometry &geometry) const;
    /// The item under a point, or -1.
    int itemAt(const QPoint &point, const PlannerGeometry &geometry) const;
    /// Calls `visit` with each item in view and its box, column by column.
    void forEachVisible(const PlannerGeometry &geometry,
                        const std::function<void(int index, const QRect &box)> &visit) const;

private:
    // How a colour is kept: none, its ARGB value, or exactly in Extras.
    enum class ColorKind : quint8 { Invalid, Argb, Exact };
    // What most items do not have.
    struct Extras {
        QString html;
        QString hint;
        QColor fontColor;
        QColor backgroundColor;
    };
    struct Stored {
        QVariant tag;
        QDate day;
        std::unique_ptr<Extras> extras;
        int position = 0;
        QRgb fontColor = 0;
        QRgb backgroundColor = 0;
        ColorKind fontKind = ColorKind::Invalid;
        ColorKind backgroundKind = ColorKind::Invalid;
        bool movable = true;
    };
    static Stored pack(const PlannerItem &item);

    struct Run {
        const int *first;
        const int *last;
    };

    void ensureIndex(const PlannerGeometry &geometry) const;
    /// Items on one cell, in index order.
    Run itemsOnCell(int column, int position) const;
    /// The first item of a column at or below a position.
    const int *firstFrom(int column, int position) const;
    static QRect slotRect(const QRect &cell, int slot, int shares);

    std::vector<Stored> m_items;
    mutable std::vector<std::vector<int>> m_columns;
    mutable bool m_dirty = true;
    mutable QDate m_indexedStart;
    mutable int m_indexedDays = -1;
    mutable int m_indexedPositions = -1;
};

} // namespace platform::planner
