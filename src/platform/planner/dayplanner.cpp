/*
 * Shows items on a grid with days as columns and positions as rows, and lets the user select, open
 * and drag them. m_geometry converts between pixels and cells, m_store holds the items and
 * m_painter draws them; this widget keeps the geometry and the scroll bars in step. A left press
 * arms m_drag, movement beyond the drag distance activates it, and the release asks the listeners
 * of itemMoveRequested before the item moves. One timer delays hints, another scrolls while a drag
 * rests near an edge.
 */
#include "platform/planner/dayplanner.h"
#include "platform/planner/plannermarkup.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace platform::planner {

namespace {

constexpr int headerPadding = 6;
constexpr int defaultHintDelay = 2500;
constexpr int autoScrollMargin = 16;
constexpr int autoScrollInterval = 150;

PlannerItemStyle initialStyle()
{
    PlannerItemStyle style;
    style.font = QFont(QStringLiteral("Tahoma"));
    style.font.setPixelSize(9);
    return style;
}

// Sunday comes first because columnDayName() uses dayOfWeek() % 7 as the index.
QStringList portugueseDayNames()
{
    return {QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
            QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
            QStringLiteral("Sábado")};
}

} // namespace

DayPlanner::DayPlanner(QWidget *parent)
    : QAbstractScrollArea(parent),
      m_dateFormat(QStringLiteral("dd/MM/yyyy")),
      m_dayNames(portugueseDayNames())
{
    m_painter.setStyle(initialStyle());
    // Without tracking, moves arrive only while a button is held, and hovering could not start a
    // hint.
    viewport()->setMouseTracking(true);
    // Bars that are always shown keep the viewport from changing size whenever a range becomes
    // empty or not.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_hintTimer.setSingleShot(true);
    m_hintTimer.setInterval(defaultHintDelay);
    connect(&m_hintTimer, &QTimer::timeout, this, &DayPlanner::showHint);
    m_autoScrollTimer.setInterval(autoScrollInterval);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &DayPlanner::autoScrollStep);
    updateHeaderHeight();
    syncGeometry();
}

DayPlanner::~DayPlanner() = default;

// Period and look

void DayPlanner::setPeriod(const QDate &start, int days)
{
    // A drag in progress refers to cells of the old period, so it ends before the columns change.
    cancelDrag();
    m_geometry.setPeriod(start, days);
    updateScrollBars();
    viewport()->update();
    emit periodChanged();
}

void DayPlanner::setPeriodRange(const QDate &start, const QDate &end)
{
    // Both ends count: the 1st to the 7th is 6 + 1 = 7 days. An invalid date gives 0, and an end
    // three days before the start gives -2, which the clamp turns into 0.
    const qint64 days = start.isValid() && end.isValid() ? start.daysTo(end) + 1 : 0;
    setPeriod(start, int(std::clamp<qint64>(days, 0, 100000)));
}

void DayPlanner::setColumnWidth(int width)
{
    m_geometry.setColumnWidth(width);
    updateScrollBars();
    viewport()->update();
}

void DayPlanner::setPositionCount(int count)
{
    m_geometry.setPositionCount(count);
    updateScrollBars();
    viewport()->update();
}

void DayPlanner::setPositionHeight(int height)
{
    m_geometry.setPositionHeight(height);
    updateScrollBars();
    viewport()->update();
}

void DayPlanner::setDateFormat(const QString &format)
{
    m_dateFormat = format;
    viewport()->update();
}

void DayPlanner::setDayNames(const QStringList &names)
{
    // columnDayName() indexes 0 to 6, so a list of another length is ignored and the present names
    // stay.
    if (names.size() != 7)
        return;
    m_dayNames = names;
    viewport()->update();
}

void DayPlanner::setShowDayNames(bool show)
{
    m_showDayNames = show;
    updateHeaderHeight();
    viewport()->update();
}

QString DayPlanner::columnDateText(int column) const
{
    const QDate day = dayOf(column);
    return day.isValid() ? day.toString(m_dateFormat) : QString();
}

