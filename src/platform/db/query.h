#pragma once

#include "platform/db/field.h"
#include "platform/db/param.h"
#include "platform/db/pgvalue.h"
#include "platform/db/result.h"
#include "platform/db/rowstore.h"
#include "platform/db/sqlparser.h"
#include "platform/db/updatesql.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class Session;

/// How `Query::locate` compares text values.
struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  ///< text values match when the field starts with them
};

/// A data set: the rows of one statement, a current row, edits and their cache.
///
/// **SQL** is a list of lines (`sql()`), so routines that switch optional
/// blocks or append ORDER BY tails work line by line. Parameters are written
/// `:name`, `:1`, `:"quoted name"` (sqlparser.h) and always bound. Their values
/// are kept by name, without regard to case, when the text changes; the text
/// is parsed again only when it changed. A statement's parameters must all be
/// bound (`Param::clear()` binds a null) before `open()` or `execSql()`.
///
/// **Rows** are read once, in text format, and kept as the database sent them
/// until a row is changed; reading never moves data. Navigation: `first()`,
/// `next()`, `prior()`, `last()`, `locate()`, `setCurrentRow()`; `eof()` and
/// `bof()` as in a cursor (`next()` on the last row sets `eof()` and stays).
/// Moving while editing posts a modified edit first (and drops an unmodified one).
///
/// **Fields** are found by name without regard to case (`fieldByName`, which
/// throws ErrorCode::UnknownField; `findField`, which returns an invalid
/// Field). Each has a label and a display mask kept across re-opens by name.
/// Calculated fields get their value from a callback, lookup fields from
/// another data set; both are added before `open()`. They are computed each
/// time they are read (nothing is cached), so their callbacks must be cheap
/// and must not change anything but calculated fields.
///
/// **States**: Inactive, Browse, Edit (`edit()`), Insert (`insert()`/`append()`).
/// Field writes go to an edit buffer; `post()` stores it in the row, `cancel()`
/// drops it.
///
/// **Cached updates**: with `setCachedUpdates(true)` posted and deleted rows
/// stay in memory, with their values as loaded, until `applyUpdates()` runs the
/// update object's statements in the caller's transaction. `commitUpdates()`
/// then forgets the cache (the rows keep their new values), `cancelUpdates()`
/// gives every row its loaded values back, `revertRecord()` undoes the current
/// row's change and `revertDeletion()` brings the last deleted row back.
/// Without cached updates each post or delete runs its statement at once.
/// A modify or delete that touches no row fails with ErrorCode::RecordChanged
/// ("O registro foi alterado ou excluído por outro usuário."), never silently.
///
/// **Events** (`events()`) are the data set's business hooks; a handler may
/// throw to refuse the operation: a throwing before-post leaves the row in
/// edit or insert state with its edits, a throwing before-delete deletes
/// nothing, a throwing before-open leaves the query closed. Handlers run in
/// the order: beforeOpen, afterOpen, afterScroll (when there is a row);
/// beforeInsert, beforeScroll, newRecord, afterInsert, afterScroll;
/// beforeEdit, afterEdit; beforePost, afterPost; beforeCancel, afterCancel;
/// beforeDelete, beforeScroll, afterDelete, afterScroll; beforeScroll,
/// afterScroll for a move; beforeClose, afterClose. Moving while editing
/// posts a modified edit first (beforePost, afterPost, then the scroll events).
///
/// **Signals** tell views what changed (a table model listens to them). They
/// are notifications only: slots must not throw.
///
/// **Master and detail**: `setMaster(master)` makes this query take its
/// parameters from the master's current row (parameters named like master
/// fields) whenever it opens, and re-open whenever the master moves to another
/// row or is re-opened, while this query is open; it closes when the master
/// closes. Re-opening drops
/// the detail's own cached changes: apply them before moving the master.
///
/// Every failure throws `DbError`.
class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class UpdateStatus : quint8 { Unmodified, Modified, Inserted, Deleted };

    using Handler = std::function<void(Query &)>;
    using FieldHandler = std::function<void(Query &, const Field &)>;
    /// Computes a calculated field for the query's current row.
    using CalcFunction = std::function<QVariant(const Query &)>;

    struct Events {
        Handler beforeOpen, afterOpen;
        Handler beforeClose, afterClose;
        Handler beforeInsert, newRecord, afterInsert;
        Handler beforeEdit, afterEdit;
        Handler beforePost, afterPost;
        Handler beforeCancel, afterCancel;
        Handler beforeDelete, afterDelete;
        Handler beforeScroll, afterScroll;
        /// Runs for each row whose calculated fields are needed; it sets them
        /// with `fieldByName(...).setValue()` (only calculated fields may be set).
        Handler calcFields;
        /// A field's value was set in the edit buffer.
        FieldHandler fieldChanged;
    };

    using LocateOptions = platform::db::LocateOptions;

    explicit Query(Session &session, QObject *parent = nullptr);
    ~Query() override;

    Session &session() const { return *m_session; }

    // --- SQL and parameters ---------------------------------------------

    /// The statement's lines, editable in place (the next `open()` notices).
    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    /// Replaces the lines; closes the query first.
    void setSql(const QStringList &lines);
    /// Replaces the lines by `text` split at line breaks; closes the query first.
    void setSqlText(const QString &text);
    /// The lines joined with "\n".
    QString sqlText() const;

    /// Names of the parameters of the current text, in order of first use.
    QStringList paramNames() const;
    /// The parameter of that name (no regard to case). Throws
    /// ErrorCode::MissingParameter when the current text has no such parameter.
    Param &paramByName(const QString &name);
    /// nullptr when the current text has no such parameter.
    Param *findParam(const QString &name);
    /// Shorthand for `paramByName(name).setValue(value)`.
    void setParam(const QString &name, const QVariant &value);

    // --- running --------------------------------------------------------

    /// Runs the statement and keeps its rows; current row is the first.
    /// Does nothing when already open with the same text; when the lines were
    /// changed while open it closes and opens with the new text.
    void open();
    /// Drops the rows (and any cached change) and the field list of data columns.
    void close();
    /// `close()` then `open()`, keeping nothing of the cache.
    void reopen();
    bool isActive() const { return m_state != State::Inactive; }
    /// Runs the statement without keeping rows; returns the rows it touched.
    qint64 execSql();
    /// Rows touched by the last `execSql()`.
    qint64 rowsAffected() const { return m_rowsAffected; }
    /// Packed rows: the rows are received one at a time and packed as they
    /// arrive (rowstore.h), so a data set of many wide rows takes a fraction
    /// of the memory libpq's result would, and never holds that result whole.
    /// Costs some time per row; for narrow rows the whole result is kept, as
    /// by default. Takes effect at the next open.
    void setPackedRows(bool on) { m_packedRows = on; }
    bool packedRows() const { return m_packedRows; }

    // --- rows -------------------------------------------------------------

    State state() const { return m_state; }
    /// Rows visible (deleted rows of the cache are not counted).
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    /// 0-based current row, -1 when there is none.
    int currentRow() const { return m_current; }
    /// Moves to a row (posting a modified edit of the row left first); false
    /// when out of range. The current row itself: nothing happens.
    bool setCurrentRow(int row);
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    /// Moves to the first row whose fields equal the values (fields separated
    /// by ';' in `fields`, or a list); returns false and stays put when none.
    bool locate(const QString &fields, const QVariant &value, LocateOptions options = {});
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});
    /// The value of `resultField` in the first row where `keyField` equals
    /// `key`, without moving; null when no row matches.
    QVariant lookup(const QString &keyField, const QVariant &key, const QString &resultField) const;

    // --- fields -----------------------------------------------------------

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field field(int index);
    Field fieldByName(const QString &name);
    Field findField(const QString &name);
    /// Const access, for reading (calculated-field callbacks, checks that
    /// take a const query); writes through these handles still need edit or
    /// insert state.
    Field field(int index) const;
    Field fieldByName(const QString &name) const;
    Field findField(const QString &name) const;
    QStringList fieldNames() const;
    int fieldIndex(const QString &name) const;

    /// Adds a field computed by `function` for the current row (before open).
    void addCalculatedField(const QString &name, CalcFunction function = {});
    /// Adds a field that shows `resultField` of the row of `source` whose
    /// `sourceKeyField` equals this row's `keyField` (before open).
    void addLookupField(const QString &name, const QString &keyField, Query *source,
                        const QString &sourceKeyField, const QString &resultField);

    /// The value of a field in any visible row, without moving (for views).
    QVariant valueAt(int row, int field) const;
    /// The display text of a field in any visible row, without moving.
    QString displayTextAt(int row, int field) const;

    // --- editing ----------------------------------------------------------

    /// A new row before the current one, in insert state.
    void insert();
    /// A new row after the last one, in insert state.
    void append();
    void edit();
    /// Stores the edit buffer in the row (and, without cached updates, runs
    /// its statement). No-op in browse state.
    void post();
    /// Drops the edit buffer (a new row disappears). No-op in browse state.
    void cancel();
    /// Deletes the current row (cached or at once).
    void deleteRecord();
    /// True when a field was set since `edit()`/`insert()` (even to the same
    /// value). Moving to another row posts a modified edit and cancels an
    /// unmodified one.
    bool isModified() const;

    // --- cached updates -----------------------------------------------------

    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setUpdateSql(const UpdateSql &updateSql);
    void clearUpdateSql();
    bool hasUpdateSql() const { return m_updateSql.has_value(); }
    /// The update object (created empty when there is none).
    UpdateSql &updateSql();

    /// True when rows are changed, inserted or deleted and not yet applied.
    bool updatesPending() const;
    /// Change status of the current row.
    UpdateStatus updateStatus() const;
    /// Change status of a visible row.
    UpdateStatus updateStatusAt(int row) const;
    /// Runs the update object's statements for every pending row, in the
    /// session's open transaction (or in one of its own when none is open),
    /// pipelined (updateapplier.h): deletions first, in the order they were
    /// made, then modifications, then new rows, so a key freed by a deletion
    /// or a key change can be used again. All or nothing: on any error the
    /// database is put back as it was before the call (savepoint), the cache
    /// is kept and the error thrown. Posts a pending edit first.
    void applyUpdates();
    /// Forgets the cache after a successful apply: rows keep their new values,
    /// deleted rows go.
    void commitUpdates();
    /// Drops every cached change: modified rows get their loaded values back,
    /// new rows go, deleted rows return.
    void cancelUpdates();
    /// Undoes the current row's cached change (modification or insertion).
    void revertRecord();
    /// Brings back the most recently deleted row of the cache (with any
    /// modification it had) and makes it current; false when none.
    bool revertDeletion();
    /// Replaces the current row's values by position with values just read
    /// from the database, without marking anything changed. Use it after a
    /// stored routine changed the row: the values read become these, so the
    /// next apply compares with them. A cached modification of the row keeps
    /// the fields it changed on top, and so does an edit in progress (the
    /// row stays in edit). Not while inserting.
    void refreshCurrentRow(const QVariantList &values);
    /// The same, copying the fields of `source`'s current row by name.
    void refreshCurrentRowFrom(const Query &source);

    // --- events and master ------------------------------------------------

    Events &events() { return m_events; }
    /// Makes this query a detail of `master` (nullptr detaches).
    void setMaster(Query *master);
    Query *master() const { return m_master; }

