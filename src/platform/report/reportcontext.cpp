/*
 * Reads one value of the current row, or totals a column over the scope's rows, from a data source
 * that may be null.
 */
#include "platform/report/reportcontext.h"

#include "platform/report/datasource.h"

#include <stdexcept>

namespace platform::report {

ReportContext::ReportContext(const DataSource* source, int row, int firstRow, int lastRow, int pageNumber,
                             QDateTime printDateTime)
    : m_source(source)
    , m_row(row)
    , m_firstRow(firstRow)
    , m_lastRow(lastRow)
    , m_pageNumber(pageNumber)
    , m_printDateTime(std::move(printDateTime))
{
}

QVariant ReportContext::value(const QString& column) const
{
    if (!m_source || m_row < 0)
        return {};
    return m_source->value(m_row, column);
}

double ReportContext::sum(const QString& column) const
{
    if (!m_source)
        return 0.0;
    const int index = m_source->columnIndex(column);
    // An unknown column stops the layout with an exception instead of printing a total of 0.
    if (index < 0)
        throw std::invalid_argument(
            QStringLiteral("Coluna inexistente na fonte de dados do relatório: %1").arg(column).toStdString());
    double total = 0.0;
    // Both ends are included; an empty scope such as 0 to -1 skips the loop and gives 0.
    for (int row = m_firstRow; row <= m_lastRow; ++row)
        total += m_source->value(row, index).toDouble();
    return total;
}

}  // namespace platform::report
