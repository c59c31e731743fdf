#include "cnabfile.h"

#include "cnaberror.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>
#include <vector>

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

} // namespace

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

QStringList CnabFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CnabError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                            .arg(path, file.errorString()));
    // Read in blocks, never the whole file at once: what is held is the
    // lines themselves and one block, and a file is refused at its first
    // line that is no record of the file's length, before the rest is read.
    // A line is its bytes up to a line feed among its first kLongest bytes;
    // a longer one is refused unless the file ends there.
    constexpr qsizetype kLongest = 1023;
    constexpr qsizetype kBlock = 1 << 18;
    std::vector<char> buffer(size_t(kBlock + kLongest + 1));
    qsizetype from = 0, size = 0;
    bool atEnd = false;
    auto readMore = [&] {
        std::copy(buffer.data() + from, buffer.data() + size, buffer.data());
        size -= from;
        from = 0;
        const qint64 got = file.read(buffer.data() + size, qint64(buffer.size()) - size);
        if (got <= 0)
            atEnd = true;
        else
            size += qsizetype(got);
    };

    QStringList lines;
    qsizetype length = -1;
    int blankTail = 0; // blank lines (or an end-of-file mark) seen since the last record
    int number = 0;
    for (;;) {
        qsizetype available = size - from;
        const char *begin = buffer.data() + from;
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
        lines.append(QString::fromLatin1(begin, lineSize));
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
