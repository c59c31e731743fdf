/*
 * Runs a statement through a Session and offers its rows as an editable, cursor-style data set.
 * open() takes the master's values, binds parameters, stores the result and builds the fields.
 * m_records holds the rows at stable indexes, m_order gives their sequence with cached deletions
 * still in it, and m_visible lists those on show; row numbers given by callers index m_visible.
 * Editing works on m_buffer, which post() copies to the record and then writes at once or leaves
 * for applyUpdates(). Moving to another row first settles an open edit, then reopens the active
 * detail queries.
 */
#include "platform/db/query.h"

#include "platform/db/dberror.h"
#include "platform/db/displayformat.h"
#include "platform/db/pgvalue.h"
#include "platform/db/session.h"
#include "platform/db/updateapplier.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform::db {

namespace {

// Parameter, field and property maps are keyed by this, which makes names case-insensitive.
QString key(const QString &name)
{
    return name.toUpper();
}

bool isTextOid(unsigned oid)
{
    return oid == Oid::Text || oid == Oid::Varchar || oid == 1042 /* bpchar */ || oid == 19 /* name */;
}

[[noreturn]] void conversionError(const QString &field, const QVariant &value, const char *type)
{
    throw DbError(ErrorCode::Conversion,
                  QStringLiteral("Valor \"%1\" inválido para o campo %2 (%3).")
                      .arg(value.toString(), field, QString::fromLatin1(type)));
}

// Whether a row value matches a searched value (Locate).
bool matches(const QVariant &cell, const QVariant &wanted, const Query::LocateOptions &options)
{
    // A null matches a null and nothing else, so an empty text does not find null cells.
    if (!wanted.isValid())
        return !cell.isValid();
    if (!cell.isValid())
        return false;
    if (isNumberType(cell.typeId())) {
        double target = 0;
        // Searched text is read as a number, so "12.0" finds a cell holding 12; text that is no
        // number matches no numeric cell.
        if (isNumberType(wanted.typeId())) {
            target = wanted.toDouble();
        } else {
            const QByteArray text = wanted.toString().trimmed().toUtf8();
            if (!parseCDouble(std::string_view(text.constData(), text.size()), target))
                return false;
        }
        return cell.toDouble() == target;
    }
    if (cell.typeId() == QMetaType::QDate || cell.typeId() == QMetaType::QDateTime) {
        // When either side is a plain date, the time of day is ignored.
        if (wanted.typeId() == QMetaType::QDate || cell.typeId() == QMetaType::QDate)
            return cell.toDate() == wanted.toDate();
        return cell.toDateTime() == wanted.toDateTime();
    }
    if (cell.typeId() == QMetaType::Bool)
        return cell.toBool() == wanted.toBool();
    const QString text = cell.toString();
    const QString target = wanted.toString();
    // The locate options affect text cells alone; numbers, dates and booleans have returned above.
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return options.partialKey ? text.startsWith(target, cs) : text.compare(target, cs) == 0;
}

} // namespace

// Routes field reads and calculated-field writes to one row while its
// calculated fields are computed; restores the previous routing on exit.
class Query::CalcScope {
public:
    // The initializers save the routing in force before the body replaces it, so scopes can nest,
    // as when a calculation reads another row's computed field.
    CalcScope(const Query &query, int row, QVector<QVariant> *values)
        : m_query(const_cast<Query &>(query))
        , m_row(m_query.m_calcRow)
        , m_values(m_query.m_calcValues)
    {
        m_query.m_calcRow = row;
        m_query.m_calcValues = values;
    }
    ~CalcScope()
    {
        m_query.m_calcRow = m_row;
        m_query.m_calcValues = m_values;
    }

private:
    Query &m_query;
    // The routing to put back, not the one this scope set.
    int m_row;
    QVector<QVariant> *m_values;
};

Query::Query(Session &session, QObject *parent) : QObject(parent), m_session(&session) {}

// Unlinks both directions, so that neither the master nor the details keep a pointer to this
// query. The details stay open with the rows they have.
Query::~Query()
{
    if (m_master)
        m_master->detachDetail(this);
    for (Query *detail : m_details)
        detail->m_master = nullptr;
}

// --- SQL and parameters -------------------------------------------------------

void Query::setSql(const QStringList &lines)
{
    // The rows on show belong to the old text, so they go before it changes.
    close();
    m_sql = lines;
}

