#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace bank_slips {

// The records of a remittance file as it is being written: one after the
// other in one buffer, each followed by CR LF, so the buffer is the file's
// bytes. All records are of one length, that of the first.
class FileRecords
{
public:
    void clear();
    // Room for this many records of this length without another allocation.
    void reserve(qsizetype records, qsizetype length);

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The length of every record (without CR LF); 0 while there is none.
    qsizetype recordLength() const { return m_length; }

    // Appends the record and its CR LF. A record of another length than the
    // first is a writer's slip and throws std::logic_error.
    void append(QByteArrayView record);
    // Appends a copy of the record and its CR LF and returns where the
    // record's bytes are, to be written in place until the next append.
    char *appendRecord(QByteArrayView record);
    // The i-th record (from 0), without its CR LF.
    QByteArrayView at(qsizetype i) const
    {
        return QByteArrayView(m_bytes.constData() + i * (m_length + 2), m_length);
    }

    // The file's bytes.
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qsizetype m_length = 0;
    qsizetype m_count = 0;
};

} // namespace bank_slips
