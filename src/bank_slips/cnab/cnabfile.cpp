#include "cnabfile.h"

#include "backgroundsync.h"
#include "cnaberror.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace bank_slips::cnab {

namespace {

// Copies a line of Length characters to bytes; true when one of them is
// outside printable ASCII. The length is fixed so that the loop is
// vectorised.
template<qsizetype Length>
bool copyRecord(const char16_t *__restrict in, char *__restrict out)
{
    char16_t outside = 0;
    for (qsizetype c = 0; c < Length; ++c) {
        const char16_t u = in[c];
        outside |= char16_t(char16_t(u - 0x20) > 0x5e);
        out[c] = char(u);
    }
    return outside != 0;
}

// True when one of the Length bytes is outside printable ASCII.
template<qsizetype Length>
bool outsideAscii(const char *in)
{
#ifdef __SSE2__
    // Sixteen bytes a step: less 0x20, printable ASCII is 0 to 0x5e and
    // every other byte more, so the largest of them tells.
    static_assert(Length % 16 == 0);
    const __m128i space = _mm_set1_epi8(0x20);
    __m128i largest = _mm_setzero_si128();
#pragma GCC unroll 16
    for (qsizetype c = 0; c < Length; c += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + c));
        largest = _mm_max_epu8(largest, _mm_sub_epi8(bytes, space));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(largest, _mm_set1_epi8(0x5e)), largest)) != 0xffff;
#else
    unsigned char outside = 0;
    for (qsizetype c = 0; c < Length; ++c)
        outside |= (unsigned char)(uchar(in[c] - 0x20) > 0x5e);
    return outside != 0;
#endif
}

} // namespace

CnabFileWriter::CnabFileWriter(const QString &path)
    : m_path(path)
{
}

// The writing and the sync stop before the file is closed.
CnabFileWriter::~CnabFileWriter()
{
    stopWriting();
    m_sync.reset();
}

void CnabFileWriter::take(QByteArray &block, qsizetype firstRecord, qsizetype length)
{
    // The records' buffer changes hands with one of ours, so nothing is
    // copied; the buffers go round, and one that has held no block yet is
    // given the records' capacity at once. A remittance that fits in the
    // last block, which commit() writes, needs no thread.
    m_filling.bytes.reserve(block.capacity());
    m_filling.bytes.swap(block);
    m_filling.firstRecord = firstRecord;
    m_filling.recordLength = length;
    if (!m_writer.joinable())
        m_writer = std::thread([this] { writeBlocks(); });
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_waiting; });
        std::swap(m_handed, m_filling);
        m_waiting = true;
    }
    m_changed.notify_all();
}

void CnabFileWriter::writeBlocks()
{
    Block working;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_waiting || m_stop; });
            if (!m_waiting)
                return;
            std::swap(working, m_handed);
            m_waiting = false;
        }
        m_changed.notify_all();
        try {
            if (!m_failure && write(working.bytes, working.firstRecord, working.recordLength)) {
                if (!m_sync)
                    m_sync = std::make_unique<BackgroundSync>(m_file->handle());
                m_sync->wrote();
            }
        } catch (...) {
            m_failure = std::current_exception();
        }
    }
}

