#pragma once

#include "platform/planner/planneritem.h"

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace platform::planner {

/// Where things are in a day planner's viewport; no widget, no painting.
///
/// The viewport shows a header band of `headerHeight` pixels on top (dates
/// and day names) and, below it, one column per day of the period, each
/// `columnWidth` wide, cut into `positionCount` rows of `positionHeight`.
/// Horizontally the view scrolls by whole columns (`leftColumn` is the first
/// column shown, so any day of the period can be put at the left edge);
/// vertically by pixels (`topOffset`). The header does not scroll vertically.
///
/// Coordinates are viewport coordinates. Columns are numbered from 0 (the
/// period's start date).
class PlannerGeometry {
public:
    PlannerGeometry() = default;

    /// The period from `start` over `days` days; an invalid start or a
    /// negative count gives an empty period.
    void setPeriod(const QDate &start, int days);
    QDate periodStart() const { return m_start; }
    /// The last day of the period (invalid for an empty period).
    QDate periodEnd() const;
    int dayCount() const { return m_days; }

    void setColumnWidth(int width);
    int columnWidth() const { return m_columnWidth; }
    void setPositionCount(int count);
    int positionCount() const { return m_positionCount; }
    void setPositionHeight(int height);
    int positionHeight() const { return m_positionHeight; }
    void setHeaderHeight(int height);
    int headerHeight() const { return m_headerHeight; }
    void setViewportSize(const QSize &size)
    {
        m_viewport = size;
        setLeftColumn(m_leftColumn);
    }
    QSize viewportSize() const { return m_viewport; }

    /// First column shown; clamped to the period.
    void setLeftColumn(int column);
    int leftColumn() const { return m_leftColumn; }
    /// The greatest first column: the last day of the period ends the view
    /// once the columns that fit are filled (no blank columns after it).
    int maxLeftColumn() const;
    /// Vertical scroll in pixels; clamped to 0..maxTopOffset().
    void setTopOffset(int offset);
    int topOffset() const { return m_topOffset; }
    /// The largest useful vertical scroll for the current viewport.
    int maxTopOffset() const;
    /// Height of all positions together.
    int contentHeight() const { return m_positionCount * m_positionHeight; }

    /// The column of a day, or -1 when the day is outside the period.
    int columnOf(const QDate &day) const;
    /// The day of a column (invalid outside the period).
    QDate dayOf(int column) const;

    /// The header box of a column.
    QRect headerRect(int column) const;
    /// The box of a cell, whether visible or not.
    QRect cellRect(int column, int position) const;
    /// The cell under a viewport point; none over the header, or beyond the
    /// last day or the last position.
    std::optional<PlannerCell> cellAt(const QPoint &point) const;

    /// Columns that show at least one pixel: first and last (last < first
    /// when none does).
    std::pair<int, int> visibleColumns() const;
    /// Positions that show at least one pixel below the header.
    std::pair<int, int> visiblePositions() const;

private:
    QDate m_start;
    int m_days = 0;
    int m_columnWidth = 90;
    int m_positionCount = 100;
    int m_positionHeight = 80;
    int m_headerHeight = 36;
    int m_leftColumn = 0;
    int m_topOffset = 0;
    QSize m_viewport;
};

} // namespace platform::planner
