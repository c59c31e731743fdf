#include "cnabfile.h"

#include "cnaberror.h"

#include <QFile>
#include <QSaveFile>

namespace bank_slips::cnab {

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
            unsigned outside = 0;
            for (qsizetype c = 0; c < length; ++c) {
                const char16_t u = in[c];
                outside |= unsigned(char16_t(u - 0x20) > 0x5e);
                out[c] = char(u);
            }
            if (outside) {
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
    // Read a line at a time, never the whole file at once: what is held is
    // the lines themselves, and a file is refused at its first line that is
    // no record of the file's length, before the rest is read.
    QStringList lines;
    QByteArray line;
    qsizetype length = -1;
    int blankTail = 0; // blank lines (or an end-of-file mark) seen since the last record
    int number = 0;
    while (!file.atEnd()) {
        line = file.readLine(1024);
        ++number;
        const bool ended = line.endsWith('\n');
        if (!ended && !file.atEnd())
            throw CnabError(QStringLiteral("Linha %1: o registro tem mais de 400 caracteres").arg(number),
                            number, 401);
        if (ended)
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // A blank line or a DOS end-of-file mark after the trailer is no
        // record: left in, it would be taken for the trailer and the file
        // refused as cut. Anywhere else it is a line of the wrong length.
        if (line.isEmpty() || line == "\x1a") {
            ++blankTail;
            continue;
        }
        if (length < 0) {
            length = line.size();
        } else if (blankTail > 0 || line.size() != length) {
            const int at = blankTail > 0 ? number - blankTail : number;
            const qsizetype size = blankTail > 0 ? 0 : line.size();
            throw CnabError(QStringLiteral("Linha %1: o registro tem %2 caracteres, e não %3 "
                                           "como os demais").arg(at).arg(size).arg(length),
                            at, int(std::min(size, length)) + 1);
        }
        lines.append(QString::fromLatin1(line));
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
