/*
 * Drives a real, shown DayPlanner with synthetic mouse, key and context menu events and checks its
 * answers, its signals and the pixels it paints. The fixture builds a planner for each test with
 * 29 March days as columns 90 px wide, and the tests add items and keep the indices they get back.
 * Points go to the viewport in its own coordinates, which shift as the planner scrolls, so they
 * are worked out from cellRect() or itemRect() after any scrolling. Moves follow one path: a drag
 * emits itemMoveRequested, the handler may refuse or reload, and itemMoved follows if the move
 * went through.
 */
#include "platform/planner/dayplanner.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using platform::planner::DayPlanner;
using platform::planner::PlannerCell;
using platform::planner::PlannerItem;
using platform::planner::PlannerMoveRequest;

namespace {

// A Sunday. With march29 it spans 29 days, both ends included, so column n is March n + 1: March
// 15 is column 14.
const QDate march1(2026, 3, 1);
const QDate march29(2026, 3, 29);

// An empty html is replaced by the default text, so a test that wants an item without text has to
// clear html afterwards. The key also becomes the tag, the value findItem() searches by. The hint
// test relies on the default text having a line break and the line with 10.
PlannerItem order(const QDate &day, int position, int key, const QString &html = QString())
{
    PlannerItem item;
    item.day = day;
    item.position = position;
    item.html = html.isEmpty() ? QStringLiteral("O.C: Nº %1\r\nCabeças: 10").arg(key) : html;
    item.tag = key;
    return item;
}

// What a handler of itemMoveRequested saw.
struct SeenRequest {
    // Plain copies taken while the signal is being handled, so the tests can look at them after
    // the drag without keeping the request pointer.
    int item;
    PlannerCell from;
    PlannerCell to;
};

// GoogleTest makes a new fixture object for each test, so items, selection, connections and
// recorded requests start out empty.
class DayPlannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        planner.emplace();
        planner->resize(900, 600);
        // 29 columns of 90 px make 2610 px, far more than the 900 px window, so the planner can
        // scroll sideways. Several tests repeat the 90 in their arithmetic.
        planner->setColumnWidth(90);
        planner->setPositionHeight(80);
        planner->setPeriodRange(march1, march29);
        planner->show();
        // A fatal failure in SetUp keeps the test body from running, so no test sends events to a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*planner));
    }

    QWidget *viewport() { return planner->viewport(); }

    // The point is in viewport coordinates for the present scroll position; after scrolling it has
    // to be asked for again.
    QPoint centreOf(const PlannerCell &cell) { return planner->cellRect(cell).center(); }

    // After a drag from one cell to another: the item is in `at`, by its
    // data and by what is drawn there, and nothing is drawn in `left`.
    void expectItemIn(int item, const PlannerCell &at, const PlannerCell &left)
    {
        EXPECT_EQ(planner->item(item).day, at.day);
        EXPECT_EQ(planner->item(item).position, at.position);
        // The centre is a sound probe as long as the item is alone in its cell, since items on one
        // cell split its width. The cell given as left must hold no other item.
        EXPECT_EQ(planner->itemAt(centreOf(at)), item);
        EXPECT_EQ(planner->itemAt(centreOf(left)), -1);
    }

    // Presses on `from`, moves past the drag distance and on to `to`, and
    // releases there.
    void drag(const QPoint &from, const QPoint &to)
    {
        // Two moves are needed: the first, 12 px each way, starts the drag, and the second takes
        // it to the target. Without a button press first, the moves would count as hovering.
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport(), from + QPoint(12, 12));
        QTest::mouseMove(viewport(), to);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
    }

    // Records every move request; refuses them when `refuse` is set.
    void watchMoves(bool refuse)
    {
        // The handler runs inside the emission, so refuse() is called before the planner goes on
        // with the move. The flag is captured by value because the parameter is gone when the
        // signal comes.
        QObject::connect(&*planner, &DayPlanner::itemMoveRequested, &*planner,
                         [this, refuse](PlannerMoveRequest *request) {
                             requests.push_back({request->item(), request->from(), request->to()});
                             if (refuse)
                                 request->refuse();
                         });
    }

    std::optional<DayPlanner> planner;
    std::vector<SeenRequest> requests;
};

