/*
 * Packs records of one length into a buffer, each closed by CR LF, and passes filled blocks to a
 * sink when one is set. The held and given counts together number the records across the whole
 * file.
 */
#include "filerecords.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace bank_slips {

void FileRecords::setSink(Sink *sink, qsizetype blockBytes)
{
    m_sink = sink;
    m_blockBytes = blockBytes;
}

void FileRecords::clear()
{
    m_bytes.clear();
    m_length = 0;
    m_count = 0;
    m_given = 0;
}

void FileRecords::reserve(qsizetype records, qsizetype length)
{
    qsizetype bytes = records * (length + 2);
    if (m_sink)
        bytes = std::min(bytes, m_blockBytes + length + 2);
    m_bytes.reserve(bytes);
}

void FileRecords::append(QByteArrayView record)
{
    appendRecord(record);
}

char *FileRecords::appendRecord(QByteArrayView record)
{
    if (size() == 0)
        m_length = record.size();
    else if (record.size() != m_length)
        throw std::logic_error("registro de " + std::to_string(record.size()) + " bytes num arquivo de registros de "
                               + std::to_string(m_length));
    // With 240-byte records and 1000-byte blocks, four records take 968 bytes and a fifth would
    // make 1210, so the four go first.
    if (m_sink && m_count > 0 && m_bytes.size() + m_length + 2 > m_blockBytes) {
        m_sink->take(m_bytes, m_given, m_length);
        m_given += m_count;
        m_count = 0;
        // resize(0) keeps the allocation for the next block, where clear() would free it.
        m_bytes.resize(0);
    }
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + m_length + 2);
    char *out = m_bytes.data() + at;
    std::memcpy(out, record.data(), size_t(m_length));
    out[m_length] = '\r';
    out[m_length + 1] = '\n';
    ++m_count;
    return out;
}

} // namespace bank_slips