void Query::setSqlText(const QString &text)
{
    close();
    m_sql = text.split(QLatin1Char('\n'));
    for (QString &line : m_sql) {
        // Text with CR LF line ends leaves a '\r' on each line after the split.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
}

QString Query::sqlText() const
{
    return m_sql.join(QLatin1Char('\n'));
}

// Parses again when the joined text differs from what was parsed last, since the lines can be
// edited in place without a setter call. The returned reference shows the new parse after such a
// change.
const ParsedSql &Query::parsed() const
{
    const QString text = sqlText();
    if (!m_parsedValid || text != m_parsedFrom) {
        m_parsed = parseSql(text);
        m_parsedFrom = text;
        m_parsedValid = true;
    }
    return m_parsed;
}

QStringList Query::paramNames() const
{
    return parsed().names;
}

// Gives a parameter only if the current SQL names it, and creates it on first request. A new one
// is unbound, so opening the query still fails until it gets a value.
Param *Query::findParam(const QString &name)
{
    const ParsedSql &p = parsed();
    const bool present = std::any_of(p.names.begin(), p.names.end(), [&](const QString &n) {
        return n.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!present)
        return nullptr;
    // Values outlive a change of SQL: a name that returns in a later text finds its old value, and
    // names no longer used are ignored by boundParams().
    auto it = m_params.find(key(name));
    if (it == m_params.end())
        it = m_params.emplace(key(name), Param(name)).first;
    return &it->second;
}

Param &Query::paramByName(const QString &name)
{
    if (Param *param = findParam(name))
        return *param;
    throw DbError(ErrorCode::MissingParameter,
                  QStringLiteral("Parâmetro %1 não existe na consulta.").arg(name), {}, sqlText());
}

void Query::setParam(const QString &name, const QVariant &value)
{
    paramByName(name).setValue(value);
}

std::vector<PgParam> Query::boundParams() const
{
    const ParsedSql &p = parsed();
    std::vector<PgParam> out;
    out.reserve(p.names.size());
    // Follows the parsed names and not the map, because the values are sent by position.
    for (const QString &name : p.names) {
        auto it = m_params.find(key(name));
        // Never having been given a value is an error, while a bound null goes through as a null.
        if (it == m_params.end() || !it->second.isBound())
            throw DbError(ErrorCode::MissingParameter,
                          QStringLiteral("Parâmetro %1 sem valor.").arg(name), {}, sqlText());
        out.push_back(toPgParam(it->second.value(), it->second.type()));
    }
    return out;
}

// --- running ----------------------------------------------------------------------

void Query::open()
{
    // Opening an open query is a no-op as long as its text is the one it was opened with.
    if (isActive()) {
        // Lines edited in place while open: the rows on show belong to the
        // old text, so start again with the new one.
        if (sqlText() == m_openedSql)
            return;
        close();
    }
    if (m_events.beforeOpen)
        m_events.beforeOpen(*this);
    // Runs after beforeOpen, so a master field overrides a value the handler set for a parameter
    // of the same name.
    takeMasterParams();
    const std::vector<PgParam> params = boundParams();
    if (m_packedRows) {
        // Packed as they arrive: the whole result is never held as libpq
        // keeps it.
        RowStore packed;
        // The columns are taken once, from the first result handed over; later ones add their
        // rows. `packed` is local, so a failure midway leaves m_result as it was.
        bool first = true;
        m_session->execRows(parsed().text.toUtf8(), params, sqlText(), [&](const Result &result) {
            if (first)
                packed.setColumns(result.handle());
            first = false;
            packed.append(result.handle());
        });
        packed.squeeze();
        m_result = std::move(packed);
    } else {
        m_result = RowStore(m_session->execParams(parsed().text.toUtf8(), params, sqlText()));
    }
    // Remembered so that the next open() can tell whether the lines were edited meanwhile.
    m_openedSql = sqlText();

    // Needs the new m_result, and must come before the signals, whose listeners may read fields.
    rebuildFields();
    const int rows = m_result.rowCount();
    // A new record holds just the number of its result row; values are copied out of the result
    // when the row is changed or refreshed.
    m_records.assign(rows, Record());
    for (int i = 0; i < rows; ++i)
        m_records[i].source = i;
    m_order.resize(rows);
    std::iota(m_order.begin(), m_order.end(), 0);
    m_visible = m_order;
    m_deletedOrder.clear();
    m_buffer.clear();
    // An empty result has no current row (-1) and is at both ends at once; otherwise the cursor
    // starts on row 0 with just m_bof set.
    m_current = rows > 0 ? 0 : -1;
    m_bof = true;
    m_eof = rows == 0;
    setState(State::Browse);
    emit reset();
    emit currentRowChanged(m_current);
    if (m_events.afterOpen)
        m_events.afterOpen(*this);
    // Details read the current row's values, so they are reopened after the cursor has its place.
    notifyDetails();
    if (rows > 0 && m_events.afterScroll)
        m_events.afterScroll(*this);
}

// Result columns come first and the calculated and lookup fields after them. Much code relies on
// this order: an index below dataFieldCount() is a stored column, the rest are computed.
void Query::rebuildFields()
{
    m_fields.clear();
    m_fieldIndex.clear();
    const int columns = m_result.columnCount();
    for (int c = 0; c < columns; ++c) {
        FieldDef def;
        def.name = m_result.columnName(c);
        // A repeated column name gets a suffix, so each field stays reachable.
        for (int n = 1; m_fieldIndex.count(key(def.name)); ++n)
            def.name = m_result.columnName(c) + QLatin1Char('_') + QString::number(n);
        def.column = c;
        def.oid = m_result.columnType(c);
        m_fieldIndex.emplace(key(def.name), static_cast<int>(m_fields.size()));
        m_fields.push_back(std::move(def));
    }
    // An extra field with the name of a result column is left out while that column exists; it
    // stays in m_extraFields for the next rebuild.
    for (const FieldDef &extra : m_extraFields) {
        if (m_fieldIndex.count(key(extra.name)))
            continue;
        m_fieldIndex.emplace(key(extra.name), static_cast<int>(m_fields.size()));
        m_fields.push_back(extra);
    }
}

// Drops an open edit and cached changes without posting or applying them; a caller that wants them
// must save first.
void Query::close()
{
    if (!isActive())
        return;
    if (m_events.beforeClose)
        m_events.beforeClose(*this);
    m_result = RowStore();
    m_records.clear();
    m_order.clear();
    m_visible.clear();
    m_deletedOrder.clear();
    m_buffer.clear();
    m_current = -1;
    m_bof = m_eof = true;
    // Built again from the empty result, so the extra fields remain known while the query is
    // closed.
    rebuildFields();
    setState(State::Inactive);
    emit reset();
    emit currentRowChanged(-1);
    if (m_events.afterClose)
        m_events.afterClose(*this);
    notifyDetails();
}

void Query::reopen()
{
    close();
    open();
}

// Runs the statement without touching the rows on show, the cursor or the state.
qint64 Query::execSql()
{
    takeMasterParams();
    const std::vector<PgParam> params = boundParams();
    Result result = m_session->execParams(parsed().text.toUtf8(), params, sqlText());
    m_rowsAffected = result.affectedRows();
    return m_rowsAffected;
}

void Query::checkActive(const char *operation) const
{
    if (!isActive())
        throw DbError(ErrorCode::InvalidState,
                      QStringLiteral("Operação %1 com a consulta fechada.").arg(QString::fromLatin1(operation)));
}

// --- navigation ---------------------------------------------------------------------

int Query::recordCount() const
{
    return static_cast<int>(m_visible.size());
}

// Called before the cursor moves. post() can throw, and the move is then not made, so the user
// stays on the row with the edit open.
void Query::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // An edit nobody wrote to is dropped rather than posted (a new row no
    // field was set on disappears), as a cursor-style data set does.
    if (m_modified)
        post();
    else
        cancel();
}

// Expects a valid row and no open edit. It leaves m_bof and m_eof to its callers, and raises no
// events when the cursor is already there.
void Query::moveTo(int row)
{
    if (row == m_current)
        return;
    if (m_events.beforeScroll)
        m_events.beforeScroll(*this);
    m_current = row;
    emit currentRowChanged(row);
    notifyDetails();
    if (m_events.afterScroll)
        m_events.afterScroll(*this);
}

bool Query::setCurrentRow(int row)
{
    checkActive("setCurrentRow");
    if (row < 0 || row >= recordCount())
        return false;
    if (row == m_current)
        return true;  // staying on the row keeps an edit going
    checkBrowseMode();
    if (row >= recordCount())
        return false;  // an untouched new row was dropped under us
    moveTo(row);
    m_bof = m_eof = false;
    return true;
}

void Query::first()
{
    // Sets m_bof even when the cursor was on row 0 already, in which case moveTo does nothing.
    checkActive("First");
    checkBrowseMode();
    if (recordCount() > 0)
        moveTo(0);
    m_bof = true;
    m_eof = recordCount() == 0;
}

void Query::next()
{
    checkActive("Next");
    checkBrowseMode();
    // Reaching the last row does not set m_eof; the next call does, with the cursor still on that
    // row. A loop that runs until the end therefore sees the last row too.
    if (m_current + 1 < recordCount()) {
        moveTo(m_current + 1);
        m_bof = m_eof = false;
    } else {
        m_eof = true;
        m_bof = recordCount() == 0;
    }
}

void Query::prior()
{
    checkActive("Prior");
    checkBrowseMode();
    // Mirrors next(): m_bof is set by the attempt to go before row 0, not by arriving there.
    if (m_current > 0) {
        moveTo(m_current - 1);
        m_bof = m_eof = false;
    } else {
        m_bof = true;
        m_eof = recordCount() == 0;
    }
}

void Query::last()
{
    checkActive("Last");
    checkBrowseMode();
    if (recordCount() > 0)
        moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = recordCount() == 0;
}

bool Query::locate(const QString &fields, const QVariant &value, LocateOptions options)
{
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // A list is spread over the fields when several are named; with a single field the value is
    // compared as it stands.
    if (names.size() > 1 && value.typeId() == QMetaType::QVariantList)
        return locate(names, value.toList(), options);
    return locate(names, QVariantList{value}, options);
}

// Searches from the first row whatever the current one is. When nothing matches the cursor stays,
// but an open edit has already been posted or cancelled.
bool Query::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    checkActive("Locate");
    checkBrowseMode();
    std::vector<int> indexes;
    // Names are resolved before the scan, so an unknown field throws even on an empty result.
    for (const QString &name : fields)
        indexes.push_back(fieldByName(name.trimmed()).index());
    if (indexes.size() != static_cast<size_t>(values.size()))
        throw DbError(ErrorCode::InvalidState,
                      QStringLiteral("Locate com %1 campos e %2 valores.").arg(indexes.size()).arg(values.size()));
    for (int row = 0; row < recordCount(); ++row) {
        bool all = true;
        for (size_t i = 0; i < indexes.size() && all; ++i)
            all = matches(valueAt(row, indexes[i]), values[static_cast<int>(i)], options);
        if (all) {
            moveTo(row);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// Scans for the first match without moving the cursor, which lets computed fields call it on
// another query. A closed query and a missing key both give a null, and a null key finds a row
// whose key is null.
QVariant Query::lookup(const QString &keyField, const QVariant &keyValue, const QString &resultField) const
{
    if (!isActive())
        return {};
    const int keyIndex = fieldIndex(keyField);
    const int resultIndex = fieldIndex(resultField);
    if (keyIndex < 0 || resultIndex < 0)
        throw DbError(ErrorCode::UnknownField,
                      QStringLiteral("Campo %1 não encontrado.").arg(keyIndex < 0 ? keyField : resultField));
    for (int row = 0; row < recordCount(); ++row) {
        if (matches(valueAt(row, keyIndex), keyValue, {}))
            return valueAt(row, resultIndex);
    }
    return {};
}

// --- fields ---------------------------------------------------------------------------

int Query::fieldIndex(const QString &name) const
{
    // Gives -1 for an unknown name; fieldByName turns that into an error and findField into an
    // empty Field.
    auto it = m_fieldIndex.find(key(name));
    return it == m_fieldIndex.end() ? -1 : it->second;
}

Field Query::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw DbError(ErrorCode::UnknownField, QStringLiteral("Campo %1 não existe.").arg(index));
    return Field(this, index);
}

Field Query::findField(const QString &name)
{
    const int index = fieldIndex(name);
    return index < 0 ? Field() : Field(this, index);
}

Field Query::fieldByName(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(ErrorCode::UnknownField,
                      QStringLiteral("Campo %1 não encontrado em %2.").arg(name, objectName()), {}, sqlText());
    return Field(this, index);
}

// The const overloads give the same handle as the others, and setValue on it still writes to the
// query.
Field Query::fieldByName(const QString &name) const
{
    return const_cast<Query *>(this)->fieldByName(name);
}

Field Query::field(int index) const
{
    return const_cast<Query *>(this)->field(index);
}

Field Query::findField(const QString &name) const
{
    return const_cast<Query *>(this)->findField(name);
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const FieldDef &def : m_fields)
        names << def.name;
    return names;
}

void Query::addCalculatedField(const QString &name, CalcFunction function)
{
    FieldDef def;
    def.name = name;
    def.kind = FieldKind::Calculated;
    def.calc = std::move(function);
    // Kept apart from m_fields so that the field survives each close and open. Computed fields are
    // evaluated in the order they were added, so a later one can read an earlier one.
    m_extraFields.push_back(def);
    rebuildFields();
}

void Query::addLookupField(const QString &name, const QString &keyField, Query *source,
                           const QString &sourceKeyField, const QString &resultField)
{
    FieldDef def;
    def.name = name;
    def.kind = FieldKind::Lookup;
    def.keyField = keyField;
    // The pointer is not owned: the source must outlive its use here, and must be open for the
    // field to show a value.
    def.source = source;
    def.sourceKeyField = sourceKeyField;
    def.resultField = resultField;
    m_extraFields.push_back(def);
    rebuildFields();
}

// Properties are stored by field name and not by index, so labels and masks survive a reopening
// that changes the column order. Null when none were set.
const Query::FieldProps *Query::props(int field) const
{
    auto it = m_props.find(key(m_fields[field].name));
    return it == m_props.end() ? nullptr : &it->second;
}

Query::FieldProps &Query::propsFor(int field)
{
    return m_props[key(m_fields[field].name)];
}

QVariant Query::recordValue(const Record &record, int field) const
{
    // A record with values of its own no longer reads the stored result.
    if (!record.values.isEmpty())
        return record.values[field];
    // A new row has no result row behind it, so its fields read as null until it is posted.
    if (record.source < 0)
        return {};
    return m_result.value(record.source, field, m_fields[field].oid);
}

QVector<QVariant> Query::valuesOf(const Record &record) const
{
    if (!record.values.isEmpty())
        return record.values.list();
    const int n = dataFieldCount();
    QVector<QVariant> out(n);
    for (int c = 0; c < n; ++c)
        out[c] = recordValue(record, c);
    return out;
}

// The values the database is taken to hold: nulls for a new row, the saved original for a modified
// one, and the present values otherwise.
QVector<QVariant> Query::oldValuesOf(const Record &record) const
{
    if (record.status == UpdateStatus::Inserted)
        return QVector<QVariant>(dataFieldCount());
    if (!record.original.isEmpty())
        return record.original.list();
    return valuesOf(record);
}

// The single path for reading a cell. Positions outside the rows or fields give a null, computed
// fields are worked out on demand, and the row being edited is read from the buffer, so typed
// values show before they are posted.
QVariant Query::valueAt(int row, int field) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return {};
    if (field >= dataFieldCount())
        return computedValue(row, field);
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer[field];
    return recordValue(recordAt(row), field);
}