// Items outside the period or past the last position are still accepted and get an index; they
// have an empty rectangle and are not drawn in a cell.
TEST_F(DayPlannerTest, items_land_in_their_day_column_and_position)
{
    const int a = planner->addItem(order(QDate(2026, 3, 3), 0, 95));
    const int b = planner->addItem(order(QDate(2026, 3, 3), 1, 120));
    const int c = planner->addItem(order(QDate(2026, 3, 5), 4, 7));
    const int outside = planner->addItem(order(QDate(2026, 4, 10), 0, 8));
    const int beyondPositions = planner->addItem(order(QDate(2026, 3, 5), 100, 9));

    const struct {
        int item;
        PlannerCell cell;
    } placed[] = {{a, {QDate(2026, 3, 3), 0}}, {b, {QDate(2026, 3, 3), 1}}, {c, {QDate(2026, 3, 5), 4}}};
    for (const auto &p : placed) {
        const QRect cell = planner->cellRect(p.cell);
        ASSERT_FALSE(cell.isEmpty());
        // Holds while column 0 is the leftmost: March 3 is column 2, so its cell starts at x =
        // 180, and March 5 starts at 360.
        EXPECT_EQ(cell.left(), planner->columnOf(p.cell.day) * 90);
        EXPECT_TRUE(cell.contains(planner->itemRect(p.item))) << p.item;
        EXPECT_EQ(planner->itemAt(cell.center()), p.item);
        EXPECT_EQ(planner->itemAt(planner->itemRect(p.item).topLeft()), p.item);
    }
    EXPECT_TRUE(planner->itemRect(outside).isEmpty());
    EXPECT_TRUE(planner->itemRect(beyondPositions).isEmpty());
    // March 4 lies between two days that have items, so an item that spilled into the next column
    // would be found here.
    EXPECT_EQ(planner->itemAt(centreOf({QDate(2026, 3, 4), 0})), -1);
    EXPECT_EQ(planner->findItem(120), b);
    EXPECT_EQ(planner->findItem(121), -1);
}

// The item added first takes the left part. March 2 is column 1, from x = 90 to 179, so the two
// probes fall at 95 and 174, near opposite edges, where each item must be hit whatever the exact
// split.
TEST_F(DayPlannerTest, items_on_one_cell_share_its_width)
{
    const PlannerCell cell{QDate(2026, 3, 2), 3};
    const int first = planner->addItem(order(cell.day, cell.position, 1));
    const int second = planner->addItem(order(cell.day, cell.position, 2));
    const QRect box = planner->cellRect(cell);

    EXPECT_LT(planner->itemRect(first).right(), planner->itemRect(second).left());
    EXPECT_EQ(planner->itemAt(QPoint(box.left() + 5, box.center().y())), first);
    EXPECT_EQ(planner->itemAt(QPoint(box.right() - 5, box.center().y())), second);
}

// Items survive a change of period. The April one has no place at first and appears once its day
// is a column, while the March one loses its rectangle but keeps its index.
TEST_F(DayPlannerTest, changing_the_period_rebuilds_the_columns)
{
    EXPECT_EQ(planner->dayCount(), 29);
    EXPECT_EQ(planner->columnDateText(0), QStringLiteral("01/03/2026"));
    EXPECT_EQ(planner->columnDayName(0), QStringLiteral("Domingo"));
    // Column 6 is March 7, six days after the Sunday in column 0.
    EXPECT_EQ(planner->columnDayName(6), QStringLiteral("Sábado"));
    const int march = planner->addItem(order(QDate(2026, 3, 3), 0, 1));
    const int april = planner->addItem(order(QDate(2026, 4, 10), 2, 2));
    QSignalSpy changed(&*planner, &DayPlanner::periodChanged);

    planner->setPeriodRange(QDate(2026, 4, 1), QDate(2026, 4, 10));

    EXPECT_EQ(changed.count(), 1);
    // Both ends count, so April 1 to 10 is ten days and column 10, asked for below, is already one
    // past the last.
    EXPECT_EQ(planner->dayCount(), 10);
    EXPECT_EQ(planner->periodEnd(), QDate(2026, 4, 10));
    EXPECT_EQ(planner->columnDateText(0), QStringLiteral("01/04/2026"));
    EXPECT_EQ(planner->columnDayName(0), QStringLiteral("Quarta"));
    EXPECT_TRUE(planner->columnDateText(10).isEmpty());
    EXPECT_TRUE(planner->itemRect(march).isEmpty());
    EXPECT_EQ(planner->itemAt(centreOf({QDate(2026, 4, 10), 2})), april);
    // Ten days, about ten columns in view: the scroll ends at the last day.
    EXPECT_EQ(planner->horizontalScrollBar()->maximum(),
              std::max(0, 10 - planner->viewport()->width() / planner->columnWidth()));

    // An end before the start leaves no column at all.
    planner->setPeriodRange(QDate(2026, 4, 10), QDate(2026, 4, 1));
    EXPECT_EQ(planner->dayCount(), 0);
    EXPECT_EQ(planner->itemAt(QPoint(5, 200)), -1);
}

