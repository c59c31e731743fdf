/*
 * Checks how planListing lays column widths out across a printed page. A table of cases feeds one
 * parameterised test, which plans each set of widths against the same two page widths and compares
 * the orientation, left edges, kept columns and dropped columns with the expected ones.
 */
#include "framework/print/listingplan.h"

#include <gtest/gtest.h>

using framework::ListingPlan;
using framework::planListing;

namespace {

struct PlanCase {
    const char *name;
    QVector<double> widths;
    bool landscape;
    QVector<double> lefts;  // left of each column kept, in order
    QVector<int> kept;
    QVector<int> dropped;
};

class ListingPlanTest : public ::testing::TestWithParam<PlanCase> {};

// A4 inside 10 mm margins: 718 units portrait, 1047 landscape.
constexpr double kPortrait = 718;
constexpr double kLandscape = 1047;

TEST_P(ListingPlanTest, places_columns_turns_the_page_and_drops_what_does_not_fit)
{
    const PlanCase &c = GetParam();
    const ListingPlan plan = planListing(c.widths, kPortrait, kLandscape);
    EXPECT_EQ(plan.landscape, c.landscape);
    QVector<int> kept;
    QVector<double> lefts;
    for (const auto &p : plan.placed) {
        kept << p.column;
        lefts << p.left;
        EXPECT_DOUBLE_EQ(p.width, c.widths.at(p.column));
        EXPECT_LE(p.left + p.width, plan.landscape ? kLandscape : kPortrait);
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(lefts, c.lefts);
    EXPECT_EQ(plan.dropped, c.dropped);
}

// Columns start at 1 with gaps of 10, so widths 100, 50 and 80 begin at 1, 1+100+10=111 and
// 111+50+10=171. A width of 717 ends at 718 and stays portrait; 718 ends at 719 and turns the
// page. In the drop case column 1 would end at 511+600=1111, past 1047, so column 2 takes left 511
// in its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListingPlanTest,
    ::testing::Values(
        PlanCase{"first_at_1_then_gaps_of_10", {100, 50, 80}, false, {1, 111, 171}, {0, 1, 2}, {}},
        PlanCase{"exactly_filling_portrait_stays_portrait", {717}, false, {1}, {0}, {}},
        PlanCase{"one_unit_more_turns_to_landscape", {718}, true, {1}, {0}, {}},
        PlanCase{"wide_grid_turns_once_and_keeps_all", {300, 300, 300}, true, {1, 311, 621}, {0, 1, 2}, {}},
        PlanCase{"column_past_landscape_is_dropped_and_a_narrow_one_after_it_fits",
                 {500, 600, 100}, true, {1, 511}, {0, 2}, {1}},
        PlanCase{"a_column_wider_than_any_page_is_left_out", {2000, 60}, true, {1}, {1}, {0}},
        PlanCase{"no_columns", {}, false, {}, {}, {}}),
    [](const ::testing::TestParamInfo<PlanCase> &info) { return std::string(info.param.name); });

} // namespace
