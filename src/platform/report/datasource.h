#pragma once

#include <QString>
#include <QVariant>

namespace platform::report {

/// The rows a report runs over: a table of values addressed by row and
/// column, rows counted from 0. It knows nothing of databases; a data set
/// adapter exposes its fetched rows through it. Column names are matched
/// without regard to case, as data-set field names are.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QVariant value(int row, int column) const = 0;

    /// The column called \a name (any case), or -1.
    int columnIndex(const QString& name) const;
    /// The value of column \a name; throws std::invalid_argument for an unknown column.
    QVariant value(int row, const QString& name) const;
};

}  // namespace platform::report