// The bar's value and the left column are the same number, so both ways of scrolling are checked
// against each other.
TEST_F(DayPlannerTest, any_day_can_be_the_first_visible_column)
{
    const int item = planner->addItem(order(QDate(2026, 3, 15), 0, 1));
    planner->setLeftColumn(14);

    EXPECT_EQ(planner->dayOf(planner->leftColumn()), QDate(2026, 3, 15));
    EXPECT_EQ(planner->horizontalScrollBar()->value(), 14);
    // One pixel inside the leftmost cell, so the answer is the first visible day itself.
    const auto cell = planner->cellAt(QPoint(1, planner->cellRect({QDate(2026, 3, 15), 0}).top() + 1));
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->day, QDate(2026, 3, 15));
    // The cell starts at x = 0 in the leftmost column and the item is drawn one pixel in from it.
    EXPECT_EQ(planner->itemRect(item).left(), 1);

    // Scrolling by the bar moves the grid by whole days.
    planner->horizontalScrollBar()->setValue(20);
    // Needs a viewport narrower than 900 px: nine whole columns then fit and the last left column
    // is 29 - 9 = 20. At 900 px or more the bar would stop at 19 or less.
    EXPECT_EQ(planner->leftColumn(), 20);
    EXPECT_EQ(planner->cellAt(QPoint(1, 200))->day, QDate(2026, 3, 21));
}

// The request carries both cells, while itemMoved brings the index and the cell the item came
// from; by then the new place can be read from the item. The index stays the same through the
// move.
TEST_F(DayPlannerTest, dragging_an_item_asks_with_the_target_day_and_moves_it)
{
    const PlannerCell from{QDate(2026, 3, 3), 0};
    const PlannerCell to{QDate(2026, 3, 6), 3};
    const int item = planner->addItem(order(from.day, from.position, 95));
    watchMoves(false);
    std::vector<std::pair<int, PlannerCell>> moved;
    QObject::connect(&*planner, &DayPlanner::itemMoved, &*planner,
                     [&](int index, const PlannerCell &was) { moved.emplace_back(index, was); });

    drag(centreOf(from), centreOf(to));

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].item, item);
    EXPECT_EQ(requests[0].from, from);
    EXPECT_EQ(requests[0].to, to);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].first, item);
    EXPECT_EQ(moved[0].second, from);
    expectItemIn(item, to, from);
}

// One request with no itemMoved shows that the planner did ask and that the refusal, not a failed
// drag, kept the item where it was.
TEST_F(DayPlannerTest, a_refused_move_leaves_the_item_in_place)
{
    const PlannerCell from{QDate(2026, 3, 3), 2};
    const PlannerCell to{QDate(2026, 3, 8), 2};
    const int item = planner->addItem(order(from.day, from.position, 95));
    watchMoves(true);
    QSignalSpy moved(&*planner, &DayPlanner::itemMoved);

    drag(centreOf(from), centreOf(to));

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].to, to);
    EXPECT_EQ(moved.count(), 0);
    // The cells are swapped compared with an accepted move: the item must be in its old cell and
    // the target empty.
    expectItemIn(item, from, to);
}

