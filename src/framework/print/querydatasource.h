#pragma once

#include "platform/db/field.h"
#include "platform/report/datasource.h"

#include <QPointer>
#include <QStringList>
#include <QVector>

namespace platform::db {
class Query;
}

namespace framework {

// The rows of a Query as the report engine reads them: one column per field
// shown (the query's visible fields in their order, or the fields named),
// with the field's name, display label and display mask. Values are read
// from the query's rows without moving its current row, so a list can be
// printed while the user stays on the record they were looking at. The
// query is not owned; it must stay open while a report runs over it.
class QueryDataSource : public platform::report::DataSource {
public:
    // Every visible field of query, in the query's order.
    explicit QueryDataSource(platform::db::Query *query);
    // The fields named (no regard to case); unknown names throw DbError.
    QueryDataSource(platform::db::Query *query, const QStringList &fieldNames);

    platform::db::Query *query() const { return m_query; }

    int rowCount() const override;
    int columnCount() const override { return m_fields.size(); }
    QString columnName(int column) const override;
    QVariant value(int row, int column) const override;
    using DataSource::value;

    platform::db::Field field(int column) const;
    QString displayLabel(int column) const;
    QString displayMask(int column) const;
    // The column's PostgreSQL type (0 for calculated and lookup fields).
    unsigned typeOid(int column) const;

private:
    QPointer<platform::db::Query> m_query;
    QVector<int> m_fields;  // query field index per column
};

} // namespace framework
