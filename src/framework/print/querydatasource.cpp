/*
 * Maps report columns to query field indexes chosen once in the constructor, then answers value
 * and label requests through that map. field() does the range check that the name, label, mask and
 * type lookups rely on. A destroyed query empties the QPointer, so rowCount() falls to 0 and
 * value() gives an invalid QVariant.
 */
#include "framework/print/querydatasource.h"

#include "platform/db/query.h"

namespace framework {

QueryDataSource::QueryDataSource(platform::db::Query *query)
    : m_query(query)
{
    for (int i = 0; i < query->fieldCount(); ++i)
        if (query->field(i).isVisible())
            m_fields.append(i);
}

QueryDataSource::QueryDataSource(platform::db::Query *query, const QStringList &fieldNames)
    : m_query(query)
{
    // Keeps the order given; a name listed twice gives two columns.
    for (const QString &name : fieldNames)
        m_fields.append(query->fieldByName(name).index());
}

int QueryDataSource::rowCount() const
{
    // A closed query counts as having no rows.
    return m_query && m_query->isActive() ? m_query->recordCount() : 0;
}

QString QueryDataSource::columnName(int column) const
{
    return field(column).fieldName();
}

QVariant QueryDataSource::value(int row, int column) const
{
    if (!m_query || column < 0 || column >= m_fields.size())
        return {};
    return m_query->valueAt(row, m_fields.at(column));
}

platform::db::Field QueryDataSource::field(int column) const
{
    if (!m_query || column < 0 || column >= m_fields.size())
        return {};
    // The cast selects the const field() on a query held as non-const.
    return static_cast<const platform::db::Query *>(m_query.data())->field(m_fields.at(column));
}

QString QueryDataSource::displayLabel(int column) const
{
    const platform::db::Field f = field(column);
    return f.isValid() ? f.displayLabel() : QString();
}

QString QueryDataSource::displayMask(int column) const
{
    const platform::db::Field f = field(column);
    return f.isValid() ? f.displayFormat() : QString();
}

unsigned QueryDataSource::typeOid(int column) const
{
    const platform::db::Field f = field(column);
    return f.isValid() ? f.typeOid() : 0;
}

} // namespace framework