QString DayPlanner::columnDayName(int column) const
{
    const QDate day = dayOf(column);
    // Qt numbers Monday 1 to Sunday 7; the remainder sends Sunday to 0 and leaves the other days
    // as they are.
    return day.isValid() ? m_dayNames.at(day.dayOfWeek() % 7) : QString();
}

void DayPlanner::setDefaultItemStyle(const PlannerItemStyle &style)
{
    m_painter.setStyle(style);
    viewport()->update();
}

void DayPlanner::setHintDelay(int milliseconds)
{
    m_hintTimer.setInterval(std::max(0, milliseconds));
}

// Scrolling

void DayPlanner::setLeftColumn(int column)
{
    m_geometry.setLeftColumn(column);
    // The bar takes the column the geometry reports back, not the argument, so both hold the same
    // value.
    horizontalScrollBar()->setValue(m_geometry.leftColumn());
    viewport()->update();
}

void DayPlanner::scrollToItem(int index)
{
    if (!m_store.contains(index))
        return;
    const PlannerItem it = m_store.at(index);
    const int column = columnOf(it.day);
    // An item outside the period or the rows has no cell to scroll to.
    if (column < 0 || it.position < 0 || it.position >= positionCount())
        return;
    const auto [first, last] = m_geometry.visibleColumns();
    // Counts whole columns only: 500 pixels with columns of 120 give 4, so an item in a fifth,
    // partly cut column still causes a scroll.
    const int fullyShown = std::max(1, m_geometry.viewportSize().width() / columnWidth());
    if (column < first || column >= first + fullyShown || last < first)
        setLeftColumn(column);
    // Measured from the top of the first row, the same scale as the vertical bar; the header is
    // not part of it.
    const int top = it.position * positionHeight();
    const int visible = m_geometry.viewportSize().height() - m_geometry.headerHeight();
    QScrollBar *bar = verticalScrollBar();
    // Scrolls no further than needed: with rows of 20, row 10 spans 200 to 220, so at offset 0
    // with 150 visible pixels the bar moves to 220 - 150 = 70.
    if (top < bar->value())
        bar->setValue(top);
    else if (top + positionHeight() > bar->value() + visible)
        bar->setValue(top + positionHeight() - visible);
}

// The deltas are ignored: the geometry takes the bars' absolute values and everything is
// repainted, since the header must stay in place when the rows move.
void DayPlanner::scrollContentsBy(int, int)
{
    m_geometry.setLeftColumn(horizontalScrollBar()->value());
    m_geometry.setTopOffset(verticalScrollBar()->value());
    viewport()->update();
}

void DayPlanner::syncGeometry()
{
    m_geometry.setViewportSize(viewport()->size());
    updateScrollBars();
}

// Needed whenever the font or the day-name setting changes, because the rows start below a header
// of one or two text lines.
void DayPlanner::updateHeaderHeight()
{
    const QFontMetrics metrics(font());
    m_geometry.setHeaderHeight(metrics.height() * (m_showDayNames ? 2 : 1) + headerPadding);
    updateScrollBars();
}

void DayPlanner::updateScrollBars()
{
    m_geometry.setTopOffset(m_geometry.topOffset());
    QScrollBar *h = horizontalScrollBar();
    // The range is set before the value, because a scroll bar forces its value into the range it
    // has at that moment.
    h->setRange(0, m_geometry.maxLeftColumn());
    h->setSingleStep(1);
    h->setPageStep(std::max(1, m_geometry.viewportSize().width() / columnWidth()));
    h->setValue(m_geometry.leftColumn());
    QScrollBar *v = verticalScrollBar();
    v->setRange(0, m_geometry.maxTopOffset());
    // A quarter of a row per step, 5 pixels for a height of 20; integer division gives 0 for
    // heights under 4, hence the minimum of 1.
    v->setSingleStep(std::max(1, positionHeight() / 4));
    v->setPageStep(std::max(1, m_geometry.viewportSize().height() - m_geometry.headerHeight()));
    v->setValue(m_geometry.topOffset());
}

// Items

void DayPlanner::setItemTextSource(std::function<QString(int index)> source)
{
    m_painter.setTextSource(std::move(source));
    viewport()->update();
}

int DayPlanner::addItem(const PlannerItem &item)
{
    const int index = m_store.add(item);
    viewport()->update();
    return index;
}

