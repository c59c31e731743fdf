#pragma once

namespace platform::db {
class Query;
}

namespace purchase_orders {

// What happens to the planner's order rows ("MainTable") besides the checks
// before posting.


// Defaults of a new order: the next number, the planner's company and line,
// state "PE", today's date (the server's), the session user, the fixed
// defaults, and the next free position of the day among the orders of the
// same company and line.
void MainTableAfterInsert(platform::db::Query &mainTable, int empresa, int linha);

// Before an order is deleted: its modification requests go first (items,
// terms, then the requests), in the caller's transaction.
void MainTableBeforeDelete(platform::db::Query &mainTable);

} // namespace purchase_orders