QString Query::displayTextAt(int row, int field) const
{
    const FieldProps *p = (field >= 0 && field < fieldCount()) ? props(field) : nullptr;
    return formatDisplay(valueAt(row, field), p ? p->mask : QString());
}

// Works out all computed fields of the row and returns the one asked for; results are not kept, so
// each read outside a calculation runs the functions again.
QVariant Query::computedValue(int row, int field) const
{
    const int first = dataFieldCount();
    // Inside a computation of this very row: the values computed so far.
    if (m_calcValues && m_calcRow == row)
        return (*m_calcValues)[field - first];
    QVector<QVariant> values(fieldCount() - first);
    // Declared after `values`, so the routing is put back before the vector it points to goes
    // away.
    CalcScope scope(*this, row, &values);
    for (int f = first; f < fieldCount(); ++f) {
        const FieldDef &def = m_fields[f];
        if (def.kind == FieldKind::Lookup) {
            // The key goes through valueAt, so it may itself be a computed field added earlier.
            const int keyIndex = fieldIndex(def.keyField);
            if (def.source && keyIndex >= 0)
                values[f - first] = def.source->lookup(def.sourceKeyField, valueAt(row, keyIndex), def.resultField);
        } else if (def.calc) {
            values[f - first] = def.calc(*this);
        }
    }
    // Runs last and within the scope, so a handler can read the results above and replace them
    // through writeValue.
    if (m_events.calcFields)
        m_events.calcFields(const_cast<Query &>(*this));
    return values[field - first];
}