void CnabFileWriter::stopWriting()
{
    if (!m_writer.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_writer.join();
}

bool CnabFileWriter::write(QByteArrayView block, qsizetype firstRecord, qsizetype length)
{
    if (m_refusal)
        return false;
    if (firstRecord == 0 && length != 240 && length != 400) {
        m_refusal = CnabError(QStringLiteral("Linha 1: um registro deve ter 240 ou 400 caracteres, "
                                             "não %1").arg(length), 1, int(length) + 1);
        return false;
    }
    // The first record with a byte outside printable ASCII is refused.
    for (qsizetype at = 0; at + length <= block.size(); at += length + 2) {
        const char *record = block.data() + at;
        if (length == 400 ? outsideAscii<400>(record) : outsideAscii<240>(record)) {
            qsizetype c = 0;
            while (record[c] >= 0x20 && record[c] <= 0x7e)
                ++c;
            const qsizetype line = firstRecord + at / (length + 2) + 1;
            m_refusal = CnabError(QStringLiteral("Linha %1, coluna %2: caractere fora do padrão "
                                                 "ASCII no registro").arg(line).arg(c + 1),
                                  int(line), int(c + 1));
            return false;
        }
    }
    if (!m_file) {
        m_file = std::make_unique<QSaveFile>(m_path);
        if (!m_file->open(QIODevice::WriteOnly))
            m_notWritten = CnabError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                         .arg(m_path, m_file->errorString()));
    }
    // A failed write makes commit() fail, and an uncommitted QSaveFile
    // leaves the target as it was.
    return !m_notWritten && m_file->write(block.data(), block.size()) == block.size() && m_file->flush();
}

void CnabFileWriter::commit(const FileRecords &records)
{
    if (records.isEmpty())
        throw CnabError(QStringLiteral("Não há registros para gravar em %1").arg(m_path));
    stopWriting();
    if (m_failure)
        std::rethrow_exception(m_failure);
    write(records.bytes(), records.firstHeld(), records.recordLength());
    if (m_refusal)
        throw *m_refusal;
    if (m_notWritten)
        throw *m_notWritten;
    // A write-back that failed under the background sync is reported to it
    // alone, so its failure stands for the file's.
    const QString syncFailure = m_sync ? m_sync->finish() : QString();
    if (!syncFailure.isEmpty())
        throw CnabError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_path, syncFailure));
    if (!m_file->commit())
        throw CnabError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(m_path, m_file->errorString()));
}

void CnabFile::save(const QString &path, const FileRecords &records)
{
    CnabFileWriter(path).commit(records);
}

void CnabFile::save(const QString &path, const QStringList &lines)
{
    if (lines.isEmpty())
        throw CnabError(QStringLiteral("Não há registros para gravar em %1").arg(path));
    const qsizetype length = lines.first().size();
    if (length != 240 && length != 400)
        throw CnabError(QStringLiteral("Linha 1: um registro deve ter 240 ou 400 caracteres, "
                                       "não %1").arg(length), 1, int(length) + 1);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CnabError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(path, file.errorString()));
    // Written in blocks through one buffer. A refused line throws before
    // commit(), and an uncommitted QSaveFile leaves the target as it was.
    const qsizetype perBlock = std::max<qsizetype>(1, (1 << 20) / (length + 2));
    QByteArray block(perBlock * (length + 2), Qt::Uninitialized);
    for (qsizetype first = 0; first < lines.size(); first += perBlock) {
        const qsizetype last = std::min(lines.size(), first + perBlock);
        char *out = block.data();
        for (qsizetype i = first; i < last; ++i) {
            const QString &line = lines.at(i);
            if (line.size() != length)
                throw CnabError(QStringLiteral("Linha %1: o registro tem %2 caracteres, e não %3 "
                                               "como os demais").arg(i + 1).arg(line.size()).arg(length),
                                int(i + 1), int(std::min(line.size(), length)) + 1);
            // One pass copies and flags a character outside printable ASCII;
            // only a flagged line is scanned again for the column to report.
            const char16_t *in = reinterpret_cast<const char16_t *>(line.constData());
            if (length == 400 ? copyRecord<400>(in, out) : copyRecord<240>(in, out)) {
                qsizetype c = 0;
                while (in[c] >= 0x20 && in[c] <= 0x7e)
                    ++c;
                throw CnabError(QStringLiteral("Linha %1, coluna %2: caractere fora do padrão "
                                               "ASCII no registro").arg(i + 1).arg(c + 1),
                                int(i + 1), int(c + 1));
            }
            out += length;
            *out++ = '\r';
            *out++ = '\n';
        }
        const qsizetype size = out - block.constData();
        if (file.write(block.constData(), size) != size)
            break;
    }
    if (!file.commit())
        throw CnabError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(path, file.errorString()));
}

