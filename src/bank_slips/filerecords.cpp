#include "filerecords.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace bank_slips {

void FileRecords::clear()
{
    m_bytes.clear();
    m_length = 0;
    m_count = 0;
}

void FileRecords::reserve(qsizetype records, qsizetype length)
{
    m_bytes.reserve(records * (length + 2));
}

void FileRecords::append(QByteArrayView record)
{
    appendRecord(record);
}

char *FileRecords::appendRecord(QByteArrayView record)
{
    if (m_count == 0)
        m_length = record.size();
    else if (record.size() != m_length)
        throw std::logic_error("registro de " + std::to_string(record.size()) + " bytes num arquivo de registros de "
                               + std::to_string(m_length));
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
