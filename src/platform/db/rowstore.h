#pragma once

#include "platform/db/localzone.h"
#include "platform/db/result.h"

#include <QString>
#include <QVariant>

#include <libpq-fe.h>

#include <memory>
#include <string_view>
#include <vector>

namespace platform::db {

/// The rows of a statement, for a data set that keeps them: either a whole
/// libpq result, or rows packed as they arrive.
///
/// libpq keeps each cell of a result as a length and a pointer beside its
/// text (16 bytes a cell before any text); a data set of a hundred columns
/// and tens of thousands of rows spends most of its memory on that, twice
/// over while it is being copied. Packed, each row is one run of bytes: each
/// cell a one-byte length (or a null mark, or a mark followed by a two- or
/// four-byte length for longer text) and its text as the server sent it, or,
/// for a one-character ASCII text, that character alone; nulls next to each
/// other share one mark; columns (names and types) are kept once. Packed cells are reached by walking the row from
/// its start, or on from the last cell read in the same row.
class RowStore {
public:
    RowStore() = default;
    /// Keeps a whole result as it is.
    explicit RowStore(Result &&result);

    /// Starts packing rows: takes the columns (names and types) of a
    /// result, dropping any row.
    void setColumns(const pg_result *result);
    /// Packs every row of a result whose columns are the store's.
    void append(const pg_result *result);
    /// Drops the rows (the columns stay).
    void clear();
    /// Gives back what the row index holds beyond its rows (after the last append).
    void squeeze();

    int rowCount() const { return m_packed ? int(m_rowStart.size()) : m_whole.rowCount(); }
    int columnCount() const { return int(m_types.size()); }
    QString columnName(int column) const { return m_names[column]; }
    unsigned columnType(int column) const { return m_types[column]; }

    bool isNull(int row, int column) const;
    /// The cell's text as the server sent it (empty for null), valid until
    /// the next append or clear.
    std::string_view text(int row, int column) const;
    /// Both at once: the cell's text, and in `null` whether it is null.
    /// (Inline: a data set's typed reads come through here for every value.)
    std::string_view text(int row, int column, bool &null) const
    {
        const Cell c = m_packed ? cell(row, column) : wholeCell(row, column);
        null = c.null;
        return {c.data, c.size};
    }
    /// The cell converted by a type (pgvalue.h); invalid for null.
    QVariant value(int row, int column, unsigned oid) const;
    LocalZone &localZone() const { return m_zone; }

private:
    struct Cell {
        const char *data;
        quint32 size;
        bool null;
    };
    Cell cell(int row, int column) const;
    // A cell of the whole result.
    Cell wholeCell(int row, int column) const
    {
        // Only an empty value can be a null: most cells need two calls.
        pg_result *r = m_whole.handle();
        const int size = PQgetlength(r, row, column);
        return {PQgetvalue(r, row, column), quint32(size), size == 0 && PQgetisnull(r, row, column) != 0};
    }

    Result m_whole;
    bool m_packed = false;
    std::vector<QString> m_names;
    std::vector<unsigned> m_types;
    char *reserve(size_t size);

    // Rows are packed into blocks that never move, so a row is a pointer.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;
    std::vector<const char *> m_rowStart;
    std::vector<int> m_lengths;  // of the row being appended
    // The last cell read and where it ended, to read on from there in the
    // same row.
    mutable int m_lastRow = -1;
    mutable int m_lastColumn = 0;
    mutable Cell m_lastCell{nullptr, 0, true};
    mutable const char *m_lastEnd = nullptr;
    mutable int m_nextColumn = 0;  // the column whose mark is at m_lastEnd
    mutable LocalZone m_zone;
};

} // namespace platform::db
