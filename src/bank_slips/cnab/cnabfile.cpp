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
    const QByteArray data = file.readAll();
    QStringList lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = data.size();
        qsizetype stop = end;
        if (stop > start && data.at(stop - 1) == '\r')
            --stop;
        lines.append(QString::fromLatin1(data.constData() + start, stop - start));
        start = end + 1;
    }
    // A blank line or a DOS end-of-file mark after the trailer is no record:
    // left in, it would be taken for the trailer and the file refused as cut.
    while (!lines.isEmpty() && (lines.last().isEmpty() || lines.last() == QLatin1String("\x1a")))
        lines.removeLast();
    return lines;
}

} // namespace bank_slips::cnab
