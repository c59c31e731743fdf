#pragma once

#include <QStringList>

#include <functional>

namespace platform::db {
class Query;
}

namespace framework {

// Rewrites a query's SQL lines (a title-click sort) and opens it again,
// with the hourglass cursor meanwhile (restored also on error).
void reSortQuery(platform::db::Query &query,
                 const std::function<QStringList(const QStringList &)> &rewrite);

} // namespace framework
