#pragma once

#include <vector>

namespace platform::db {

class Query;

/// Runs the update object's statements for a query's pending rows.
///
/// One statement per kind (insert, modify, delete) is prepared once and every
/// row is sent in libpq pipeline mode, so a thousand rows cost one round trip
/// per batch instead of one each. The server infers every parameter's type
/// from its place in the statement, the way a literal would be read, so a key
/// compared with an indexed column keeps using the index.
///
/// All or nothing: the work runs under a savepoint (or in a transaction of its
/// own when the session has none), and any error, including a modify or
/// delete that touched no row, puts the database back as it was and throws.
class UpdateApplier {
public:
    explicit UpdateApplier(Query &query) : m_query(query) {}

    /// Applies the given records (indexes into the query's record list).
    void apply(const std::vector<int> &records);

private:
    Query &m_query;
};

} // namespace platform::db
