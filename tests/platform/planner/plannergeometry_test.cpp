/*
 * Checks the planner's arithmetic between days, columns, positions and pixels without a window.
 * Each test starts from the same March geometry and changes the scroll, the period or the
 * viewport. Hit cases go from a point to a cell and back to the cell's box, so cellAt() and
 * cellRect() must agree. The last tests cover clamping and periods without days.
 */
#include "platform/planner/plannergeometry.h"

#include <gtest/gtest.h>

#include <optional>

using platform::planner::PlannerCell;
using platform::planner::PlannerGeometry;

namespace {

const QDate periodStart(2026, 3, 1);

// 29 days of 90 px, 100 positions of 80 px under a 36 px header.
PlannerGeometry marchGeometry()
{
    PlannerGeometry geometry;
    geometry.setColumnWidth(90);
    geometry.setPositionCount(100);
    geometry.setPositionHeight(80);
    geometry.setHeaderHeight(36);
    // 900 / 90 gives ten whole columns. Below the header 564 px are left, which is seven positions
    // and a 4 px strip of the next.
    geometry.setViewportSize(QSize(900, 600));
    geometry.setPeriod(periodStart, 29);
    return geometry;
}

// columnOf() counts days from the start, so March 15 gives 14. A day outside the period or an
// invalid date gives -1, and dayOf() answers a column outside it with an invalid date.
TEST(PlannerGeometry, days_map_to_columns_only_inside_the_period)
{
    const PlannerGeometry geometry = marchGeometry();
    EXPECT_EQ(geometry.periodEnd(), QDate(2026, 3, 29));
    EXPECT_EQ(geometry.columnOf(periodStart), 0);
    EXPECT_EQ(geometry.columnOf(QDate(2026, 3, 15)), 14);
    EXPECT_EQ(geometry.columnOf(QDate(2026, 3, 29)), 28);
    EXPECT_EQ(geometry.columnOf(QDate(2026, 2, 28)), -1);
    EXPECT_EQ(geometry.columnOf(QDate(2026, 3, 30)), -1);
    EXPECT_EQ(geometry.columnOf(QDate()), -1);
    EXPECT_EQ(geometry.dayOf(14), QDate(2026, 3, 15));
    EXPECT_FALSE(geometry.dayOf(29).isValid());
    EXPECT_FALSE(geometry.dayOf(-1).isValid());
}

// An empty cell means that the point must hit nothing.
struct HitCase {
    const char *name;
    int leftColumn;
    int topOffset;
    QPoint point;
    std::optional<PlannerCell> cell;
};

// GoogleTest finds this through the type's namespace and prints the name in place of raw bytes.
void PrintTo(const HitCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlannerGeometryHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(PlannerGeometryHit, finds_the_cell_under_a_point)
{
    PlannerGeometry geometry = marchGeometry();
    geometry.setLeftColumn(GetParam().leftColumn);
    geometry.setTopOffset(GetParam().topOffset);
    const auto cell = geometry.cellAt(GetParam().point);
    // Fatal, so that the expected cell can be read below whenever one was found.
    ASSERT_EQ(cell.has_value(), GetParam().cell.has_value());
    if (cell) {
        EXPECT_EQ(cell->day, GetParam().cell->day);
        EXPECT_EQ(cell->position, GetParam().cell->position);
        // And the cell's box holds the point it was found at.
        EXPECT_TRUE(geometry.cellRect(geometry.columnOf(cell->day), cell->position)
                        .contains(GetParam().point));
    }
}

// The points sit on borders. The first cell ends at x = 89 and y = 36 + 80 - 1 = 115, one pixel
// before the next cell each way. Scrolled to the bottom, y = 599 gives (599 - 36 + 7436) / 80 =
// 99, the last position. With column 19 at the left, the 29th day ends at x = 900, so 905 is past
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlannerGeometryHit,
    ::testing::Values(
        HitCase{"header_is_no_cell", 0, 0, QPoint(10, 35), std::nullopt},
        HitCase{"first_cell", 0, 0, QPoint(0, 36), PlannerCell{periodStart, 0}},
        HitCase{"last_pixel_of_first_cell", 0, 0, QPoint(89, 115), PlannerCell{periodStart, 0}},
        HitCase{"second_column_second_position", 0, 0, QPoint(90, 116),
                PlannerCell{QDate(2026, 3, 2), 1}},
        HitCase{"scrolled_by_columns", 14, 0, QPoint(5, 40), PlannerCell{QDate(2026, 3, 15), 0}},
        HitCase{"scrolled_down", 0, 160, QPoint(5, 36), PlannerCell{periodStart, 2}},
        HitCase{"right_of_the_last_day", 19, 0, QPoint(905, 40), std::nullopt},
        HitCase{"left_of_the_grid", 0, 0, QPoint(-1, 40), std::nullopt},
        HitCase{"last_position_scrolled_to_the_bottom", 0, 7436, QPoint(5, 599),
                PlannerCell{periodStart, 99}},
        HitCase{"below_the_last_position", 0, 0, QPoint(5, 36 + 100 * 80), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PlannerGeometry, scrolling_is_clamped_to_the_period_and_the_positions)
{
    PlannerGeometry geometry = marchGeometry();
    // The last day ends the view: no blank columns after it.
    geometry.setLeftColumn(40);
    // 29 days less the ten that fit leave 19, so 40 is cut to that.
    EXPECT_EQ(geometry.maxLeftColumn(), 19);
    EXPECT_EQ(geometry.leftColumn(), 19);
    EXPECT_EQ(geometry.visibleColumns(), std::make_pair(19, 28));
    geometry.setLeftColumn(-3);
    EXPECT_EQ(geometry.leftColumn(), 0);
    EXPECT_EQ(geometry.visibleColumns(), std::make_pair(0, 9));

    EXPECT_EQ(geometry.maxTopOffset(), 100 * 80 - (600 - 36));
    geometry.setTopOffset(1000000);
    EXPECT_EQ(geometry.topOffset(), geometry.maxTopOffset());
    EXPECT_EQ(geometry.visiblePositions().second, 99);
    geometry.setTopOffset(170);
    // 170 / 80 = 2, and the lowest visible pixel is at 170 + 563 = 733, which gives 9; positions
    // cut off at either end count as visible.
    EXPECT_EQ(geometry.visiblePositions(), std::make_pair(2, 9));

    // A shorter period pulls the left column back: all of it fits.
    geometry.setLeftColumn(20);
    geometry.setPeriod(periodStart, 10);
    EXPECT_EQ(geometry.leftColumn(), 0);
    // A narrower view lets it scroll again, up to the last day.
    geometry.setViewportSize(QSize(450, 600));
    geometry.setLeftColumn(20);
    // 450 px hold five columns, and 10 - 5 = 5.
    EXPECT_EQ(geometry.leftColumn(), 5);
}

TEST(PlannerGeometry, an_empty_or_invalid_period_has_no_cells)
{
    PlannerGeometry geometry = marchGeometry();
    geometry.setPeriod(periodStart, 0);
    EXPECT_EQ(geometry.dayCount(), 0);
    EXPECT_FALSE(geometry.periodEnd().isValid());
    EXPECT_FALSE(geometry.cellAt(QPoint(5, 40)).has_value());
    // The last column comes before the first, so a loop from one to the other does nothing.
    const auto [first, last] = geometry.visibleColumns();
    EXPECT_LT(last, first);

    // Without a valid start the 29 days are ignored and the count is 0.
    geometry.setPeriod(QDate(), 29);
    EXPECT_EQ(geometry.dayCount(), 0);
    EXPECT_EQ(geometry.columnOf(periodStart), -1);
}

} // namespace
