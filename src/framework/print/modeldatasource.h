#pragma once

#include "platform/report/datasource.h"

#include <QPointer>
#include <QStringList>
#include <QVector>

class QAbstractItemModel;

namespace framework {

// The rows of any table model as the report engine reads them: one column
// per model column (or per column listed), named after its header text
// (a repeated or empty header gets a unique name: "Valor_2", "COLUNA3").
// Values are the model's edit role, which table models over data sets give
// as the raw value (numbers stay numbers, dates dates), falling back to the
// display text. The model is not owned.
class ModelDataSource : public platform::report::DataSource {
public:
    explicit ModelDataSource(const QAbstractItemModel *model, QVector<int> columns = {});

    int rowCount() const override;
    int columnCount() const override { return m_columns.size(); }
    QString columnName(int column) const override { return m_names.value(column); }
    QVariant value(int row, int column) const override;
    using DataSource::value;

    // The model column shown in a column of this source.
    int modelColumn(int column) const { return m_columns.value(column, -1); }

private:
    QPointer<const QAbstractItemModel> m_model;
    QVector<int> m_columns;
    QStringList m_names;
};

} // namespace framework
