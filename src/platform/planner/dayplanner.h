#pragma once

#include "platform/planner/plannergeometry.h"
#include "platform/planner/planneritem.h"
#include "platform/planner/planneritempainter.h"
#include "platform/planner/planneritemstore.h"
#include "platform/planner/plannermoverequest.h"

#include <QAbstractScrollArea>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace platform::planner {

/// A planner grid with one column per day of a period.
///
/// Defaults: 100 positions per day, 90-pixel columns, 80-pixel positions,
/// dates as "dd/MM/yyyy" over Portuguese day names, a hint delay of 2.5 s.
///
/// Each day column is cut into a fixed number of positions (rows); an item
/// sits on one day at one position, and several items on the same cell share
/// its width side by side. The header shows each day's date and, below it,
/// its day name. The view scrolls horizontally by whole days and vertically
/// by pixels.
///
/// Items are plain values (PlannerItem) owned by the planner and addressed by
/// their index, which stays stable until clearItems(). The owner loads them
/// (typically one per database row), keeps its own key in `tag`, and reacts
/// to the signals: the planner knows dates, positions, texts and colours,
/// never what an item means.
///
/// Dragging an item with the left button onto another cell asks the owner
/// first (itemMoveRequested); a refused move, a drop outside the grid, or
/// Esc during the drag leave the item where it was. Holding a dragged item
/// near an edge of the grid scrolls the view, so any day of the period can be
/// reached in one drag. Items outside the period or beyond the last position
/// are kept but not shown.
///
/// Keys: the arrow and page keys scroll; Esc drops a drag in progress. Items
/// take no keyboard input.
///
/// Painting touches only the columns and positions in view, and each item's
/// laid-out text is kept between paints (PlannerItemPainter), so a period with
/// thousands of items scrolls as fast as one with a few. No widget is created
/// per item.
class DayPlanner : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit DayPlanner(QWidget *parent = nullptr);
    ~DayPlanner() override;

    /// Shows `days` days from `start`. Items keep their dates: changing the
    /// period re-places them, and those outside it disappear until a later
    /// period includes them again.
    void setPeriod(const QDate &start, int days);
    /// Shows the days from `start` to `end`, both included; an end before the
    /// start gives an empty period.
    void setPeriodRange(const QDate &start, const QDate &end);
    QDate periodStart() const { return m_geometry.periodStart(); }
    QDate periodEnd() const { return m_geometry.periodEnd(); }
    int dayCount() const { return m_geometry.dayCount(); }
    /// Column of a day (-1 outside the period) and day of a column.
    int columnOf(const QDate &day) const { return m_geometry.columnOf(day); }
    QDate dayOf(int column) const { return m_geometry.dayOf(column); }

    void setColumnWidth(int width);
    int columnWidth() const { return m_geometry.columnWidth(); }
    void setPositionCount(int count);
    int positionCount() const { return m_geometry.positionCount(); }
    void setPositionHeight(int height);
    int positionHeight() const { return m_geometry.positionHeight(); }

    /// Format of the header dates (QDate::toString); "dd/MM/yyyy" by default.
    void setDateFormat(const QString &format);
    QString dateFormat() const { return m_dateFormat; }
    /// The seven day names, Sunday first; Portuguese by default. A list of
    /// any other length is ignored.
    void setDayNames(const QStringList &names);
    QStringList dayNames() const { return m_dayNames; }
    void setShowDayNames(bool show);
    bool showDayNames() const { return m_showDayNames; }
    /// The two header lines of a column: its date and its day name.
    QString columnDateText(int column) const;
    QString columnDayName(int column) const;

    /// Font and colours of items that do not set their own; also the
    /// selection colours. Light yellow items in 9-pixel text by default,
    /// navy with white text when selected.
    void setDefaultItemStyle(const PlannerItemStyle &style);
    const PlannerItemStyle &defaultItemStyle() const { return m_painter.style(); }

    /// Milliseconds the mouse must rest on an item before its hint shows.
    void setHintDelay(int milliseconds);
    int hintDelay() const { return m_hintTimer.interval(); }

    /// First day column shown (clamped to the period): any day can be put at
    /// the left edge, the last one included.
    void setLeftColumn(int column);
    int leftColumn() const { return m_geometry.leftColumn(); }
    /// Scrolls so that the item is in view (the left column moves only when
    /// its day is not shown).
    void scrollToItem(int index);

    /// Where items with no text of their own get it when they are painted:
    /// an owner with many items keeps their texts once, in its own rows, and
    /// only items in view are asked for theirs. Empty: none.
    void setItemTextSource(std::function<QString(int index)> source);
    /// The text an item shows (its own, or the source's).
    QString itemText(int index) const { return m_painter.text(index, m_store.at(index)); }
    /// The tool tip of an item: its own hint, else its whole text.
    QString itemHint(int index) const;

    /// Adds an item and returns its index.
    int addItem(const PlannerItem &item);
    /// Makes room for `count` items in all: an owner that knows how many it
    /// is about to add keeps neither spare room nor, while they are added,
    /// a second copy of them.
    void reserveItems(int count) { m_store.reserve(count); }
    /// Replaces an item (its index stays).
    void setItem(int index, const PlannerItem &item);
    PlannerItem item(int index) const { return m_store.at(index); }
    int itemCount() const { return m_store.count(); }
    /// Removes every item; the selection goes with them.
    void clearItems();
    /// The first item whose tag equals `tag`, or -1.
    int findItem(const QVariant &tag) const { return m_store.find(tag); }
    /// Puts an item on another cell without asking anyone (the owner's own
    /// moves, a reprogrammed order say).
    void moveItem(int index, const PlannerCell &to);

    /// The selected item, or -1.
    int selectedItem() const { return m_selected; }
    void setSelectedItem(int index);

    /// The item under a viewport point, or -1.
    int itemAt(const QPoint &point) const { return m_store.itemAt(point, m_geometry); }
    /// The cell under a viewport point; none over the header or outside the
    /// grid.
    std::optional<PlannerCell> cellAt(const QPoint &point) const { return m_geometry.cellAt(point); }
    /// Where an item is painted, in viewport coordinates (empty when its day
    /// is outside the period or its position beyond the last one).
    QRect itemRect(int index) const { return m_store.itemRect(index, m_geometry); }
    /// A cell's box in viewport coordinates.
    QRect cellRect(const PlannerCell &cell) const;

    /// Items whose text layout is kept (for diagnostics and tests).
    int cachedLayoutCount() const { return m_painter.cachedLayoutCount(); }