signals:
    /// Rows were replaced wholesale (open, close, cancelUpdates, revert...).
    void reset();
    void currentRowChanged(int row);
    void stateChanged(platform::db::Query::State state);
    /// The values of a visible row changed (post, refresh, edit buffer).
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);

private:
    friend class Field;
    friend class UpdateApplier;

    struct FieldDef {
        QString name;
        FieldKind kind = FieldKind::Data;
        int column = -1;  // result column of a data field
        unsigned oid = 0;
        CalcFunction calc;
        QString keyField, sourceKeyField, resultField;  // lookup fields
        QPointer<Query> source;
    };
    struct FieldProps {
        QString label;
        QString mask;
        bool visible = true;
    };
    /// The values a row holds itself, as a list would (copies are copies),
    /// in one pointer while there are none: most rows are never changed,
    /// and a data set keeps a record for each of its rows.
    class RowValues {
    public:
        RowValues() = default;
        RowValues(const RowValues &other) { *this = other; }
        RowValues(RowValues &&) = default;
        RowValues &operator=(const RowValues &other)
        {
            if (this != &other)
                m_values = other.m_values ? std::make_unique<QVector<QVariant>>(*other.m_values) : nullptr;
            return *this;
        }
        RowValues &operator=(RowValues &&) = default;
        RowValues &operator=(const QVector<QVariant> &values)
        {
            m_values = values.isEmpty() ? nullptr : std::make_unique<QVector<QVariant>>(values);
            return *this;
        }
        bool isEmpty() const { return !m_values; }
        void clear() { m_values.reset(); }
        const QVariant &operator[](int i) const { return (*m_values)[i]; }
        QVariant &operator[](int i) { return (*m_values)[i]; }
        QVector<QVariant> list() const { return m_values ? *m_values : QVector<QVariant>(); }

    private:
        std::unique_ptr<QVector<QVariant>> m_values;
    };
    struct Record {
        RowValues values;    // empty: the values are those of m_result
        RowValues original;  // values as loaded, kept once the row changes
        int source = -1;     // row of m_result; -1 for rows made here
        UpdateStatus status = UpdateStatus::Unmodified;
        UpdateStatus statusBeforeDelete = UpdateStatus::Unmodified;
        bool unposted = false;  // inserted, not yet posted
    };
    class CalcScope;

    const ParsedSql &parsed() const;
    std::vector<PgParam> boundParams() const;
    void rebuildFields();
    int dataFieldCount() const { return m_result.columnCount(); }
    const FieldProps *props(int field) const;
    FieldProps &propsFor(int field);
    QVariant recordValue(const Record &record, int field) const;
    QVector<QVariant> valuesOf(const Record &record) const;
    QVector<QVariant> oldValuesOf(const Record &record) const;
    QVariant readValue(int field) const;
    QVariant readOldValue(int field) const;
    /// The text of a data field in the row being read as the database sent
    /// it (`null` set for a null); false when the value is not the result's
    /// own (changed, being edited, computed, no row).
    bool sourceText(int field, std::string_view &text, bool &null) const
    {
        const int row = m_calcValues ? m_calcRow : m_current;
        if (row < 0 || row >= int(m_visible.size()) || field < 0 || field >= dataFieldCount())
            return false;
        if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
            return false;
        const Record &record = recordAt(row);
        if (!record.values.isEmpty())
            return false;
        if (record.source < 0) {
            null = true;
            text = {};
        } else {
            text = m_result.text(record.source, field, null);
        }
        return true;
    }
    /// The same for a field of one of `oids` only (its type is put in `oid`).
    template<typename Accept>
    bool sourceTextOf(int field, Accept accept, std::string_view &text, bool &null) const
    {
        return field >= 0 && field < int(m_fields.size()) && accept(m_fields[field].oid)
            && sourceText(field, text, null);
    }
    QVariant computedValue(int visibleRow, int field) const;
    QVariant coerce(int field, const QVariant &value) const;
    void writeValue(int field, const QVariant &value);
    void checkActive(const char *operation) const;
    void checkBrowseMode();
    void beginInsert(bool atEnd);
    void moveTo(int row);
    void setState(State state);
    void notifyDetails();
    void takeMasterParams();
    void detachDetail(Query *detail);
    void applyNow(int recordIndex);
    void rebuildVisible();
    void removeFromOrder(int recordIndex);
    Record &currentRecord();
    const Record &recordAt(int visibleRow) const { return m_records[m_visible[visibleRow]]; }

    Session *m_session;
    QStringList m_sql;
    mutable QString m_parsedFrom;
    QString m_openedSql;
    mutable ParsedSql m_parsed;
    mutable bool m_parsedValid = false;
    std::map<QString, Param> m_params;  // key: name in upper case

    RowStore m_result;
    bool m_packedRows = false;
    std::vector<FieldDef> m_fields;
    std::vector<FieldDef> m_extraFields;    // calculated and lookup fields
    std::map<QString, int> m_fieldIndex;    // key: name in upper case
    std::map<QString, FieldProps> m_props;  // key: name in upper case; kept across opens

    std::vector<Record> m_records;
    std::vector<int> m_order;    // display order of the records, deleted ones included
    std::vector<int> m_visible;  // visible row -> record index
    std::vector<int> m_deletedOrder;
    QVector<QVariant> m_buffer;
    bool m_modified = false;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    qint64 m_rowsAffected = 0;

    // While calculated fields of a row are computed: the row, and where the
    // calculated values go.
    int m_calcRow = -1;
    QVector<QVariant> *m_calcValues = nullptr;

    bool m_cachedUpdates = false;
    std::optional<UpdateSql> m_updateSql;
    Events m_events;

    Query *m_master = nullptr;
    std::vector<Query *> m_details;
};

} // namespace platform::db
