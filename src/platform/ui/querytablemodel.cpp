/*
 * Presents a query's rows to Qt views. rebuild fills m_names and m_fields side by side, so a
 * column number leads to a query field index through fieldIndexOf, and both drawing and editing go
 * that way. Query signals keep it current: a reset rebuilds under begin/endResetModel, and row
 * signals change m_rows between the begin and end calls. Reads run in data, which turns exceptions
 * into blank cells; writes run in setData, which moves the query to the row first.
 */
#include "platform/ui/querytablemodel.h"

#include "platform/db/pgvalue.h"
#include "platform/db/query.h"
#include "platform/ui/slotguard.h"

namespace platform::ui {

using platform::db::Query;

QueryTableModel::QueryTableModel(Query *query, QObject *parent)
    : QAbstractTableModel(parent)
    , m_query(query)
{
    connect(query, &Query::reset, this, [this] {
        m_errorReported = false;
        beginResetModel();
        rebuild();
        endResetModel();
    });
    connect(query, &Query::rowChanged, this, [this](int row) {
        m_errorReported = false;
        if (row >= 0 && row < m_rows && !m_fields.empty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(query, &Query::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        // rowCount returns m_rows, not the query's count, so the views see 4 rows instead of 3
        // only after beginInsertRows has announced the new one.
        m_rows = m_query->isActive() ? m_query->recordCount() : 0;
        endInsertRows();
    });
    connect(query, &Query::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        m_rows = m_query->isActive() ? m_query->recordCount() : 0;
        endRemoveRows();
    });
    // No view is attached yet, so no reset needs announcing.
    rebuild();
}

void QueryTableModel::setColumns(const QStringList &fieldNames)
{
    beginResetModel();
    // Kept so that each later rebuild, after a reset of the query, picks the same columns again.
    m_requested = fieldNames;
    rebuild();
    endResetModel();
}

// Callers other than the constructor must wrap this in begin/endResetModel. A closed or destroyed
// query leaves no columns and no rows. With fields ID (hidden), NAME and TOTAL and nothing
// requested, m_fields becomes 1, 2, so column 0 shows field 1.
void QueryTableModel::rebuild()
{
    m_names.clear();
    m_fields.clear();
    m_rows = 0;
    if (!m_query || !m_query->isActive())
        return;
    if (m_requested.isEmpty()) {
        for (int i = 0; i < m_query->fieldCount(); ++i) {
            const db::Field field = m_query->field(i);
            if (field.isVisible()) {
                m_names << field.fieldName();
                m_fields.push_back(i);
            }
        }
    } else {
        for (const QString &name : std::as_const(m_requested)) {
            const int i = m_query->fieldIndex(name);
            if (i >= 0) {
                // The query's own spelling of the name is stored; requested names it lacks are
                // dropped, so later columns move left.
                m_names << m_query->field(i).fieldName();
                m_fields.push_back(i);
            }
        }
    }
    m_rows = m_query->recordCount();
}

QString QueryTableModel::fieldName(int column) const
{
    return m_names.value(column);
}

int QueryTableModel::columnOf(const QString &fieldName) const
{
    for (int c = 0; c < m_names.size(); ++c)
        if (m_names.at(c).compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int QueryTableModel::fieldIndexOf(int column) const
{
    return column >= 0 && column < int(m_fields.size()) ? m_fields[column] : -1;
}

int QueryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int QueryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    // Called while the view paints: a calculated or looked-up field that
    // throws leaves its cell blank, and the error goes to the error window
    // once the painting is over (once, until the rows change).
    try {
        return cellData(index, role);
    } catch (...) {
        if (!m_errorReported) {
            m_errorReported = true;
            // The exception_ptr keeps the exception alive until the queued call rethrows it inside
            // guarded, which sends it to the error handler. With the model as context, the call is
            // dropped if the model is destroyed first.
            QMetaObject::invokeMethod(
                const_cast<QueryTableModel *>(this),
                [error = std::current_exception()] { guarded([&] { std::rethrow_exception(error); }); },
                Qt::QueuedConnection);
        }
        return {};
    }
}

QVariant QueryTableModel::cellData(const QModelIndex &index, int role) const
{
    const int field = fieldIndexOf(index.column());
    // The query may already hold fewer rows than the model has announced: with m_rows 5 and four
    // records left, row 4 must come back empty.
    if (!m_query || field < 0 || index.row() < 0 || index.row() >= m_rows
        || index.row() >= m_query->recordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_query->displayTextAt(index.row(), field);
    case Qt::EditRole:
        return m_query->valueAt(index.row(), field);
    case Qt::TextAlignmentRole: {
        const QVariant value = m_query->valueAt(index.row(), field);
        const bool number = platform::db::isNumberType(value.typeId());
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_query)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int field = fieldIndexOf(section);
    if (field < 0)
        return {};
    return m_query->field(field).displayLabel();
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid() && !isReadOnlyField(fieldName(index.column())))
        flags |= Qt::ItemIsEditable;
    return flags;
}

void QueryTableModel::setReadOnlyFields(const QStringList &fieldNames)
{
    m_readOnly.clear();
    for (const QString &name : fieldNames)
        m_readOnly << name.toUpper();
}

bool QueryTableModel::isReadOnlyField(const QString &fieldName) const
{
    return m_readOnly.contains(fieldName.toUpper());
}

bool QueryTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int field = fieldIndexOf(index.column());
    if (!m_editable || role != Qt::EditRole || !m_query || field < 0
        || isReadOnlyField(fieldName(index.column())))
        return false;
    // Called by the view from its event handling: a refusal (a pending row
    // that may not be posted, a field handler's error) is reported here and
    // the cell keeps its value, instead of crossing the event loop.
    return guarded([&] {
        // The order matters: moving may post another row's pending edit, and edit and setValue act
        // on the current row. A row already out of Browse state is written to as it stands.
        // Nothing is posted here, so the new value stays pending.
        m_query->setCurrentRow(index.row());
        if (m_query->state() == Query::State::Browse)
            m_query->edit();
        m_query->field(field).setValue(value);
    });
}

} // namespace platform::ui