// All these gestures share one list of requests, checked once at the end, so a failure says that
// some drag asked but not which one.
TEST_F(DayPlannerTest, drags_that_go_nowhere_ask_nothing)
{
    const PlannerCell from{QDate(2026, 3, 3), 0};
    const int item = planner->addItem(order(from.day, from.position, 95));
    PlannerItem fixed = order(QDate(2026, 3, 4), 0, 96);
    fixed.movable = false;
    const int pinned = planner->addItem(fixed);
    watchMoves(false);
    const QPoint start = centreOf(from);

    // Dropped on the header, on its own cell, or a short twitch.
    drag(start, QPoint(start.x() + 180, 5));
    // The drag goes 12 px out and comes back, so it does start but ends on the cell it came from.
    drag(start, start);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, start);
    // One pixel is too short to begin a drag, so this press and release amount to a click.
    QTest::mouseMove(viewport(), start + QPoint(1, 0));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, start + QPoint(1, 0));
    // Esc during the drag.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, start);
    // This move starts the drag, so that Esc arrives while one is under way.
    QTest::mouseMove(viewport(), start + QPoint(12, 12));
    QTest::mouseMove(viewport(), centreOf({QDate(2026, 3, 9), 1}));
    // Esc has to come before the button is released; the release that follows is over a valid
    // empty cell and would otherwise drop the item there.
    QTest::keyClick(viewport(), Qt::Key_Escape);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centreOf({QDate(2026, 3, 9), 1}));
    // An item that may not move.
    drag(centreOf({QDate(2026, 3, 4), 0}), centreOf({QDate(2026, 3, 9), 1}));

    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(planner->item(item).day, from.day);
    EXPECT_EQ(planner->item(pinned).day, QDate(2026, 3, 4));
}

// The pointer rests near the right edge while the planner scrolls by itself. The target day must
// then be worked out from the scrolled view, not from the one in which the drag began.
TEST_F(DayPlannerTest, holding_a_dragged_item_at_the_edge_scrolls_to_later_days)
{
    const PlannerCell from{march1, 0};
    planner->addItem(order(from.day, from.position, 95));
    watchMoves(false);
    const QPoint start = centreOf(from);
    const QPoint edge(viewport()->width() - 4, start.y());

    QTest::mousePress(viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport(), start + QPoint(12, 0));
    QTest::mouseMove(viewport(), edge);
    // No more mouse events are sent during the wait, so the scrolling has to go on by time alone.
    // Three columns show that it repeats rather than stepping once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return planner->leftColumn() >= 3; }, 5000));
    // Moves away from the edge to stop the scrolling before the left column is read; otherwise the
    // view could shift between the reading and the release.
    QTest::mouseMove(viewport(), edge - QPoint(40, 0));
    const int left = planner->leftColumn();
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, edge - QPoint(40, 0));

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].to.day, planner->cellAt(edge - QPoint(40, 0))->day);
    // The drop is at x = width - 44. With a viewport of 884 px that is 840 / 90 = 9 columns from
    // the left, so a left column of 3 gives March 13.
    EXPECT_EQ(requests[0].to.day, march1.addDays(left + (viewport()->width() - 44) / 90));
    // Away from the edge the view stays put.
    QTest::qWait(400);
    EXPECT_EQ(planner->leftColumn(), left);
}

// QToolTip is shared by the whole application, so the checks ask it directly rather than the
// planner.
TEST_F(DayPlannerTest, an_item_hint_shows_after_the_hint_delay)
{
    PlannerItem withHint = order(QDate(2026, 3, 2), 0, 95);
    withHint.hint = QStringLiteral("Ordem 95");
    planner->addItem(withHint);
    planner->addItem(order(QDate(2026, 3, 3), 0, 96));
    planner->setHintDelay(1000);

    QTest::mouseMove(viewport(), centreOf({QDate(2026, 3, 2), 0}));
    // A tenth of the delay: a hint that came up at once would be caught here.
    QTest::qWait(100);
    EXPECT_FALSE(QToolTip::isVisible());
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Ordem 95"));

    // An item without a hint of its own shows its whole text, line breaks kept.
    QTest::mouseMove(viewport(), centreOf({QDate(2026, 3, 3), 0}));
    // Waits for the text and not just for a visible tip, since the first item's hint may still be
    // on screen.
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::text().contains(QStringLiteral("96")); }, 5000));
    // The CRLF in the item's text must have become a rich text break, or the lines would run
    // together in the tip.
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("<br")));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Cabeças: 10")));

    // Off the items the hint goes away (Qt lets it fade out).
    QTest::mouseMove(viewport(), centreOf({QDate(2026, 3, 5), 3}));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

