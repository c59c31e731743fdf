/*
 * Keeps a data set's rows either as one whole Result or packed into large blocks, where each cell
 * is a mark byte followed, if needed, by a length and the text. For packed rows setColumns() comes
 * first, then append() for the results received, and cell() decodes the marks on demand. append()
 * and cell() must agree on the format byte for byte. cell() remembers where it stopped, so even
 * const reads change shared state and two threads must not read one store at once.
 */
#include "platform/db/rowstore.h"

#include "platform/db/pgvalue.h"
#include "platform/db/result.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstring>

namespace platform::db {

namespace {

// The first byte of a cell. Below kShortMark it is the cell itself, a text
// of one ASCII character (flags and codes, a good part of a wide row's cells);
// from kShortMark up to kRunMark - 1 it is kShortMark plus the length of the
// text that follows; from kRunMark up to kMediumMark - 1 it stands for
// kRunMin plus (mark - kRunMark) nulls in a row (the columns of a join that
// found nothing); or one of the marks after.
constexpr unsigned char kShortMark = 0x80;
constexpr unsigned char kRunMark = 0xF1;
constexpr unsigned char kMediumMark = 0xFD;  // a two-byte length follows
constexpr unsigned char kNullMark = 0xFE;
constexpr unsigned char kLongMark = 0xFF;  // a four-byte length follows
// Works out to 112: mark 0x80 is an empty text, which keeps it distinct from a null, and 0xF0 is a
// text of 112 bytes.
constexpr int kShortMax = kRunMark - kShortMark - 1;
constexpr int kRunMin = 2;
// Works out to 13: mark 0xF1 stands for 2 nulls and 0xFC for 13. A single null has its own mark,
// kNullMark.
constexpr int kRunMax = kRunMin + (kMediumMark - kRunMark) - 1;

// How many marks a run of `nulls` nulls takes.
size_t nullMarks(int nulls)
{
    // Rounds up, and must match what writeNulls() emits: 30 nulls take 3 marks, for 13, 13 and 4.
    return size_t(nulls / kRunMax + (nulls % kRunMax != 0));
}

// Writes the marks of a run of nulls.
char *writeNulls(char *out, int nulls)
{
    // 14 nulls become a run of 13 and then a single kNullMark; zero nulls write nothing.
    while (nulls > 0) {
        const int n = std::min(nulls, kRunMax);
        *out++ = char(n == 1 ? kNullMark : kRunMark + (n - kRunMin));
        nulls -= n;
    }
    return out;
}
// Rows share blocks of this size, which saves an allocation for each row.
constexpr size_t kBlockSize = 256 * 1024;

} // namespace

namespace {

void readColumns(const pg_result *result, std::vector<QString> &names, std::vector<unsigned> &types)
{
    names.clear();
    types.clear();
    if (!result)
        return;
    const int columns = PQnfields(result);
    names.reserve(columns);
    types.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        names.push_back(QString::fromUtf8(PQfname(result, c)));
        types.push_back(PQftype(result, c));
    }
}

} // namespace

RowStore::RowStore(Result &&result) : m_whole(std::move(result))
{
    readColumns(m_whole.handle(), m_names, m_types);
}

// Switches the store to packed rows, dropping what it held. Only the column names and types are
// taken from the result; its rows have to be passed to append().
void RowStore::setColumns(const pg_result *result)
{
    clear();
    m_whole = Result();
    m_packed = true;
    readColumns(result, m_names, m_types);
}

// Packs each row in two passes: the first adds up the exact size, the second writes into space
// reserved once. Both must take the same branch for every cell, or the writing would run past the
// reserved bytes. For example "A", three nulls and "abc" take 6 bytes: the letter itself, one run
// mark, a length mark and three letters.
void RowStore::append(const pg_result *result)
{
    if (!result)
        return;
    const int rows = PQntuples(result);
    const int columns = columnCount();
    std::vector<int> &lengths = m_lengths;
    lengths.resize(columns);
    for (int r = 0; r < rows; ++r) {
        size_t size = 0;
        int nulls = 0;
        for (int c = 0; c < columns; ++c) {
            // -1 marks a null, so that a length of 0 can mean an empty text.
            const int n = PQgetisnull(result, r, c) ? -1 : PQgetlength(result, r, c);
            lengths[c] = n;
            if (n < 0) {
                ++nulls;
                continue;
            }
            // A run's cost is known only once a value ends it, so the nulls counted so far are
            // added here.
            size += nullMarks(nulls);
            nulls = 0;
            if (n == 1 && static_cast<unsigned char>(*PQgetvalue(result, r, c)) < kShortMark)
                size += 1;
            else
                size += size_t(n) + (n <= kShortMax ? 1 : n <= 0xFFFF ? 3 : 5);
        }
        // Nulls at the end of the row have no value after them to add their marks.
        size += nullMarks(nulls);
        char *const start = reserve(size);
        char *out = start;
        nulls = 0;
        for (int c = 0; c < columns; ++c) {
            const int n = lengths[c];
            if (n < 0) {
                ++nulls;
                continue;
            }
            out = writeNulls(out, nulls);
            nulls = 0;
            const char *value = PQgetvalue(result, r, c);
            if (n == 1 && static_cast<unsigned char>(*value) < kShortMark) {
                *out++ = *value;
                continue;
            }
            if (n <= kShortMax) {
                *out++ = char(kShortMark + n);
            } else if (n <= 0xFFFF) {
                // The length is copied bytewise because it may fall on an unaligned address;
                // cell() reads it back the same way, in the machine's own byte order.
                const quint16 size16 = quint16(n);
                *out++ = char(kMediumMark);
                std::memcpy(out, &size16, 2);
                out += 2;
            } else {
                const quint32 size32 = quint32(n);
                *out++ = char(kLongMark);
                std::memcpy(out, &size32, 4);
                out += 4;
            }
            std::memcpy(out, value, size_t(n));
            out += n;
        }
        writeNulls(out, nulls);
        // The pointer stays valid as more rows arrive, since blocks are added but never resized or
        // moved.
        m_rowStart.push_back(start);
    }
    m_lastRow = -1;
}

