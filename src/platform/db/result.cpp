/*
 * Ties the lifetime of a PGresult to an object that can be moved but not copied, and reads cells
 * straight from libpq's own memory. A converted value takes one path: null check, raw text, then
 * fromPgText with a type OID and the zone data kept in the object. The counts and the command tag
 * allow for holding no result; the cell readers pass the pointer on unchecked.
 */
#include "platform/db/result.h"

#include "platform/db/pgvalue.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <utility>

namespace platform::db {

Result::Result(PGresult *result) : m_result(result) {}

Result::~Result()
{
    // PQclear accepts a null pointer, which is what a move or release() leaves behind.
    PQclear(m_result);
}

Result::Result(Result &&other) noexcept
    : m_result(std::exchange(other.m_result, nullptr)), m_zone(std::move(other.m_zone))
{
}

Result &Result::operator=(Result &&other) noexcept
{
    // Without this test a self-move would clear the result and then keep the freed pointer.
    if (this != &other) {
        PQclear(m_result);
        m_result = std::exchange(other.m_result, nullptr);
        m_zone = std::move(other.m_zone);
    }
    return *this;
}

PGresult *Result::release()
{
    return std::exchange(m_result, nullptr);
}

int Result::rowCount() const
{
    return m_result ? PQntuples(m_result) : 0;
}

int Result::columnCount() const
{
    return m_result ? PQnfields(m_result) : 0;
}

int Result::columnIndex(const QString &name) const
{
    const int count = columnCount();
    for (int c = 0; c < count; ++c) {
        // With duplicate column names the leftmost one wins.
        if (QString::fromUtf8(PQfname(m_result, c)).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QString Result::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result, column));
}

unsigned Result::columnType(int column) const
{
    return PQftype(m_result, column);
}

bool Result::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

std::string_view Result::text(int row, int column) const
{
    return {PQgetvalue(m_result, row, column),
            static_cast<size_t>(PQgetlength(m_result, row, column))};
}

QVariant Result::value(int row, int column) const
{
    // Must come before the conversion, because text() is empty for a null and for an empty string
    // alike.
    if (isNull(row, column))
        return {};
    return fromPgText(text(row, column), columnType(column), m_zone);
}

QVariant Result::value(int row, int column, unsigned oid) const
{
    if (isNull(row, column))
        return {};
    return fromPgText(text(row, column), oid, m_zone);
}

qint64 Result::affectedRows() const
{
    // libpq gives an empty string for commands without a row count, which becomes 0 below.
    const char *tuples = m_result ? PQcmdTuples(m_result) : "";
    return *tuples ? std::strtoll(tuples, nullptr, 10) : 0;
}

QString Result::commandStatus() const
{
    return m_result ? QString::fromUtf8(PQcmdStatus(m_result)) : QString();
}

} // namespace platform::db