// The item is replaced while the planner is still in the middle of the move. The new item gets
// index 0 again, so a planner that went by the index alone would carry the reloaded item to March
// 7.
TEST_F(DayPlannerTest, a_handler_that_reloads_the_items_is_not_overridden)
{
    planner->addItem(order(QDate(2026, 3, 3), 0, 95));
    QSignalSpy moved(&*planner, &DayPlanner::itemMoved);
    // The owner answers a drop by reloading everything from the database,
    // where the order kept its day.
    QObject::connect(&*planner, &DayPlanner::itemMoveRequested, &*planner,
                     [this](PlannerMoveRequest *) {
                         planner->clearItems();
                         planner->addItem(order(QDate(2026, 3, 3), 0, 95));
                     });

    drag(centreOf({QDate(2026, 3, 3), 0}), centreOf({QDate(2026, 3, 7), 0}));

    // The handler did not refuse, yet the move must count as not made, because the item it was
    // about is gone.
    EXPECT_EQ(moved.count(), 0);
    ASSERT_EQ(planner->itemCount(), 1);
    EXPECT_EQ(planner->item(0).day, QDate(2026, 3, 3));
}

// selectionChanged is expected when the selection really changes: the double click on the item
// already selected adds no signal, which leaves two in all, one for the item and one for -1.
TEST_F(DayPlannerTest, clicks_select_and_double_clicks_open)
{
    const int item = planner->addItem(order(QDate(2026, 3, 2), 1, 95));
    QSignalSpy selected(&*planner, &DayPlanner::selectionChanged);
    QSignalSpy opened(&*planner, &DayPlanner::itemDoubleClicked);
    const QPoint on = centreOf({QDate(2026, 3, 2), 1});

    QTest::mouseClick(viewport(), Qt::LeftButton, {}, on);
    EXPECT_EQ(planner->selectedItem(), item);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, on);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toInt(), item);

    // A double click on an empty cell opens nothing and clears the selection.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centreOf({QDate(2026, 3, 2), 4}));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(planner->selectedItem(), -1);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(0).at(0).toInt(), item);
    EXPECT_EQ(selected.at(1).at(0).toInt(), -1);

    planner->setSelectedItem(item);
    // Clearing must drop the selection too and announce it, or a listener would keep an index that
    // no longer has an item.
    planner->clearItems();
    EXPECT_EQ(planner->selectedItem(), -1);
    EXPECT_EQ(selected.last().at(0).toInt(), -1);
}

// The three points are a cell with an item, an empty cell and the header. An empty cell still
// reports its day and position with item -1; the header gives a cell with an invalid day.
TEST_F(DayPlannerTest, the_context_menu_names_the_item_and_cell_under_the_pointer)
{
    const PlannerCell cell{QDate(2026, 3, 5), 2};
    const int item = planner->addItem(order(cell.day, cell.position, 95));
    std::vector<std::pair<int, PlannerCell>> asked;
    QObject::connect(&*planner, &DayPlanner::contextMenuRequested, &*planner,
                     [&](int index, const PlannerCell &at, const QPoint &) { asked.emplace_back(index, at); });

    for (const QPoint &pos : {centreOf(cell), centreOf({QDate(2026, 3, 6), 2}), QPoint(5, 5)}) {
        // The event is built and sent directly, so the outcome does not depend on which mouse
        // button or key opens a menu on the platform.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(viewport(), &event);
    }

    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].first, item);
    EXPECT_EQ(asked[0].second, cell);
    // Read after all three events: the first selected the item, and asking on an empty cell or the
    // header did not clear it.
    EXPECT_EQ(planner->selectedItem(), item);
    EXPECT_EQ(asked[1].first, -1);
    EXPECT_EQ(asked[1].second, (PlannerCell{QDate(2026, 3, 6), 2}));
    EXPECT_EQ(asked[2].first, -1);
    EXPECT_FALSE(asked[2].second.day.isValid());
}