QVariant Query::readValue(int field) const
{
    // During a calculation fields refer to the row being computed, which need not be the current
    // one.
    const int row = m_calcValues ? m_calcRow : m_current;
    return valueAt(row, field);
}

QVariant Query::readOldValue(int field) const
{
    // Computed fields have no stored old value, so they give their present one.
    if (m_current < 0 || field >= dataFieldCount())
        return readValue(field);
    return oldValuesOf(recordAt(m_current))[field];
}

// Brings a value to the type that a column of this OID is read as, so that post() and
// refreshCurrentRow() can compare values directly. Blank text becomes a null in number, date and
// boolean columns and stays text in text columns.
QVariant Query::coerce(int field, const QVariant &value) const
{
    if (!value.isValid() || field >= dataFieldCount())
        return value;
    const FieldDef &def = m_fields[field];
    const int id = value.typeId();
    auto text = [&] { return value.toString().trimmed().toUtf8(); };
    switch (def.oid) {
    case Oid::Int2:
    case Oid::Int4:
    case Oid::Int8: {
        qint64 v = 0;
        if (isNumberType(id)) {
            // The double serves for the fraction test alone; v comes from the variant itself, so
            // large 64-bit integers keep all their digits.
            const double d = value.toDouble();
            if (d != std::floor(d))
                conversionError(def.name, value, "inteiro");
            v = value.toLongLong();
        } else if (id == QMetaType::Bool) {
            v = value.toBool() ? 1 : 0;
        } else {
            const QByteArray t = text();
            if (t.isEmpty())
                return {};
            if (!parseCInt(std::string_view(t.constData(), t.size()), v))
                conversionError(def.name, value, "inteiro");
        }
        if (def.oid == Oid::Int8)
            return QVariant::fromValue(v);
        return QVariant(static_cast<int>(v));
    }
    case Oid::Numeric:
    case Oid::Float4:
    case Oid::Float8: {
        if (isNumberType(id))
            return value.toDouble();
        const QByteArray t = text();
        if (t.isEmpty())
            return {};
        double d = 0;
        if (!parseCDouble(std::string_view(t.constData(), t.size()), d))
            conversionError(def.name, value, "número");
        return d;
    }
    case Oid::Date: {
        if (id == QMetaType::QDate)
            return value.toDate().isValid() ? value : QVariant();
        if (id == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? QVariant(value.toDateTime().date()) : QVariant();
        const QString t = value.toString().trimmed();
        if (t.isEmpty())
            return {};
        // The first ten characters are enough: "2024-05-01T10:00" gives 2024-05-01.
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid())
            conversionError(def.name, value, "data");
        return d;
    }
    case Oid::Timestamp:
    case Oid::TimestampTz: {
        if (id == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? value : QVariant();
        if (id == QMetaType::QDate)
            return value.toDate().isValid() ? QVariant(QDateTime(value.toDate(), QTime(0, 0))) : QVariant();
        const QString t = value.toString().trimmed();
        if (t.isEmpty())
            return {};
        QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        // A second try for text with a blank between date and time, as in "2024-05-01 10:00:00".
        if (!dt.isValid())
            dt = QDateTime::fromString(QString(t).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
        if (!dt.isValid())
            conversionError(def.name, value, "data e hora");
        return dt;
    }
    case Oid::Bool:
        if (id == QMetaType::QString) {
            const QString t = value.toString().trimmed().toLower();
            if (t.isEmpty())
                return {};
            // Text other than these three forms reads as false and raises no error.
            return t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("1");
        }
        return value.toBool();
    default:
        if (isTextOid(def.oid)) {
            if (id == QMetaType::Double || id == QMetaType::Float)
                return QString::fromLatin1(shortestText(value.toDouble()));
            if (id == QMetaType::QString)
                return value;
            return value.toString();
        }
        return value;
    }
}

// Computed fields take values only during a calculation, and stored fields only outside one and in
// an edit or insert, so computing a row cannot change its data.
void Query::writeValue(int field, const QVariant &value)
{
    if (field < 0 || field >= fieldCount())
        throw DbError(ErrorCode::UnknownField, QStringLiteral("Campo %1 não existe.").arg(field));
    if (field >= dataFieldCount()) {
        if (!m_calcValues)
            throw DbError(ErrorCode::InvalidState,
                          QStringLiteral("O campo %1 é calculado e só recebe valor no cálculo.").arg(m_fields[field].name));
        (*m_calcValues)[field - dataFieldCount()] = value;
        return;
    }
    if (m_calcValues)
        throw DbError(ErrorCode::InvalidState,
                      QStringLiteral("O cálculo de campos não pode alterar o campo %1.").arg(m_fields[field].name));
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(ErrorCode::InvalidState,
                      QStringLiteral("A consulta %1 não está em edição ou inclusão (campo %2).")
                          .arg(objectName(), m_fields[field].name));
    // coerce may throw; the buffer and the modified flag are then as they were before the call.
    m_buffer[field] = coerce(field, value);
    // Set even when the value is the same as before; post() compares the whole row to decide
    // whether there is anything to write.
    m_modified = true;
    emit rowChanged(m_current);
    // Raised after the buffer holds the value, so a handler reads the new one and may set other
    // fields.
    if (m_events.fieldChanged)
        m_events.fieldChanged(*this, Field(this, field));
}

// --- editing ------------------------------------------------------------------------

void Query::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// Needs a current row; m_current of -1 is not checked here.
Query::Record &Query::currentRecord()
{
    return m_records[m_visible[m_current]];
}

void Query::insert()
{
    beginInsert(false);
}

void Query::append()
{
    beginInsert(true);
}

void Query::beginInsert(bool atEnd)
{
    checkActive(atEnd ? "Append" : "Insert");
    checkBrowseMode();
    if (m_events.beforeInsert)
        m_events.beforeInsert(*this);
    if (m_events.beforeScroll)
        m_events.beforeScroll(*this);
    // Insert puts the new row before the current one, append puts it at the end, and an empty set
    // takes it as row 0 either way.
    const int row = atEnd || m_current < 0 ? recordCount() : m_current;
    Record record;
    record.status = UpdateStatus::Inserted;
    // Keeps the row out of updatesPending() and applyUpdates() until post() clears the mark.
    record.unposted = true;
    const int index = static_cast<int>(m_records.size());
    m_records.push_back(record);
    if (row < recordCount()) {
        const int before = m_visible[row];
        // The place is found by record index because m_order also holds cached deletions, so
        // positions in it and in m_visible can differ.
        m_order.insert(std::find(m_order.begin(), m_order.end(), before), index);
    } else {
        m_order.push_back(index);
    }
    m_visible.insert(m_visible.begin() + row, index);
    m_buffer = QVector<QVariant>(dataFieldCount());
    m_modified = false;
    m_current = row;
    m_bof = m_eof = false;
    setState(State::Insert);
    emit rowInserted(row);
    emit currentRowChanged(row);
    // Comes after the state change so that the handler can set default values. Those count as
    // changes, so a row left with nothing but defaults is posted and not dropped.
    if (m_events.newRecord)
        m_events.newRecord(*this);
    if (m_events.afterInsert)
        m_events.afterInsert(*this);
    notifyDetails();
    if (m_events.afterScroll)
        m_events.afterScroll(*this);
}

void Query::edit()
{
    checkActive("Edit");
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    // With no row to edit, an edit starts a new one.
    if (recordCount() == 0) {
        insert();
        return;
    }
    if (m_events.beforeEdit)
        m_events.beforeEdit(*this);
    // The record keeps its values while the buffer is edited, which is what makes cancel() a
    // matter of clearing the buffer.
    m_buffer = valuesOf(currentRecord());
    m_modified = false;
    setState(State::Edit);
    if (m_events.afterEdit)
        m_events.afterEdit(*this);
}

bool Query::isModified() const
{
    return (m_state == State::Edit || m_state == State::Insert) && m_modified;
}

void Query::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // The query is still in edit here, so a handler may adjust fields, or throw to keep the row
    // from being posted.
    if (m_events.beforePost)
        m_events.beforePost(*this);

    const int index = m_visible[m_current];
    Record &record = m_records[index];
    // A full copy, since values, original and status may all change below before the write can
    // fail.
    const Record saved = record;
    bool changed = true;
    if (m_state == State::Insert) {
        record.values = m_buffer;
        record.unposted = false;
    } else {
        const QVector<QVariant> before = valuesOf(record);
        changed = before != m_buffer;
        if (changed) {
            // The original is taken at the first change only. A field read as 1 and posted as 2
            // and then 3 keeps 1 as its original, the value last known to be in the database.
            if (record.status == UpdateStatus::Unmodified) {
                record.original = before;
                record.status = UpdateStatus::Modified;
            }
            record.values = m_buffer;
        }
    }
    // An edit that ends with the values it began with sends nothing; a new row counts as changed
    // whatever it holds.
    if (changed && !m_cachedUpdates) {
        try {
            applyNow(index);
        } catch (...) {
            m_records[index] = saved;  // still editing, with the edits in the buffer
            throw;
        }
    }
    // Reached only after the write succeeded or was left to the cache.
    m_buffer.clear();
    setState(State::Browse);
    emit rowChanged(m_current);
    if (m_events.afterPost)
        m_events.afterPost(*this);
}

void Query::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (m_events.beforeCancel)
        m_events.beforeCancel(*this);
    const bool wasInsert = m_state == State::Insert;
    m_buffer.clear();
    // The state changes before the signals below, so that listeners read the record and not the
    // cleared buffer.
    setState(State::Browse);
    if (wasInsert) {
        const int index = m_visible[m_current];
        removeFromOrder(index);
        m_records.pop_back();  // the unposted row is always the last one made
        const int removed = m_current;
        m_visible.erase(m_visible.begin() + removed);
        // Cancelling an appended row leaves the cursor on the last remaining row, or at -1 when
        // there is none.
        if (m_current >= recordCount())
            m_current = recordCount() - 1;
        emit rowRemoved(removed);
        emit currentRowChanged(m_current);
    } else {
        emit rowChanged(m_current);
    }
    if (m_events.afterCancel)
        m_events.afterCancel(*this);
    if (wasInsert)
        notifyDetails();
}

