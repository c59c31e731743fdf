#include "platform/planner/planneritemstore.h"

#include <algorithm>

namespace platform::planner {

namespace {

constexpr int itemInset = 1;

} // namespace

int PlannerItemStore::add(const PlannerItem &item)
{
    m_items.push_back(item);
    m_dirty = true;
    return count() - 1;
}

void PlannerItemStore::set(int index, const PlannerItem &item)
{
    if (!contains(index))
        return;
    m_items[index] = item;
    m_dirty = true;
}

void PlannerItemStore::move(int index, const PlannerCell &to)
{
    if (!contains(index))
        return;
    m_items[index].day = to.day;
    m_items[index].position = to.position;
    m_dirty = true;
}

void PlannerItemStore::clear()
{
    m_items.clear();
    m_dirty = true;
}

int PlannerItemStore::find(const QVariant &tag) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const PlannerItem &item) { return item.tag == tag; });
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

void PlannerItemStore::ensureIndex(const PlannerGeometry &geometry) const
{
    if (!m_dirty && m_indexedStart == geometry.periodStart()
        && m_indexedDays == geometry.dayCount() && m_indexedPositions == geometry.positionCount())
        return;
    m_columns.assign(std::max(0, geometry.dayCount()), {});
    for (int i = 0; i < count(); ++i) {
        const PlannerItem &item = m_items[i];
        const int column = geometry.columnOf(item.day);
        if (column >= 0 && item.position >= 0 && item.position < geometry.positionCount())
            m_columns[column].push_back(i);
    }
    for (auto &column : m_columns) {
        std::sort(column.begin(), column.end(), [this](int a, int b) {
            const int pa = m_items[a].position, pb = m_items[b].position;
            return pa != pb ? pa < pb : a < b;
        });
    }
    m_indexedStart = geometry.periodStart();
    m_indexedDays = geometry.dayCount();
    m_indexedPositions = geometry.positionCount();
    m_dirty = false;
}

const int *PlannerItemStore::firstFrom(int column, int position) const
{
    const auto &list = m_columns[column];
    const auto found = std::lower_bound(list.begin(), list.end(), position,
                                        [this](int index, int pos) { return m_items[index].position < pos; });
    return list.data() + (found - list.begin());
}

PlannerItemStore::Run PlannerItemStore::itemsOnCell(int column, int position) const
{
    if (column < 0 || column >= int(m_columns.size()))
        return {nullptr, nullptr};
    const int *first = firstFrom(column, position);
    const int *end = m_columns[column].data() + m_columns[column].size();
    const int *last = first;
    while (last != end && m_items[*last].position == position)
        ++last;
    return {first, last};
}

QRect PlannerItemStore::slotRect(const QRect &cell, int slot, int shares)
{
    const int left = cell.left() + cell.width() * slot / shares;
    const int right = cell.left() + cell.width() * (slot + 1) / shares;
    return QRect(left, cell.top(), right - left, cell.height())
        .adjusted(itemInset, itemInset, -itemInset, -itemInset);
}

QRect PlannerItemStore::itemRect(int index, const PlannerGeometry &geometry) const
{
    if (!contains(index))
        return QRect();
    ensureIndex(geometry);
    const PlannerItem &item = m_items[index];
    const int column = geometry.columnOf(item.day);
    const Run run = itemsOnCell(column, item.position);
    const int *found = std::find(run.first, run.last, index);
    if (found == run.last)
        return QRect();
    return slotRect(geometry.cellRect(column, item.position), int(found - run.first),
                    int(run.last - run.first));
}

int PlannerItemStore::itemAt(const QPoint &point, const PlannerGeometry &geometry) const
{
    const auto cell = geometry.cellAt(point);
    if (!cell)
        return -1;
    ensureIndex(geometry);
    const int column = geometry.columnOf(cell->day);
    const Run run = itemsOnCell(column, cell->position);
    const int shares = int(run.last - run.first);
    if (shares == 0)
        return -1;
    const QRect box = geometry.cellRect(column, cell->position);
    return run.first[std::clamp((point.x() - box.left()) * shares / box.width(), 0, shares - 1)];
}

void PlannerItemStore::forEachVisible(const PlannerGeometry &geometry,
                                      const std::function<void(int, const QRect &)> &visit) const
{
    ensureIndex(geometry);
    const auto [firstColumn, lastColumn] = geometry.visibleColumns();
    const auto [firstPosition, lastPosition] = geometry.visiblePositions();
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const int *end = m_columns[column].data() + m_columns[column].size();
        const int *it = firstFrom(column, firstPosition);
        while (it != end && m_items[*it].position <= lastPosition) {
            const int position = m_items[*it].position;
            const Run run = itemsOnCell(column, position);
            const QRect cell = geometry.cellRect(column, position);
            const int shares = int(run.last - run.first);
            for (int slot = 0; slot < shares; ++slot)
                visit(run.first[slot], slotRect(cell, slot, shares));
            it = run.last;
        }
    }
}

} // namespace platform::planner