// One item for each of 29 days times 100 positions. The day is i % 29 and the position i / 29, so
// the last, 2899, falls on March 29 at position 99.
TEST_F(DayPlannerTest, thousands_of_items_scroll_and_only_visible_ones_are_laid_out)
{
    for (int i = 0; i < 2900; ++i)
        planner->addItem(order(march1.addDays(i % 29), i / 29, i));
    ASSERT_GT(planner->verticalScrollBar()->maximum(), 0);

    // Forces a paint, so that layouts exist to be counted.
    planner->grab();
    const auto [firstPosition, lastPosition] = std::make_pair(
        planner->cellAt(QPoint(1, planner->cellRect({march1, 0}).top()))->position,
        planner->cellAt(QPoint(1, viewport()->height() - 1))->position);
    // One more than the whole columns that fit, for the one cut off at the right edge. With ten
    // columns and seven positions in view, at most 70 of the 2900 items may have a layout.
    const int visibleColumns = viewport()->width() / 90 + 1;
    const int visibleCells = visibleColumns * (lastPosition - firstPosition + 1);
    EXPECT_GT(planner->cachedLayoutCount(), 0);
    EXPECT_LE(planner->cachedLayoutCount(), visibleCells);

    // The last position of the last day, far out of view, is brought in.
    const int last = planner->findItem(2899);
    planner->scrollToItem(last);
    // Asked for after scrolling, because the rectangle is relative to the viewport and changes
    // with it.
    const QRect shown = planner->itemRect(last);
    EXPECT_TRUE(viewport()->rect().contains(shown));
    EXPECT_EQ(planner->itemAt(shown.center()), last);
    EXPECT_EQ(planner->item(last).position, 99);
}

// Colour of the pixel at a viewport point of a grab of the whole planner.
QColor pixelAt(const QImage &image, const DayPlanner &planner, const QPoint &viewportPoint)
{
    // The grab includes the frame around the viewport, so the point is shifted into the planner's
    // coordinates first. Image pixels and widget units are taken as equal, which needs a device
    // pixel ratio of 1.
    return image.pixelColor(planner.viewport()->mapTo(&planner, viewportPoint));
}

// The match is exact, so blended pixels at the edges of letters do not count. Both far edges are
// included, as QRect's bottom() and right() are the last row and column inside it. An empty
// rectangle gives false.
bool holdsColour(const QImage &image, const DayPlanner &planner, const QRect &viewportRect,
                 const QColor &colour)
{
    for (int y = viewportRect.top(); y <= viewportRect.bottom(); ++y)
        for (int x = viewportRect.left(); x <= viewportRect.right(); ++x)
            if (pixelAt(image, planner, QPoint(x, y)) == colour)
                return true;
    return false;
}

