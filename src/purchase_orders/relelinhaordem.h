#pragma once

namespace platform::db {
class Query;
}

namespace purchase_orders {

// Reads the current order row of `ordens` (a query over the planner's order
// statement) again from the database and makes what it reads the row's read
// values. Call it after a stored routine changed the order and before
// writing on top of it: the save then compares with what the routine left
// and does not write the older values back. What the user has changed on
// the row (an edit in progress or a cached change) stays on top. Nothing
// happens when the order is no longer stored.
void releLinhaOrdem(platform::db::Query &ordens);

} // namespace purchase_orders