// Returns contiguous space, so a row never spans two blocks. When the current block is too full
// its tail stays unused, and a row larger than kBlockSize gets a block of exactly its own size.
char *RowStore::reserve(size_t size)
{
    if (m_blocks.empty() || m_blockUsed + size > m_blockSize) {
        m_blockSize = std::max(kBlockSize, size);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_blockSize));
        m_blockUsed = 0;
    }
    char *out = m_blocks.back().get() + m_blockUsed;
    m_blockUsed += size;
    return out;
}

// Frees the rows but leaves the column names, types and the packed setting as they are.
void RowStore::clear()
{
    m_whole = Result();
    m_blocks.clear();
    m_blockUsed = m_blockSize = 0;
    m_rowStart.clear();
    m_rowStart.shrink_to_fit();
    // The remembered cell points into the blocks just freed, so it must not answer a read of a
    // later row with the same number.
    m_lastRow = -1;
    m_zone = LocalZone();
}

void RowStore::squeeze()
{
    m_rowStart.shrink_to_fit();
}

// Finds a packed cell by walking the marks from the left, as cells have no index. Reading a row's
// columns in ascending order continues from the last cell and costs one walk in total; going back
// to an earlier column starts again at the row's beginning. The returned data points into the
// store's memory, so it lasts only until the rows are dropped.
RowStore::Cell RowStore::cell(int row, int column) const
{
    if (!m_packed)
        return wholeCell(row, column);
    const char *at;
    int c;
    if (row == m_lastRow && column >= m_lastColumn) {
        if (column == m_lastColumn)
            return m_lastCell;
        if (column < m_nextColumn)
            return {m_lastEnd, 0, true};  // further on in the same run of nulls
        // Resumes just after the last decoded mark, which may have covered several columns.
        at = m_lastEnd;
        c = m_nextColumn;
    } else {
        at = m_rowStart[row];
        c = 0;
    }
    for (;;) {
        const unsigned char mark = static_cast<unsigned char>(*at++);
        Cell cell{at, 0, false};
        int count = 1;
        // The mark is the text itself, so the data starts one byte back.
        if (mark < kShortMark) {
            cell.data = at - 1;
            cell.size = 1;
        } else if (mark < kRunMark) {
            cell.size = mark - kShortMark;
            at += cell.size;
        } else if (mark < kMediumMark) {
            cell.null = true;
            count = kRunMin + (mark - kRunMark);
        } else if (mark == kNullMark) {
            cell.null = true;
        } else if (mark == kMediumMark) {
            quint16 size16 = 0;
            std::memcpy(&size16, at, 2);
            cell.size = size16;
            cell.data = at + 2;
            at += 2 + cell.size;
        } else {
            std::memcpy(&cell.size, at, 4);
            cell.data = at + 4;
            at += 4 + cell.size;
        }
        // One mark may cover several columns: a run of 4 nulls starting at column 2 answers
        // columns 2 to 5, and the next mark belongs to column 6.
        if (column < c + count) {
            m_lastRow = row;
            m_lastColumn = column;
            m_lastCell = cell;
            m_lastEnd = at;
            m_nextColumn = c + count;
            return cell;
        }
        c += count;
    }
}

bool RowStore::isNull(int row, int column) const
{
    return cell(row, column).null;
}

std::string_view RowStore::text(int row, int column) const
{
    const Cell c = cell(row, column);
    return {c.data, c.size};
}

QVariant RowStore::value(int row, int column, unsigned oid) const
{
    const Cell c = cell(row, column);
    // A null cell still carries a data pointer with size 0, so only this flag tells it from an
    // empty text.
    if (c.null)
        return {};
    return fromPgText(std::string_view(c.data, c.size), oid, m_zone);
}

} // namespace platform::db
