#pragma once

#include "platform/db/pgvalue.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform::db {

/// One named parameter of a `Query`. Its value is always bound, never spliced.
///
/// A parameter that was never given a value is unbound, and opening the query
/// fails (ErrorCode::MissingParameter); `clear()` binds a null on purpose.
/// The type follows the value (see `toPgParam`) unless `setType` forces one,
/// which also types a null ("a null date").
class Param {
public:
    Param() = default;
    explicit Param(QString name) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }
    bool isBound() const { return m_bound; }
    bool isNull() const { return !m_value.isValid(); }
    const QVariant &value() const { return m_value; }
    ParamType type() const { return m_type; }

    void setValue(const QVariant &value);
    void setType(ParamType type) { m_type = type; }
    void setString(const QString &value) { setValue(value); }
    void setInteger(qint64 value) { setValue(QVariant::fromValue(value)); }
    void setDouble(double value) { setValue(value); }
    void setDate(const QDate &value) { setValue(value); }
    void setDateTime(const QDateTime &value) { setValue(value); }
    void setBoolean(bool value) { setValue(value); }
    void setBytes(const QByteArray &value) { setValue(value); }
    /// Binds a null.
    void clear() { setValue(QVariant()); }

    QString asString() const { return m_value.toString(); }

private:
    QString m_name;
    QVariant m_value;
    ParamType m_type = ParamType::Auto;
    bool m_bound = false;
};

} // namespace platform::db
