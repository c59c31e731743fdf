#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform::db {

class Query;

/// Where a field's value comes from.
enum class FieldKind {
    Data,        ///< a column of the statement's result
    Calculated,  ///< computed for each row by a callback (`Query::addCalculatedField`)
    Lookup,      ///< read from another data set by a key (`Query::addLookupField`)
};

/// A handle on one field of a `Query`: reads and writes the value in the
/// query's current row. Cheap to copy; valid while the query keeps its field
/// list (until it is re-opened with a different statement).
///
/// Reads of a null value give the type's empty value (`asString()` "",
/// `asInteger()` 0, `asDate()` an invalid date); `isNull()` tells a null from
/// an empty text. Numbers are read and written in the C locale.
/// Writes need the query in edit or insert state (DbError InvalidState
/// otherwise) and fire the query's field-change event; calculated and lookup
/// fields are written only by their own callbacks.
class Field {
public:
    Field() = default;

    bool isValid() const { return m_query != nullptr; }
    int index() const { return m_index; }
    Query *query() const { return m_query; }

    /// The column name as the statement gives it ("Número Ordem Compra").
    QString fieldName() const;
    FieldKind kind() const;
    /// The column's type OID (0 for calculated and lookup fields).
    unsigned typeOid() const;

    /// Caption for grids and reports; the field name unless set.
    QString displayLabel() const;
    void setDisplayLabel(const QString &label) const;
    /// Display mask ("##,###,##0.00", "DD/MM/YYYY"); see displayformat.h.
    QString displayFormat() const;
    void setDisplayFormat(const QString &mask) const;
    /// Hidden fields stay readable; grids skip them.
    bool isVisible() const;
    void setVisible(bool visible) const;

    bool isNull() const;
    /// The value (an invalid QVariant for null).
    QVariant value() const;
    /// The value as loaded from the database, before cached changes.
    QVariant oldValue() const;
    QString asString() const;
    qint64 asLargeInt() const;
    int asInteger() const;
    double asDouble() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;
    /// The value formatted with the display mask, for showing only.
    QString displayText() const;

    void setValue(const QVariant &value) const;
    void setString(const QString &value) const { setValue(value); }
    void setInteger(qint64 value) const { setValue(QVariant::fromValue(value)); }
    void setDouble(double value) const { setValue(value); }
    void setDate(const QDate &value) const { setValue(value); }
    void setDateTime(const QDateTime &value) const { setValue(value); }
    void setBoolean(bool value) const { setValue(value); }
    void setBytes(const QByteArray &value) const { setValue(value); }
    /// Sets null.
    void clear() const { setValue(QVariant()); }

private:
    friend class Query;
    Field(Query *query, int index) : m_query(query), m_index(index) {}

    Query *m_query = nullptr;
    int m_index = -1;
};

} // namespace platform::db