// The picture is written beside the test program and read back, and the pixel checks use the copy
// read from disk, so what they judge is what the file shows.
TEST_F(DayPlannerTest, screenshot_shows_coloured_items_in_their_day_columns)
{
    const QColor grey(0xC0, 0xC0, 0xC0);
    const QColor red(0xFF, 0x00, 0x00);
    const QColor band(0xFF, 0xF4, 0x93);
    const int plain = planner->addItem(order(QDate(2026, 3, 2), 0, 95));
    PlannerItem closedDay = order(QDate(2026, 3, 3), 0, 120);
    closedDay.backgroundColor = grey;
    closedDay.fontColor = red;
    // Full block characters at 20 px give solid areas of the font colour; ordinary thin letters
    // might have no pixel of pure red.
    closedDay.html = QStringLiteral("<span style=\"font-size:20px\">\u2588\u2588</span>\r\nO.C: Nº 120");
    const int closed = planner->addItem(closedDay);
    const int future = planner->addItem(order(
        QDate(2026, 3, 4), 1, 7,
        QStringLiteral("<p align=\"center\" style=\"background-color:#C0C0C0\"><b>"
                       "<font color=\"#008000\">Liberado</font></b></p>\r\n"
                       "O.C: Nº 7\r\nPec: Boa Vista\r\nCabeças: 30\r\n"
                       "<p align=\"center\" style=\"background-color:#FFF493\"><b>Mercado Futuro</b></p>")));
    const int chosen = planner->addItem(order(QDate(2026, 3, 6), 2, 8));
    // Selected before the grab, since selection changes the background that the corner check looks
    // at.
    planner->setSelectedItem(chosen);

    const QImage image = planner->grab().toImage();
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("dayplanner.png");
    ASSERT_TRUE(image.save(file));
    const QImage saved(file);
    ASSERT_FALSE(saved.isNull());

    // The lower right corner of an item is background, never text.
    const auto corner = [&](int item) { return planner->itemRect(item).bottomRight() - QPoint(3, 3); };
    EXPECT_EQ(pixelAt(saved, *planner, corner(plain)), planner->defaultItemStyle().backgroundColor);
    EXPECT_EQ(pixelAt(saved, *planner, corner(closed)), grey);
    EXPECT_EQ(pixelAt(saved, *planner, corner(chosen)), planner->defaultItemStyle().selectedColor);
    EXPECT_TRUE(holdsColour(saved, *planner, planner->itemRect(closed), red));
    EXPECT_FALSE(holdsColour(saved, *planner, planner->itemRect(plain), red));
    // The band is looked for in the whole item, because its height in the text depends on the
    // fonts.
    EXPECT_TRUE(holdsColour(saved, *planner, planner->itemRect(future), band));
    // Between the items the grid stays white.
    EXPECT_EQ(pixelAt(saved, *planner, centreOf({QDate(2026, 3, 5), 0})), QColor(Qt::white));
}

// setItem() has to drop the layout kept from the first paint, or the old text would be drawn
// again.
TEST_F(DayPlannerTest, a_changed_item_is_painted_with_its_new_text)
{
    const QColor red(0xFF, 0x00, 0x00);
    PlannerItem item = order(QDate(2026, 3, 2), 0, 95);
    item.fontColor = red;
    item.html = QStringLiteral("<span style=\"font-size:20px\">\u2588\u2588</span>");
    const int index = planner->addItem(item);
    // Fatal, because without red in the first picture its absence in the second would prove
    // nothing.
    ASSERT_TRUE(holdsColour(planner->grab().toImage(), *planner, planner->itemRect(index), red));

    // Same colour, no text: only a fresh layout loses the red blocks.
    item.html.clear();
    planner->setItem(index, item);
    EXPECT_FALSE(holdsColour(planner->grab().toImage(), *planner, planner->itemRect(index), red));
}

// The source gets the item's index and is asked when the text is needed, so thousands of items can
// be added without making their texts.
TEST_F(DayPlannerTest, items_without_text_take_it_from_the_source_and_only_those_painted_ask)
{
    const QColor red(0xFF, 0x00, 0x00);
    std::vector<int> asked;
    planner->setItemTextSource([&](int index) {
        asked.push_back(index);
        return index == 0 ? QStringLiteral("<span style=\"font-size:20px\">\u2588\u2588</span>")
                          : QStringLiteral("O.C: Nº %1").arg(index);
    });
    for (int i = 0; i < 2900; ++i) {
        PlannerItem item = order(march1.addDays(i % 29), i / 29, i, QStringLiteral("-"));
        // Has to be cleared here, because order() fills in a default text when given an empty one.
        item.html.clear();
        item.fontColor = red;
        planner->addItem(item);
    }
    // An item with text of its own keeps it.
    PlannerItem own = order(march1, 0, 9999, QStringLiteral("Própria"));
    const int ownIndex = planner->addItem(own);

    const QImage frame = planner->grab().toImage();
    EXPECT_TRUE(holdsColour(frame, *planner, planner->itemRect(0), red));
    EXPECT_EQ(planner->itemText(5), QStringLiteral("O.C: Nº 5"));
    EXPECT_EQ(planner->itemText(ownIndex), QStringLiteral("Própria"));
    EXPECT_FALSE(asked.empty());
    // One question for each item laid out, plus at most one for the direct call to itemText(5). A
    // source asked again at each use, or for items out of view, would go over this.
    EXPECT_LE(int(asked.size()), planner->cachedLayoutCount() + 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), ownIndex), 0);
}

} // namespace