signals:
    /// The selected item changed (-1: none).
    void selectionChanged(int index);
    /// An item was double-clicked with the left button.
    void itemDoubleClicked(int index);
    /// The user dropped an item on another cell. Handlers may refuse
    /// (PlannerMoveRequest::refuse); connect them directly, as the planner
    /// reads the answer when the signal returns.
    void itemMoveRequested(platform::planner::PlannerMoveRequest *request);
    /// An item was moved by the user after nobody refused.
    void itemMoved(int index, const platform::planner::PlannerCell &from);
    /// The context menu was asked for over the grid: the item under the
    /// pointer (-1 for none; it is selected first), its cell (an invalid day
    /// when outside the grid) and where to open the menu.
    void contextMenuRequested(int index, const platform::planner::PlannerCell &cell,
                              const QPoint &globalPos);
    /// The period changed (the columns were rebuilt).
    void periodChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Drag {
        int item = -1;
        QPoint pressPos;
        bool active = false;
        std::optional<PlannerCell> target;
        QPoint lastPos;
    };

    void syncGeometry();
    void updateHeaderHeight();
    void updateScrollBars();
    void finishDrag();
    /// Which way the view should scroll while a dragged item is held near an
    /// edge of the grid (-1, 0, 1 per axis).
    QPoint autoScrollDirection(const QPoint &pos) const;
    void autoScrollStep();
    void cancelDrag();
    void showHint();
    void paintHeader(QPainter &painter, int firstColumn, int lastColumn);
    void paintGrid(QPainter &painter, int firstColumn, int lastColumn);
    void paintItems(QPainter &painter);
    void paintDragTarget(QPainter &painter);

    PlannerGeometry m_geometry;
    PlannerItemPainter m_painter;
    PlannerItemStore m_store;
    // Bumped whenever indices stop meaning what they meant (clearItems), so a
    // move request whose handler reloaded the items is not applied to
    // whatever item now has the old index.
    quint64 m_generation = 0;
    int m_selected = -1;
    Drag m_drag;
    QString m_dateFormat;
    QStringList m_dayNames;
    bool m_showDayNames = true;
    QTimer m_autoScrollTimer;
    QTimer m_hintTimer;
    int m_hintItem = -1;
    QPoint m_hintGlobalPos;
};

} // namespace platform::planner