void DayPlanner::setItem(int index, const PlannerItem &item)
{
    if (!m_store.contains(index))
        return;
    m_store.set(index, item);
    // The painter is told that the item behind this index changed before the repaint runs.
    m_painter.invalidate(index);
    viewport()->update();
}

void DayPlanner::clearItems()
{
    cancelDrag();
    m_store.clear();
    m_painter.clear();
    // finishDrag() compares this number to notice that a listener emptied the planner, since an
    // index may by then belong to a different item.
    ++m_generation;
    m_hintTimer.stop();
    m_hintItem = -1;
    viewport()->update();
    // The signal goes out last, so a listener already sees the emptied store and no selection.
    if (m_selected != -1) {
        m_selected = -1;
        emit selectionChanged(-1);
    }
}

void DayPlanner::moveItem(int index, const PlannerCell &to)
{
    m_store.move(index, to);
    viewport()->update();
}

void DayPlanner::setSelectedItem(int index)
{
    // An index that is not in the store means no selection, which is kept as -1.
    if (!m_store.contains(index))
        index = -1;
    // An unchanged selection sends no signal, so a listener that selects the same item again
    // cannot cause a loop.
    if (index == m_selected)
        return;
    m_selected = index;
    viewport()->update();
    emit selectionChanged(index);
}

// A cell outside the period or the rows gives an empty rectangle, which paintDragTarget() relies
// on to draw nothing.
QRect DayPlanner::cellRect(const PlannerCell &cell) const
{
    const int column = columnOf(cell.day);
    if (column < 0 || cell.position < 0 || cell.position >= positionCount())
        return QRect();
    return m_geometry.cellRect(column, cell.position);
}

// Painting

void DayPlanner::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const auto [firstColumn, lastColumn] = m_geometry.visibleColumns();
    painter.save();
    // Rows scrolled partly out of view would otherwise be drawn over the header area; the header
    // itself is painted after the clip is lifted.
    painter.setClipRect(QRect(0, m_geometry.headerHeight(), viewport()->width(),
                              viewport()->height() - m_geometry.headerHeight()));
    paintGrid(painter, firstColumn, lastColumn);
    paintItems(painter);
    paintDragTarget(painter);
    painter.restore();
    paintHeader(painter, firstColumn, lastColumn);
}

void DayPlanner::paintHeader(QPainter &painter, int firstColumn, int lastColumn)
{
    const QFontMetrics metrics(font());
    painter.setFont(font());
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const QRect box = m_geometry.headerRect(column);
        painter.fillRect(box, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Mid));
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height, so it is shrunk to stay inside the box.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        QRect line(box.left(), box.top() + headerPadding / 2, box.width(), metrics.height());
        painter.drawText(line, Qt::AlignCenter, columnDateText(column));
        if (m_showDayNames) {
            line.translate(0, metrics.height());
            painter.drawText(line, Qt::AlignCenter, columnDayName(column));
        }
    }
}

void DayPlanner::paintGrid(QPainter &painter, int firstColumn, int lastColumn)
{
    // With no visible column the range is reversed and there is no cell to measure from.
    if (lastColumn < firstColumn)
        return;
    const auto [firstPosition, lastPosition] = m_geometry.visiblePositions();
    painter.setPen(palette().color(QPalette::Midlight));
    // Lines end at the last visible column and row, so the space beyond the grid stays blank.
    const int right = m_geometry.cellRect(lastColumn, 0).right();
    for (int position = firstPosition; position <= lastPosition; ++position) {
        const int y = m_geometry.cellRect(firstColumn, position).bottom();
        painter.drawLine(0, y, right, y);
    }
    const int bottom = m_geometry.cellRect(0, lastPosition).bottom();
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const int x = m_geometry.cellRect(column, 0).right();
        painter.drawLine(x, m_geometry.headerHeight(), x, bottom);
    }
}

void DayPlanner::paintItems(QPainter &painter)
{
    m_store.forEachVisible(m_geometry, [&](int index, const QRect &box) {
        m_painter.paint(painter, box, index, m_store.at(index), index == m_selected);
    });
}

