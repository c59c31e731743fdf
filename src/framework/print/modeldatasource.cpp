/*
 * Presents a table model through a column list fixed at construction: names are made unique there,
 * while row counts and values are read live from the model.
 */
#include "framework/print/modeldatasource.h"

#include <QAbstractItemModel>
#include <QSet>

namespace framework {

ModelDataSource::ModelDataSource(const QAbstractItemModel *model, QVector<int> columns)
    : m_model(model)
    , m_columns(std::move(columns))
{
    if (m_columns.isEmpty())
        for (int c = 0; c < model->columnCount(); ++c)
            m_columns.append(c);
    QSet<QString> used;
    for (int i = 0; i < m_columns.size(); ++i) {
        QString name = model->headerData(m_columns.at(i), Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
        if (name.isEmpty())
            name = QStringLiteral("COLUNA%1").arg(i + 1);
        // Comparison ignores case and suffixes build on the base name: headers Valor, VALOR, valor
        // become Valor, VALOR_2, valor_3.
        const QString base = name;
        for (int n = 2; used.contains(name.toUpper()); ++n)
            name = QStringLiteral("%1_%2").arg(base).arg(n);
        used.insert(name.toUpper());
        m_names.append(name);
    }
}

int ModelDataSource::rowCount() const
{
    // The QPointer turns null when the model is destroyed, and the source then reports no rows.
    return m_model ? m_model->rowCount() : 0;
}

QVariant ModelDataSource::value(int row, int column) const
{
    if (!m_model || column < 0 || column >= m_columns.size())
        return {};
    const QModelIndex index = m_model->index(row, m_columns.at(column));
    const QVariant raw = m_model->data(index, Qt::EditRole);
    return raw.isValid() ? raw : m_model->data(index, Qt::DisplayRole);
}

} // namespace framework