// Takes the row out of the sequence but leaves it in m_records, because the other lists refer to
// records by index.
void Query::removeFromOrder(int recordIndex)
{
    auto it = std::find(m_order.begin(), m_order.end(), recordIndex);
    if (it != m_order.end())
        m_order.erase(it);
}

void Query::deleteRecord()
{
    checkActive("Delete");
    // A row still being inserted is just cancelled, and the delete events are not raised.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (recordCount() == 0)
        throw DbError(ErrorCode::InvalidState,
                      QStringLiteral("Não há registro para excluir em %1.").arg(objectName()));
    if (m_events.beforeDelete)
        m_events.beforeDelete(*this);
    if (m_events.beforeScroll)
        m_events.beforeScroll(*this);
    // Typed changes are dropped, not posted, before the row goes.
    if (m_state == State::Edit) {
        m_buffer.clear();
        setState(State::Browse);
    }
    const int index = m_visible[m_current];
    Record &record = m_records[index];
    if (!m_cachedUpdates) {
        if (record.status != UpdateStatus::Inserted) {
            record.statusBeforeDelete = record.status;
            record.status = UpdateStatus::Deleted;
            try {
                applyNow(index);
            } catch (...) {
                // The row has not left the lists yet, so putting its status back is enough to keep
                // it.
                record.status = record.statusBeforeDelete;
                throw;
            }
        }
        removeFromOrder(index);
    } else if (record.status == UpdateStatus::Inserted) {
        removeFromOrder(index);  // never stored: nothing to apply
    } else {
        // A cached deletion stays in m_order, where it keeps its place for a revert, and the
        // earlier status is saved so that a modified row can come back as modified.
        record.statusBeforeDelete = record.status;
        record.status = UpdateStatus::Deleted;
        m_deletedOrder.push_back(index);
    }
    const int removed = m_current;
    m_visible.erase(m_visible.begin() + removed);
    // The cursor keeps its position and so lands on the following row. Deleting the last of three
    // rows moves it to row 1, and deleting a lone row gives -1.
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    m_eof = recordCount() == 0;
    m_bof = recordCount() == 0;
    emit rowRemoved(removed);
    emit currentRowChanged(m_current);
    if (m_events.afterDelete)
        m_events.afterDelete(*this);
    notifyDetails();
    if (m_current >= 0 && m_events.afterScroll)
        m_events.afterScroll(*this);
}