void DayPlanner::paintDragTarget(QPainter &painter)
{
    if (!m_drag.active || !m_drag.target)
        return;
    const QRect box = cellRect(*m_drag.target);
    if (box.isEmpty())
        return;
    QPen pen(m_painter.style().selectedColor, 2, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The inset leaves room for the two-pixel pen: in a cell 100 wide the line is centred on 1 and
    // 98 and covers 0 to 99.
    painter.drawRect(box.adjusted(1, 1, -2, -2));
}

// Events

bool DayPlanner::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // The geometry works with the viewport's size, not the widget's, so it follows the
        // viewport's own resize event.
        syncGeometry();
        break;
    case QEvent::Leave:
        m_hintTimer.stop();
        m_hintItem = -1;
        break;
    case QEvent::ToolTip:
        // Hints follow our own delay (showHint); swallow the platform's.
        return true;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void DayPlanner::changeEvent(QEvent *event)
{
    // The header height comes from the font's metrics and has to be measured again.
    if (event->type() == QEvent::FontChange)
        updateHeaderHeight();
    QAbstractScrollArea::changeEvent(event);
}

void DayPlanner::mousePressEvent(QMouseEvent *event)
{
    m_hintTimer.stop();
    QToolTip::hideText();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int index = itemAt(event->position().toPoint());
    // A press on empty space gives index -1 and so clears the selection, with either button.
    setSelectedItem(index);
    if (event->button() == Qt::LeftButton) {
        // This only arms the drag; mouseMoveEvent() activates it once the pointer has moved far
        // enough from pressPos.
        m_drag = Drag{};
        m_drag.item = index;
        m_drag.pressPos = event->position().toPoint();
    }
    event->accept();
}

void DayPlanner::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Without the left button the move is mere hovering and concerns only the hint.
    if (!(event->buttons() & Qt::LeftButton)) {
        const int index = itemAt(pos);
        m_hintGlobalPos = event->globalPosition().toPoint();
        // The delay starts again only when the pointer reaches another item, so small moves within
        // one item do not postpone its hint.
        if (index != m_hintItem) {
            m_hintItem = index;
            QToolTip::hideText();
            m_hintTimer.stop();
            if (index >= 0 && !itemHint(index).isEmpty())
                m_hintTimer.start();
        }
        return;
    }
    // A press on empty space or on an item that is not movable never becomes a drag.
    if (m_drag.item < 0 || !m_store.at(m_drag.item).movable)
        return;
    // The distance is tested only until the drag is active; moving back towards the starting point
    // afterwards does not end it.
    if (!m_drag.active
        && (pos - m_drag.pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_drag.active = true;
    // autoScrollStep() uses this position while the mouse rests and no move events arrive.
    m_drag.lastPos = pos;
    m_drag.target = m_geometry.cellAt(pos);
    if (autoScrollDirection(pos).isNull())
        m_autoScrollTimer.stop();
    else if (!m_autoScrollTimer.isActive())
        m_autoScrollTimer.start();
    viewport()->update();
}

// Gives -1, 0 or 1 for each axis. In a viewport 400 wide, x = 10 gives -1, x = 200 gives 0 and x =
// 390 gives 1, since 390 >= 400 - 16. Over the header there is no vertical scrolling; the upper
// margin starts below it.
QPoint DayPlanner::autoScrollDirection(const QPoint &pos) const
{
    const QSize size = viewport()->size();
    const int top = m_geometry.headerHeight();
    const int dx = pos.x() < autoScrollMargin ? -1 : pos.x() >= size.width() - autoScrollMargin ? 1 : 0;
    const int dy = pos.y() < top ? 0
                   : pos.y() < top + autoScrollMargin            ? -1
                   : pos.y() >= size.height() - autoScrollMargin ? 1
                                                                 : 0;
    return QPoint(dx, dy);
}

void DayPlanner::autoScrollStep()
{
    const QPoint direction = m_drag.active ? autoScrollDirection(m_drag.lastPos) : QPoint();
    // The timer repeats, so it has to be stopped here once the drag is over or the pointer has
    // left the margins.
    if (direction.isNull()) {
        m_autoScrollTimer.stop();
        return;
    }
    if (direction.x() != 0)
        setLeftColumn(leftColumn() + direction.x());
    if (direction.y() != 0) {
        QScrollBar *bar = verticalScrollBar();
        bar->setValue(bar->value() + direction.y() * bar->singleStep());
    }
    // The cells have moved under a pointer that stayed still, so the target is looked up again.
    m_drag.target = m_geometry.cellAt(m_drag.lastPos);
    viewport()->update();
}

void DayPlanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_drag.active) {
        // The release may come at a point no move event reported, so the target is taken from the
        // release itself.
        m_drag.target = m_geometry.cellAt(event->position().toPoint());
        finishDrag();
    }
    m_drag = Drag{};
    m_autoScrollTimer.stop();
    event->accept();
}