FileLines CnabFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CnabError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                            .arg(path, file.errorString()));
    // Read in blocks, never the whole file at once, straight into buffers
    // that the lines then point into: what is held is the bytes read so
    // far, and a file is refused at its first line that is no record of the
    // file's length, before the rest is read. The buffers grow with the
    // file, from kFirstBuffer up to kLargestBuffer; a line begun at the end
    // of a full buffer moves to the next. A line is its bytes up to a line
    // feed among its first kLongest bytes; a longer one is refused unless
    // the file ends there.
    constexpr qsizetype kLongest = 1023;
    constexpr qsizetype kFirstBuffer = 1 << 14;
    constexpr qsizetype kLargestBuffer = 1 << 22;
    FileLines lines;
    qsizetype capacity = kFirstBuffer;
    qsizetype held = 0; // the bytes of the buffers before the current one
    char *buffer = lines.addBuffer(capacity);
    qsizetype from = 0, size = 0;
    bool lineInBuffer = false; // a line points into the current buffer
    bool atEnd = false;
    auto readMore = [&] {
        if (size == capacity && !lineInBuffer) {
            // Nothing but blank lines read into it: the buffer is reused.
            std::memmove(buffer, buffer + from, size_t(size - from));
            size -= from;
            from = 0;
        } else if (size == capacity) {
            lineInBuffer = false;
            held += capacity;
            capacity = std::clamp(held, kFirstBuffer, kLargestBuffer);
            char *next = lines.addBuffer(capacity);
            std::memcpy(next, buffer + from, size_t(size - from));
            buffer = next;
            size -= from;
            from = 0;
        }
        const qint64 got = file.read(buffer + size, qint64(capacity - size));
        if (got <= 0)
            atEnd = true;
        else
            size += qsizetype(got);
    };

    qsizetype length = -1;
    int blankTail = 0; // blank lines (or an end-of-file mark) seen since the last record
    int number = 0;
    for (;;) {
        qsizetype available = size - from;
        const char *begin = buffer + from;
        const char *feed = static_cast<const char *>(std::memchr(begin, '\n', size_t(std::min(available, kLongest))));
        if (!feed && !atEnd && available <= kLongest) {
            readMore();
            continue;
        }
        qsizetype lineSize;
        if (feed) {
            lineSize = feed - begin;
            from += lineSize + 1;
        } else if (available == 0) {
            break;
        } else if (available > kLongest) {
            throw CnabError(QStringLiteral("Linha %1: o registro tem mais de 400 caracteres").arg(number + 1),
                            number + 1, 401);
        } else {
            lineSize = available;
            from = size;
        }
        ++number;
        if (lineSize > 0 && begin[lineSize - 1] == '\r')
            --lineSize;
        // A blank line or a DOS end-of-file mark after the trailer is no
        // record: left in, it would be taken for the trailer and the file
        // refused as cut. Anywhere else it is a line of the wrong length.
        if (lineSize == 0 || (lineSize == 1 && begin[0] == '\x1a')) {
            ++blankTail;
            continue;
        }
        if (length < 0) {
            length = lineSize;
        } else if (blankTail > 0 || lineSize != length) {
            const int at = blankTail > 0 ? number - blankTail : number;
            const qsizetype shown = blankTail > 0 ? 0 : lineSize;
            throw CnabError(QStringLiteral("Linha %1: o registro tem %2 caracteres, e não %3 "
                                           "como os demais").arg(at).arg(shown).arg(length),
                            at, int(std::min(shown, length)) + 1);
        }
        lines.append(QLatin1StringView(begin, lineSize));
        lineInBuffer = true;
        // A first line that is no record of either layout is refused by
        // the reader from the first three lines alone.
        if (length != 240 && length != 400 && lines.size() == 3)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        throw CnabError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                            .arg(path, file.errorString()));
    return lines;
}

} // namespace bank_slips::cnab
