#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <vector>

#include "platform/db/query.h"

namespace platform::ui {

// A table model over a Query, for QTableView grids: one row per visible row
// of the data set, one column per field (the fields named by setColumns, or
// every visible field). Display text uses each field's display mask and its
// label is the column title; EditRole gives the raw value. The model follows
// the query's signals; it keeps its own row count so that views always see
// row insertions and removals announced in order.
//
// setData (when the model is editable) moves the query to the row, puts it
// into edit state and writes the field; errors of the query are thrown, so
// the grid's editing must run under the slot guard (QueryGrid does).
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(platform::db::Query *query, QObject *parent = nullptr);

    platform::db::Query *query() const { return m_query; }

    // Field names shown as columns, in order; empty shows every visible field.
    void setColumns(const QStringList &fieldNames);
    // Field name of a column ("" when out of range).
    QString fieldName(int column) const;
    // Column of a field name (no regard to case), -1 when not shown.
    int columnOf(const QString &fieldName) const;

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    // Fields whose cells stay read-only while the model is editable (names
    // without regard to case).
    void setReadOnlyFields(const QStringList &fieldNames);
    bool isReadOnlyField(const QString &fieldName) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void rebuild();
    int fieldIndexOf(int column) const;
    QVariant cellData(const QModelIndex &index, int role) const;

    QPointer<platform::db::Query> m_query;
    QStringList m_requested;
    QStringList m_names;        // shown field names
    std::vector<int> m_fields;  // query field index per column
    int m_rows = 0;
    bool m_editable = false;
    QStringList m_readOnly;     // upper case
    mutable bool m_errorReported = false;  // a cell's error is on its way to the error window
};

} // namespace platform::ui
