#pragma once

#include "platform/planner/planneritem.h"

namespace platform::planner {

/// An item the user dropped on another cell, before the planner moves it.
///
/// DayPlanner hands one to the handlers of itemMoveRequested(); a handler
/// that cannot accept the move (a check failed, the database refused) calls
/// refuse() and the item stays where it was. The item is only moved after
/// every handler has returned without refusing, so a handler that fails half
/// way leaves the planner as it was.
class PlannerMoveRequest {
public:
    PlannerMoveRequest(int item, const PlannerCell &from, const PlannerCell &to)
        : m_item(item), m_from(from), m_to(to) {}

    int item() const { return m_item; }
    PlannerCell from() const { return m_from; }
    PlannerCell to() const { return m_to; }

    void refuse() { m_refused = true; }
    bool isRefused() const { return m_refused; }

private:
    int m_item;
    PlannerCell m_from;
    PlannerCell m_to;
    bool m_refused = false;
};

} // namespace platform::planner
