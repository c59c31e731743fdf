#pragma once

#include "platform/report/datasource.h"

#include <QStringList>
#include <QVector>

namespace platform::report {

/// A data source held in memory: column names and rows of values. Serves
/// reports built from computed rows and the tests.
class TableDataSource : public DataSource {
public:
    explicit TableDataSource(QStringList columns = {});

    /// Appends a row; missing trailing values read as null, extra ones are an
    /// error (std::invalid_argument).
    void addRow(const QVariantList& values);
    void clear() { m_rows.clear(); }

    int rowCount() const override { return m_rows.size(); }
    int columnCount() const override { return m_columns.size(); }
    QString columnName(int column) const override { return m_columns.value(column); }
    QVariant value(int row, int column) const override;
    using DataSource::value;

private:
    QStringList m_columns;
    QVector<QVariantList> m_rows;
};

}  // namespace platform::report