// --- cached updates -----------------------------------------------------------------

void Query::setCachedUpdates(bool on)
{
    // Without the cache post() writes just its own row, so changes already waiting would be left
    // behind.
    if (!on && updatesPending())
        throw DbError(ErrorCode::InvalidState,
                      QStringLiteral("Há alterações pendentes em %1.").arg(objectName()));
    m_cachedUpdates = on;
}

void Query::setUpdateSql(const UpdateSql &updateSql)
{
    m_updateSql = updateSql;
}

void Query::clearUpdateSql()
{
    m_updateSql.reset();
}

UpdateSql &Query::updateSql()
{
    // The first call creates an empty object, after which the query counts as having update
    // statements.
    if (!m_updateSql)
        m_updateSql.emplace();
    return *m_updateSql;
}

bool Query::updatesPending() const
{
    // Deletions of stored rows are still in m_order and count as pending; a new row not posted yet
    // does not.
    for (int index : m_order) {
        const Record &record = m_records[index];
        if (record.status != UpdateStatus::Unmodified && !record.unposted)
            return true;
    }
    return false;
}

Query::UpdateStatus Query::updateStatus() const
{
    return updateStatusAt(m_current);
}

Query::UpdateStatus Query::updateStatusAt(int row) const
{
    if (row < 0 || row >= recordCount())
        return UpdateStatus::Unmodified;
    return recordAt(row).status;
}

