/*
 * Converts between days, cells and viewport pixels for a scrolling day grid, by integer arithmetic
 * on a few stored sizes and two scroll offsets. Setters floor their sizes, so the divisions by
 * column width and position height never meet zero. Changing the period or the position sizes
 * passes the stored offset through its own setter again, which pulls it back into the new range.
 */
#include "platform/planner/plannergeometry.h"

#include <algorithm>

namespace platform::planner {

void PlannerGeometry::setPeriod(const QDate &start, int days)
{
    if (!start.isValid() || days <= 0) {
        // A valid start survives a zero or negative day count, so periodStart() still returns it
        // while the period is empty.
        m_start = start.isValid() ? start : QDate();
        m_days = 0;
    } else {
        m_start = start;
        m_days = days;
    }
    setLeftColumn(m_leftColumn);
}

QDate PlannerGeometry::periodEnd() const
{
    return m_days > 0 ? m_start.addDays(m_days - 1) : QDate();
}

void PlannerGeometry::setColumnWidth(int width)
{
    m_columnWidth = std::max(1, width);
}

void PlannerGeometry::setPositionCount(int count)
{
    m_positionCount = std::max(1, count);
    setTopOffset(m_topOffset);
}

void PlannerGeometry::setPositionHeight(int height)
{
    m_positionHeight = std::max(1, height);
    setTopOffset(m_topOffset);
}

void PlannerGeometry::setHeaderHeight(int height)
{
    m_headerHeight = std::max(0, height);
}

int PlannerGeometry::maxLeftColumn() const
{
    // Counts whole columns only: 500 pixels at 90 each fit 5, so 30 days give a maximum of 25. The
    // floor of 1 keeps the last day reachable when the viewport is narrower than a column.
    const int fit = std::max(1, m_viewport.width() / m_columnWidth);
    return std::max(0, m_days - fit);
}

void PlannerGeometry::setLeftColumn(int column)
{
    m_leftColumn = std::clamp(column, 0, maxLeftColumn());
}

int PlannerGeometry::maxTopOffset() const
{
    const int visible = std::max(0, m_viewport.height() - m_headerHeight);
    return std::max(0, contentHeight() - visible);
}

void PlannerGeometry::setTopOffset(int offset)
{
    m_topOffset = std::clamp(offset, 0, maxTopOffset());
}

int PlannerGeometry::columnOf(const QDate &day) const
{
    if (m_days <= 0 || !day.isValid())
        return -1;
    // The range is tested in 64 bits before narrowing, so a far-off day cannot wrap into a valid
    // column.
    const qint64 column = m_start.daysTo(day);
    return column >= 0 && column < m_days ? int(column) : -1;
}

QDate PlannerGeometry::dayOf(int column) const
{
    return column >= 0 && column < m_days ? m_start.addDays(column) : QDate();
}

QRect PlannerGeometry::headerRect(int column) const
{
    return QRect((column - m_leftColumn) * m_columnWidth, 0, m_columnWidth, m_headerHeight);
}

QRect PlannerGeometry::cellRect(int column, int position) const
{
    return QRect((column - m_leftColumn) * m_columnWidth,
                 m_headerHeight + position * m_positionHeight - m_topOffset,
                 m_columnWidth, m_positionHeight);
}

std::optional<PlannerCell> PlannerGeometry::cellAt(const QPoint &point) const
{
    // Integer division truncates towards zero, so without this test a point just left of the grid
    // or above the rows could count as the first column or row.
    if (point.y() < m_headerHeight || point.x() < 0)
        return std::nullopt;
    const int column = m_leftColumn + point.x() / m_columnWidth;
    const int position = (point.y() - m_headerHeight + m_topOffset) / m_positionHeight;
    if (column >= m_days || position >= m_positionCount)
        return std::nullopt;
    return PlannerCell{dayOf(column), position};
}

std::pair<int, int> PlannerGeometry::visibleColumns() const
{
    if (m_days <= 0 || m_viewport.width() <= 0)
        return {0, -1};
    // Rounds up to include a partly shown column: 500 pixels at 90 give 6, so from left column 3
    // the range is 3 to 8, cut at the last day.
    const int shown = (m_viewport.width() + m_columnWidth - 1) / m_columnWidth;
    return {m_leftColumn, std::min(m_days - 1, m_leftColumn + shown - 1)};
}

std::pair<int, int> PlannerGeometry::visiblePositions() const
{
    const int visible = m_viewport.height() - m_headerHeight;
    if (visible <= 0)
        return {0, -1};
    const int first = m_topOffset / m_positionHeight;
    // The -1 addresses the last visible pixel: 400 pixels from offset 0 at height 80 end in row 4,
    // not 5.
    const int last = (m_topOffset + visible - 1) / m_positionHeight;
    return {first, std::min(m_positionCount - 1, last)};
}

} // namespace platform::planner
