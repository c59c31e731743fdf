#pragma once

#include "platform/db/localzone.h"

#include <QString>
#include <QVariant>

#include <string_view>

struct pg_result;

namespace platform::db {

/// Owns one libpq result (`PGresult*`) and reads it.
///
/// Values come in text format; `value()` converts a cell to a QVariant by the
/// column's type (see pgvalue.h); `text()` gives the raw text without copying.
/// Null and empty text stay distinct: `isNull()` tells them apart.
class Result {
public:
    Result() = default;
    explicit Result(pg_result *result);
    ~Result();
    Result(Result &&other) noexcept;
    Result &operator=(Result &&other) noexcept;
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;

    pg_result *handle() const { return m_result; }
    /// Gives up ownership; the caller must PQclear the returned result.
    pg_result *release();

    int rowCount() const;
    int columnCount() const;
    /// Column position by name, ignoring case; -1 when absent.
    int columnIndex(const QString &name) const;
    QString columnName(int column) const;
    /// The column's type OID.
    unsigned columnType(int column) const;

    bool isNull(int row, int column) const;
    /// Raw text of a cell (UTF-8), valid while this result lives; empty for null.
    std::string_view text(int row, int column) const;
    /// The cell converted by the column type; an invalid QVariant for null.
    QVariant value(int row, int column) const;
    /// The same with the column's type OID already known.
    QVariant value(int row, int column, unsigned oid) const;
    /// The zone offsets met while converting this result's date-times.
    LocalZone &localZone() const { return m_zone; }
    /// Rows touched by an INSERT/UPDATE/DELETE (PQcmdTuples), 0 otherwise.
    qint64 affectedRows() const;
    /// The command tag ("UPDATE 3", "SELECT 2"...).
    QString commandStatus() const;

private:
    pg_result *m_result = nullptr;
    mutable LocalZone m_zone;
};

} // namespace platform::db