// Posts an open edit, then hands the waiting records to the applier in a single call. This method
// does not reset the statuses: commitUpdates() does that, and cancelUpdates() undoes the changes
// instead.
void Query::applyUpdates()
{
    checkActive("ApplyUpdates");
    checkBrowseMode();
    // Deletions first, in the order they were made, then modifications, then
    // new rows: a key freed by a deletion or a key change can be taken again.
    std::vector<int> pending;
    // m_order would give the deletions by row position; this list keeps the sequence in which they
    // were made.
    for (int index : m_deletedOrder) {
        if (m_records[index].status == UpdateStatus::Deleted)
            pending.push_back(index);
    }
    for (UpdateStatus wanted : {UpdateStatus::Modified, UpdateStatus::Inserted}) {
        for (int index : m_order) {
            const Record &record = m_records[index];
            if (record.status == wanted && !record.unposted)
                pending.push_back(index);
        }
    }
    if (pending.empty())
        return;
    if (!m_updateSql)
        throw DbError(ErrorCode::NoUpdateObject,
                      QStringLiteral("A consulta %1 não tem instruções de gravação.").arg(objectName()));
    // The pipeline waits on the connection by itself: keep the busy cursor on.
    Session::Busy busy;
    UpdateApplier(*this).apply(pending);
}

void Query::applyNow(int recordIndex)
{
    if (!m_updateSql)
        throw DbError(ErrorCode::NoUpdateObject,
                      QStringLiteral("A consulta %1 não tem instruções de gravação.").arg(objectName()));
    UpdateApplier(*this).apply({recordIndex});
    Record &record = m_records[recordIndex];
    // The stored row now equals the record, so its original is no longer needed. A deleted record
    // keeps its status, and deleteRecord() takes it out of the lists.
    if (record.status != UpdateStatus::Deleted) {
        record.status = UpdateStatus::Unmodified;
        record.original.clear();
    }
}

// Accepts the cached changes as stored without sending anything: statuses and originals are
// cleared and deleted rows leave the sequence.
void Query::commitUpdates()
{
    checkBrowseMode();
    std::vector<int> order;
    order.reserve(m_order.size());
    for (int index : m_order) {
        Record &record = m_records[index];
        if (record.unposted) {
            order.push_back(index);
            continue;
        }
        if (record.status == UpdateStatus::Deleted) {
            // The slot in m_records stays so that the other indexes remain right; just its values
            // are released.
            record.values.clear();
            record.original.clear();
            continue;  // gone for good
        }
        record.status = UpdateStatus::Unmodified;
        record.original.clear();
        order.push_back(index);
    }
    m_order = std::move(order);
    m_deletedOrder.clear();
}

// Filters m_order, so a row that is no longer deleted reappears at its old place.
void Query::rebuildVisible()
{
    m_visible.clear();
    m_visible.reserve(m_order.size());
    for (int index : m_order) {
        if (m_records[index].status != UpdateStatus::Deleted)
            m_visible.push_back(index);
    }
}

// Takes the rows back to their last known database values without asking the server.
void Query::cancelUpdates()
{
    if (!isActive())
        return;
    cancel();
    std::vector<int> order;
    order.reserve(m_order.size());
    for (int index : m_order) {
        Record &record = m_records[index];
        UpdateStatus status = record.status;
        // A row modified and then deleted needs both steps undone: its earlier status leads to the
        // restore of its original values below.
        if (status == UpdateStatus::Deleted)
            status = record.statusBeforeDelete;
        // New rows never reached the database, so they leave the sequence.
        if (status == UpdateStatus::Inserted)
            continue;
        if (status == UpdateStatus::Modified)
            record.values = record.original;
        record.original.clear();
        record.status = UpdateStatus::Unmodified;
        order.push_back(index);
    }
    m_order = std::move(order);
    m_deletedOrder.clear();
    rebuildVisible();
    // Rows may have gone or come back, so the cursor is brought into range; an empty set that
    // regained rows starts at row 0.
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    if (m_current < 0 && recordCount() > 0)
        m_current = 0;
    emit reset();
    emit currentRowChanged(m_current);
    notifyDetails();
}

// Undoes the changes of the current row alone. A deleted row can't be current, so revertDeletion()
// handles those.
void Query::revertRecord()
{
    checkActive("RevertRecord");
    cancel();
    if (m_current < 0)
        return;
    const int index = m_visible[m_current];
    Record &record = m_records[index];
    if (record.status == UpdateStatus::Modified) {
        record.values = record.original;
        record.original.clear();
        record.status = UpdateStatus::Unmodified;
        emit rowChanged(m_current);
    } else if (record.status == UpdateStatus::Inserted) {
        removeFromOrder(index);
        const int removed = m_current;
        m_visible.erase(m_visible.begin() + removed);
        if (m_current >= recordCount())
            m_current = recordCount() - 1;
        emit rowRemoved(removed);
        emit currentRowChanged(m_current);
        notifyDetails();
    }
}

