#pragma once

#include "cnaberror.h"
#include "filelines.h"
#include "filerecords.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QSaveFile;

namespace bank_slips::cnab {

class BackgroundSync;

// Remittance and return files on disk: fixed-length ASCII records, one per
// line, every line (the last one too) ended by CR LF.
class CnabFile
{
public:
    // Writes the lines to path through a temporary file that replaces the
    // target only once everything is on disk, so a failure never leaves a
    // half-written remittance or destroys the previous one. Every line must
    // be plain ASCII and of the same length (240 or 400); anything else is
    // refused with a CnabError naming the line and column, and the target
    // is left as it was.
    static void save(const QString &path, const QStringList &lines);
    // The same for records already in the file's bytes.
    static void save(const QString &path, const FileRecords &records);

    // The lines of a file, one character per byte (the banks write in an
    // 8-bit code page), without their line ends; CR LF and a bare LF are both
    // accepted, and blank lines or an end-of-file mark after the last record
    // are no lines. The file is read a line at a time: a line of another
    // length than the first (a blank one in between included) is refused
    // with a CnabError naming it before the rest is read, so reading never
    // holds much more than the records themselves. A file whose first line
    // is no record of 240 or 400 characters is read up to its third line.
    // Raises CnabError when the file cannot be read. The lines are views of
    // the file's bytes, which the result holds.
    static FileLines load(const QString &path);
};

// A remittance saved while its records are made: as FileRecords' sink it
// takes each block of records and, on a thread of its own, checks it and
// writes it to a temporary file, which is synced to disk in the background
// while the next blocks are made; commit() does the same with the records
// still held, syncs the file and puts it in place of the target.
// The refusals are save()'s, and commit() raises them in the order save()
// would; a writer that fails while making the records raises its own fault
// first, and the target stays as it was unless commit() succeeds.
class CnabFileWriter : public FileRecords::Sink
{
public:
    explicit CnabFileWriter(const QString &path);
    ~CnabFileWriter() override;

    void take(QByteArray &block, qsizetype firstRecord, qsizetype recordLength) override;
    void commit(const FileRecords &records);

private:
    // Checks and writes a block; true when it went to the file.
    bool write(QByteArrayView block, qsizetype firstRecord, qsizetype recordLength);
    // The writing thread: the blocks handed over, in order, until stopped.
    void writeBlocks();
    // Waits for the blocks handed over to be written and ends the thread.
    void stopWriting();

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<BackgroundSync> m_sync; // syncs the blocks written while the next are made
    std::optional<CnabError> m_refusal;    // the first record refused
    std::optional<CnabError> m_notWritten; // the file could not be opened
    std::exception_ptr m_failure;          // what else went wrong on the writing thread

    // A block waits here until the writing thread takes it; the buffers
    // change hands, so none is allocated once each has held a block.
    struct Block {
        QByteArray bytes;
        qsizetype firstRecord = 0;
        qsizetype recordLength = 0;
    };
    Block m_filling;  // the buffer given back to the records at the next block
    Block m_handed;   // the next for the thread
    bool m_waiting = false; // m_handed holds a block not yet taken
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_writer;
};

} // namespace bank_slips::cnab
