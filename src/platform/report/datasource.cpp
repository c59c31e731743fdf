/*
 * Resolves report columns by name on top of the virtual accessors: a linear scan takes the first
 * match, and the named lookup throws if there is none before delegating to the indexed one.
 */
#include "platform/report/datasource.h"

#include <stdexcept>

namespace platform::report {

int DataSource::columnIndex(const QString& name) const
{
    const int count = columnCount();
    for (int column = 0; column < count; ++column)
        if (columnName(column).compare(name, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

QVariant DataSource::value(int row, const QString& name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        throw std::invalid_argument(
            QStringLiteral("Coluna inexistente na fonte de dados do relatório: %1").arg(name).toStdString());
    return value(row, column);
}

}  // namespace platform::report
