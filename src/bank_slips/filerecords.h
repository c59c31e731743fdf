#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace bank_slips {

// The records of a remittance file as it is being written: one after the
// other in one buffer, each followed by CR LF, so the buffer is the file's
// bytes. All records are of one length, that of the first.
//
// Given a sink, the records go to it a block at a time as they are made,
// and the buffer holds only those of the block being filled; without one,
// it holds every record.
class FileRecords
{
public:
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // A block of whole records of recordLength bytes (and CR LF), the
        // first of them the file's record firstRecord (from 0). The sink may
        // keep the bytes by swapping block with a buffer of its own: the
        // records are then made in that one, from its start.
        virtual void take(QByteArray &block, qsizetype firstRecord, qsizetype recordLength) = 0;
    };

    // Blocks of about blockBytes go to the sink from now on.
    void setSink(Sink *sink, qsizetype blockBytes);

    void clear();
    // Room for this many records of this length without another allocation
    // (for a block, when there is a sink).
    void reserve(qsizetype records, qsizetype length);

    // The records appended so far, those given to the sink included.
    qsizetype size() const { return m_given + m_count; }
    bool isEmpty() const { return size() == 0; }
    // The length of every record (without CR LF); 0 while there is none.
    qsizetype recordLength() const { return m_length; }

    // Appends the record and its CR LF. A record of another length than the
    // first is a writer's slip and throws std::logic_error.
    void append(QByteArrayView record);
    // Appends a copy of the record and its CR LF and returns where the
    // record's bytes are, to be written in place until the next append.
    char *appendRecord(QByteArrayView record);
    // The i-th record held (from 0; the first after those given to the
    // sink), without its CR LF.
    QByteArrayView at(qsizetype i) const
    {
        return QByteArrayView(m_bytes.constData() + i * (m_length + 2), m_length);
    }

    // The bytes of the records held.
    const QByteArray &bytes() const { return m_bytes; }
    // The record number of the first record held (from 0).
    qsizetype firstHeld() const { return m_given; }

private:
    QByteArray m_bytes;
    qsizetype m_length = 0;
    qsizetype m_count = 0;  // records held
    qsizetype m_given = 0;  // records given to the sink
    Sink *m_sink = nullptr;
    qsizetype m_blockBytes = 0;
};

} // namespace bank_slips
