#pragma once

#include <QDateTime>
#include <QVariant>

namespace platform::report {

class DataSource;

/// What a computed field, a print-when condition or a group key sees while
/// the report is laid out: the current row of the data source, the page
/// being filled and the rows of the current scope (the group instance in a
/// group header or footer, every row in the title and summary, the current
/// row in a detail band).
class ReportContext {
public:
    ReportContext(const DataSource* source, int row, int firstRow, int lastRow, int pageNumber,
                  QDateTime printDateTime);

    const DataSource* dataSource() const { return m_source; }
    /// The current row (0-based), -1 when the report has no rows.
    int row() const { return m_row; }
    int pageNumber() const { return m_pageNumber; }
    QDateTime printDateTime() const { return m_printDateTime; }

    /// The current row's value of \a column (null without a current row).
    QVariant value(const QString& column) const;

    /// First and last row of the scope (last < first for an empty scope).
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    /// Rows in the scope.
    int count() const { return m_lastRow >= m_firstRow ? m_lastRow - m_firstRow + 1 : 0; }
    /// Sum of \a column over the scope; nulls count as 0.
    double sum(const QString& column) const;

private:
    const DataSource* m_source;
    int m_row;
    int m_firstRow;
    int m_lastRow;
    int m_pageNumber;
    QDateTime m_printDateTime;
};

}  // namespace platform::report