// Runs in a fixed order: clear the drag state, ask the listeners, check that the item still
// exists, move it, report the move.
void DayPlanner::finishDrag()
{
    // The state is copied and cleared before any signal, so a listener that opens a dialog or
    // empties the planner finds no drag in progress.
    const Drag drag = m_drag;
    m_drag = Drag{};
    m_autoScrollTimer.stop();
    viewport()->update();
    if (!m_store.contains(drag.item) || !drag.target)
        return;
    const PlannerItem it = m_store.at(drag.item);
    const PlannerCell from{it.day, it.position};
    // Dropping an item on its own cell asks nobody and moves nothing.
    if (*drag.target == from)
        return;
    PlannerMoveRequest request(drag.item, from, *drag.target);
    const quint64 generation = m_generation;
    emit itemMoveRequested(&request);
    // A listener may refuse the move or reload the items; after clearItems() the same index could
    // name another item, and the contains() test alone would not show it.
    if (request.isRefused() || generation != m_generation || !m_store.contains(drag.item))
        return;
    moveItem(drag.item, request.to());
    // Sent after the store has changed, so listeners find the item in its new cell and receive the
    // old one as an argument.
    emit itemMoved(drag.item, from);
}

void DayPlanner::cancelDrag()
{
    // Only an active drag has a target outline on screen that must be erased.
    if (m_drag.active)
        viewport()->update();
    m_drag = Drag{};
    m_autoScrollTimer.stop();
}

void DayPlanner::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // Qt delivers this event in place of the second press, so the item is selected here again and
    // no drag is armed.
    const int index = itemAt(event->position().toPoint());
    setSelectedItem(index);
    if (index >= 0)
        emit itemDoubleClicked(index);
    event->accept();
}

void DayPlanner::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint pos = event->pos();
    const int index = itemAt(pos);
    // An index of -1 is not passed on, so this handler by itself never clears the selection.
    if (index >= 0)
        setSelectedItem(index);
    const auto cell = m_geometry.cellAt(pos);
    // Outside the grid there is no cell; listeners then get an invalid date and position -1.
    emit contextMenuRequested(index, cell.value_or(PlannerCell{QDate(), -1}), event->globalPos());
    event->accept();
}

void DayPlanner::keyPressEvent(QKeyEvent *event)
{
    // Escape is consumed only during an active drag; otherwise it goes to the base class like the
    // other keys.
    if (event->key() == Qt::Key_Escape && m_drag.active) {
        cancelDrag();
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

QString DayPlanner::itemHint(int index) const
{
    const PlannerItem item = m_store.at(index);
    if (!item.hint.isEmpty())
        return item.hint;
    // An item without a hint of its own shows its whole text: the cell may cut it.
    const QString text = itemText(index);
    // An empty result keeps mouseMoveEvent() from starting the timer for an item with nothing to
    // show.
    return text.isEmpty() ? QString() : plannerMarkupToHtml(text);
}

void DayPlanner::showHint()
{
    // The timer may fire after the items have changed, so the remembered index is checked again.
    if (!m_store.contains(m_hintItem))
        return;
    const QString hint = itemHint(m_hintItem);
    // Passing the item's rectangle makes Qt hide the hint once the pointer leaves the item.
    if (!hint.isEmpty())
        QToolTip::showText(m_hintGlobalPos, hint, viewport(), itemRect(m_hintItem));
}

} // namespace platform::planner