// Brings back the latest cached deletion and makes it the current row. Its changes from before the
// deletion are still pending, because just the status is put back.
bool Query::revertDeletion()
{
    checkActive("RevertRecord");
    checkBrowseMode();
    while (!m_deletedOrder.empty()) {
        const int index = m_deletedOrder.back();
        m_deletedOrder.pop_back();
        Record &record = m_records[index];
        if (record.status != UpdateStatus::Deleted)
            continue;
        record.status = record.statusBeforeDelete;
        rebuildVisible();
        // The position is looked up after the rebuild, since the rows around it may have changed
        // since the deletion.
        m_current = static_cast<int>(std::find(m_visible.begin(), m_visible.end(), index) - m_visible.begin());
        m_bof = m_eof = false;
        emit reset();
        emit currentRowChanged(m_current);
        notifyDetails();
        return true;
    }
    return false;
}

// Takes values in field order; if there are fewer than the stored fields, the remaining fields
// keep what they have. Nothing is read from the database here.
void Query::refreshCurrentRow(const QVariantList &values)
{
    checkActive("Refresh");
    if (m_state == State::Insert)
        throw DbError(ErrorCode::InvalidState,
                      QStringLiteral("A consulta %1 está em inclusão.").arg(objectName()));
    if (m_current < 0)
        return;
    Record &record = currentRecord();
    // Kept from before the update, so that the end of the method can tell typed fields from
    // untouched ones.
    const QVector<QVariant> shown = valuesOf(record);
    QVector<QVariant> current = shown;
    const int n = std::min<int>(static_cast<int>(values.size()), dataFieldCount());
    if (record.status == UpdateStatus::Modified && !record.original.isEmpty()) {
        // A cached modification stays on top of what was read again: the
        // fields it changed keep their new values, the others take the
        // database's, and the values read become the database's (what the
        // next apply compares with).
        for (int i = 0; i < n; ++i) {
            const QVariant read = coerce(i, values[i]);
            // With 5 as original, 7 as the cached change and 6 read now, the field stays 7 and its
            // original becomes 6. A field still at 5 becomes 6. The test must come before the
            // original is overwritten.
            if (current[i] == record.original[i])
                current[i] = read;
            record.original[i] = read;
        }
    } else {
        for (int i = 0; i < n; ++i)
            current[i] = coerce(i, values[i]);
    }
    record.values = current;
    if (m_state == State::Edit) {
        // An edit in progress keeps what was typed; the fields it left alone
        // show the values read.
        for (int i = 0; i < n; ++i)
            if (m_buffer[i] == shown[i])
                m_buffer[i] = current[i];
    }
    emit rowChanged(m_current);
}

void Query::refreshCurrentRowFrom(const Query &source)
{
    QVariantList values;
    for (int f = 0; f < dataFieldCount(); ++f) {
        // Fields are matched by name, so the source may have its columns in another order; a field
        // it lacks is given this row's own value.
        const int other = source.fieldIndex(m_fields[f].name);
        values << (other >= 0 ? source.valueAt(source.currentRow(), other) : readValue(f));
    }
    refreshCurrentRow(values);
}

// --- master and detail ----------------------------------------------------------------

void Query::setMaster(Query *master)
{
    if (m_master == master)
        return;
    if (m_master)
        m_master->detachDetail(this);
    m_master = master;
    // A query may be its own master and take parameters from its own current row. It is not listed
    // as its own detail, since it would then reopen itself on each move.
    if (m_master && m_master != this)
        m_master->m_details.push_back(this);
}

void Query::detachDetail(Query *detail)
{
    m_details.erase(std::remove(m_details.begin(), m_details.end(), detail), m_details.end());
}

// Parameters named like a master field get the master's current value on each open or execution,
// replacing what was set before. They get a null when the master is closed or has no row; names
// the master lacks are left alone.
void Query::takeMasterParams()
{
    if (!m_master)
        return;
    for (const QString &name : parsed().names) {
        const int index = m_master->fieldIndex(name);
        if (index < 0)
            continue;
        QVariant value;
        if (m_master->isActive() && m_master->currentRow() >= 0)
            value = m_master->valueAt(m_master->currentRow(), index);
        auto it = m_params.find(key(name));
        if (it == m_params.end())
            it = m_params.emplace(key(name), Param(name)).first;
        it->second.setValue(value);
    }
}

void Query::notifyDetails()
{
    if (m_details.empty())
        return;
    // A copy, because handlers that run during a reopening may link or unlink details.
    const std::vector<Query *> details = m_details;
    for (Query *detail : details) {
        // A detail nobody has opened stays closed. Reopening an active one notifies its own
        // details in turn, so a change runs down the whole chain.
        if (!detail->isActive())
            continue;
        if (isActive())
            detail->reopen();
        else
            detail->close();  // no master row to take the parameters from
    }
}

// --- Field --------------------------------------------------------------------------

QString Field::fieldName() const
{
    return m_query->m_fields[m_index].name;
}

FieldKind Field::kind() const
{
    return m_query->m_fields[m_index].kind;
}

unsigned Field::typeOid() const
{
    return m_query->m_fields[m_index].oid;
}

QString Field::displayLabel() const
{
    const auto *p = m_query->props(m_index);
    // Without a label, or with an empty one, the field's name is shown.
    return p && !p->label.isEmpty() ? p->label : fieldName();
}

void Field::setDisplayLabel(const QString &label) const
{
    m_query->propsFor(m_index).label = label;
}

QString Field::displayFormat() const
{
    const auto *p = m_query->props(m_index);
    return p ? p->mask : QString();
}

void Field::setDisplayFormat(const QString &mask) const
{
    m_query->propsFor(m_index).mask = mask;
}

bool Field::isVisible() const
{
    const auto *p = m_query->props(m_index);
    // A field is visible until it is told otherwise.
    return p ? p->visible : true;
}

void Field::setVisible(bool visible) const
{
    m_query->propsFor(m_index).visible = visible;
}

QVariant Field::value() const
{
    return m_query->readValue(m_index);
}

QVariant Field::oldValue() const
{
    return m_query->readOldValue(m_index);
}

// Const because it changes the query and not the handle; writeValue decides whether the write is
// allowed.
void Field::setValue(const QVariant &value) const
{
    m_query->writeValue(m_index, value);
}

} // namespace platform::db
