/*
 * Packs planner items into compact records and works out which slot of which cell each one
 * occupies on the grid. Edits touch only the item vector and raise a dirty flag; the per-column
 * index is rebuilt by ensureIndex() on the next geometric query. Drawing, hit testing and item
 * rectangles all read the same sorted runs, so they agree on the order in which items share a
 * cell. A query must call ensureIndex() before firstFrom() or itemsOnCell(), which read the index
 * as it stands.
 */
#include "platform/planner/planneritemstore.h"

#include <algorithm>

namespace platform::planner {

namespace {

constexpr int itemInset = 1;

// Whether a colour is exactly the one its ARGB value makes.
bool isPlainArgb(const QColor &color)
{
    // Fails for other colour specs and for channels finer than 8 bits, which fromRgba() could not
    // restore.
    return color.spec() == QColor::Rgb && QColor::fromRgba(color.rgba()) == color;
}

} // namespace

PlannerItemStore::Stored PlannerItemStore::pack(const PlannerItem &item)
{
    Stored stored;
    stored.tag = item.tag;
    stored.day = item.day;
    stored.position = item.position;
    stored.movable = item.movable;
    // The kind is kept beside the ARGB value because 0 is itself a valid colour, fully transparent
    // black, and cannot stand for no colour. Extras is allocated at most once and shared by both
    // colours and the texts.
    auto color = [&](const QColor &color, QRgb &argb, ColorKind &kind, QColor Extras::*exact) {
        if (!color.isValid()) {
            kind = ColorKind::Invalid;
        } else if (isPlainArgb(color)) {
            kind = ColorKind::Argb;
            argb = color.rgba();
        } else {
            kind = ColorKind::Exact;
            if (!stored.extras)
                stored.extras = std::make_unique<Extras>();
            stored.extras.get()->*exact = color;
        }
    };
    color(item.fontColor, stored.fontColor, stored.fontKind, &Extras::fontColor);
    color(item.backgroundColor, stored.backgroundColor, stored.backgroundKind, &Extras::backgroundColor);
    if (!item.html.isEmpty() || !item.hint.isEmpty()) {
        if (!stored.extras)
            stored.extras = std::make_unique<Extras>();
        stored.extras->html = item.html;
        stored.extras->hint = item.hint;
    }
    return stored;
}

PlannerItem PlannerItemStore::at(int index) const
{
    // Throws std::out_of_range for a bad index, unlike set() and move(), which ignore it.
    const Stored &stored = m_items.at(index);
    auto color = [&](QRgb argb, ColorKind kind, QColor Extras::*exact) {
        switch (kind) {
        case ColorKind::Argb:
            return QColor::fromRgba(argb);
        case ColorKind::Exact:
            return stored.extras.get()->*exact;
        case ColorKind::Invalid:
            break;
        }
        return QColor();
    };
    PlannerItem item;
    item.day = stored.day;
    item.position = stored.position;
    if (stored.extras) {
        item.html = stored.extras->html;
        item.hint = stored.extras->hint;
    }
    item.fontColor = color(stored.fontColor, stored.fontKind, &Extras::fontColor);
    item.backgroundColor = color(stored.backgroundColor, stored.backgroundKind, &Extras::backgroundColor);
    item.tag = stored.tag;
    item.movable = stored.movable;
    return item;
}

int PlannerItemStore::add(const PlannerItem &item)
{
    m_items.push_back(pack(item));
    m_dirty = true;
    return count() - 1;
}

void PlannerItemStore::set(int index, const PlannerItem &item)
{
    if (!contains(index))
        return;
    m_items[index] = pack(item);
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
                                    [&](const Stored &item) { return item.tag == tag; });
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

void PlannerItemStore::ensureIndex(const PlannerGeometry &geometry) const
{
    // The index depends only on the items and these three geometry values, so a geometry that
    // differs in anything else reuses it.
    if (!m_dirty && m_indexedStart == geometry.periodStart()
        && m_indexedDays == geometry.dayCount() && m_indexedPositions == geometry.positionCount())
        return;
    m_columns.assign(std::max(0, geometry.dayCount()), {});
    for (int i = 0; i < count(); ++i) {
        const Stored &item = m_items[i];
        const int column = geometry.columnOf(item.day);
        if (column >= 0 && item.position >= 0 && item.position < geometry.positionCount())
            m_columns[column].push_back(i);
    }
    for (auto &column : m_columns) {
        std::sort(column.begin(), column.end(), [this](int a, int b) {
            const int pa = m_items[a].position, pb = m_items[b].position;
            // Ties go to the lower index, which fixes the slot order inside a cell.
            return pa != pb ? pa < pb : a < b;
        });
    }
    m_indexedStart = geometry.periodStart();
    m_indexedDays = geometry.dayCount();
    m_indexedPositions = geometry.positionCount();
    m_dirty = false;
}

// The binary search needs the position order set by ensureIndex(). With positions 2, 2, 5, asking
// for 3 yields the entry for 5; asking for 6 yields the end of the column, which must not be
// dereferenced. The column must be valid, and the pointer lasts until the index is rebuilt.
const int *PlannerItemStore::firstFrom(int column, int position) const
{
    const auto &list = m_columns[column];
    const auto found = std::lower_bound(list.begin(), list.end(), position,
                                        [this](int index, int pos) { return m_items[index].position < pos; });
    return list.data() + (found - list.begin());
}

PlannerItemStore::Run PlannerItemStore::itemsOnCell(int column, int position) const
{
    // An item outside the period has no column, so itemRect() gets an empty run here instead of a
    // bad access.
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
    // Both edges come from the same formula, so neighbours meet without gaps despite integer
    // division. A 100-pixel cell with 3 shares is cut at 0, 33, 66 and 100, and the inset then
    // leaves boxes 31, 31 and 32 pixels wide.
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
    const Stored &item = m_items[index];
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
    // Scales the offset to a slot: 50 pixels into a 100-pixel cell with 3 items gives 50 * 3 / 100
    // = 1, the second item. The inset is ignored, so the thin border around a box still hits its
    // item.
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
        // Goes from one occupied cell to the next, skipping empty positions. The visitor must not
        // change items and then query the store: a rebuild would invalidate the pointers held
        // here.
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
