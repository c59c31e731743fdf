#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>

namespace platform::planner {

/// One cell of the day planner: a day column and an integer position
/// (row) inside it. Positions count from 0 at the top of the column.
struct PlannerCell {
    QDate day;
    int position = 0;

    friend bool operator==(const PlannerCell &, const PlannerCell &) = default;
};

/// One item shown by DayPlanner.
///
/// An item sits on one day at one position. Its text is rich text (the Qt
/// HTML subset of QTextDocument, see plannerMarkupToHtml() for how line
/// breaks are read); `fontColor` is the colour of text that the mark-up does
/// not colour itself, `backgroundColor` fills the item. `tag` carries
/// whatever the owner needs to find its record again (a key, say); the
/// planner never looks into it. `hint` is shown as a tool tip after the
/// planner's hint delay; an item without one shows its text there. A
/// non-movable item cannot be dragged.
///
/// Invalid colours mean "the planner's default" (DayPlanner::defaultItemStyle).
struct PlannerItem {
    QDate day;
    int position = 0;
    QString html;
    QColor fontColor;
    QColor backgroundColor;
    QVariant tag;
    QString hint;
    bool movable = true;
};

} // namespace platform::planner
