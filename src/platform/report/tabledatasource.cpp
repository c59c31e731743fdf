/*
 * Keeps report rows in memory as they were added and answers reads outside them with a null value.
 */
#include "platform/report/tabledatasource.h"

#include <stdexcept>

namespace platform::report {

TableDataSource::TableDataSource(QStringList columns)
    : m_columns(std::move(columns))
{
}

void TableDataSource::addRow(const QVariantList& values)
{
    // Checked before appending, so a refused row leaves the table unchanged: 3 values for 2
    // columns throw.
    if (values.size() > m_columns.size())
        throw std::invalid_argument(QStringLiteral("Linha com %1 valores para %2 colunas")
                                        .arg(values.size())
                                        .arg(m_columns.size())
                                        .toStdString());
    m_rows.append(values);
}

QVariant TableDataSource::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    // QVariantList::value() yields a null variant past the end of a short row.
    return m_rows.at(row).value(column);
}

}  // namespace platform::report
