// CnabFile::load on the edges of a return file: line ends, what may follow
// the last record, lines too long to be records, bytes beyond ASCII, and
// files long enough to be read in several blocks.

#include "cnaberror.h"
#include "cnabfile.h"
#include "cnabtestdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bank_slips;
using namespace bank_slips::cnab;
using namespace cnabtest;

namespace {

// A line of `length` bytes: its number, then a letter of its own.
QByteArray record(int number, int length = 400)
{
    QByteArray line = QByteArray::number(number).rightJustified(6, '0');
    line += QByteArray(length - 6, char('A' + number % 26));
    return line.left(length);
}

QByteArray lines(int from, int to, const QByteArray &end = "\r\n", int length = 400)
{
    QByteArray bytes;
    for (int i = from; i <= to; ++i)
        bytes += record(i, length) + end;
    return bytes;
}

QStringList expected(int from, int to, int length = 400)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::fromLatin1(record(i, length));
    return out;
}

struct Edge {
    const char *what;
    QByteArray bytes;
    QStringList lines;      // what is read, when it is read
    int line = 0;           // else the line and column of the refusal
    int column = 0;
    const char *message = "";
};

TEST(CnabFileLoad, reads_lines_as_a_return_file_holds_them_and_refuses_what_is_no_record)
{
    const QByteArray accented = QByteArray(397, 'x') + "\xe9\xc7\xff";
    const Edge edges[] = {
        {"CR LF", lines(1, 3), expected(1, 3)},
        {"bare LF", lines(1, 3, "\n"), expected(1, 3)},
        {"CR LF and LF mixed", lines(1, 2, "\n") + lines(3, 4), expected(1, 4)},
        {"no line end after the last record", lines(1, 2) + record(3), expected(1, 3)},
        {"blank lines after the last record", lines(1, 3) + "\r\n\n\r\n", expected(1, 3)},
        {"end-of-file mark", lines(1, 3) + "\x1a", expected(1, 3)},
        {"end-of-file mark and its line end", lines(1, 3) + "\x1a\r\n", expected(1, 3)},
        {"empty file", QByteArray(), QStringList()},
        {"only blank lines", "\r\n\r\n", QStringList()},
        {"bytes beyond ASCII, one character each", accented + "\r\n", {QString::fromLatin1(accented)}},
        {"CNAB 240 lines", lines(1, 4, "\r\n", 240), expected(1, 4, 240)},
        {"a blank line between records", lines(1, 2) + "\r\n" + lines(3, 3), {}, 3, 1,
         "Linha 3: o registro tem 0 caracteres, e não 400 como os demais"},
        {"an end-of-file mark between records", lines(1, 2) + "\x1a\r\n" + lines(3, 3), {}, 3, 1,
         "Linha 3: o registro tem 0 caracteres, e não 400 como os demais"},
        {"a shorter line", lines(1, 2) + record(3, 399) + "\r\n", {}, 3, 400,
         "Linha 3: o registro tem 399 caracteres, e não 400 como os demais"},
        {"a longer line", lines(1, 2) + record(3, 401) + "\r\n" + lines(4, 5), {}, 3, 401,
         "Linha 3: o registro tem 401 caracteres, e não 400 como os demais"},
        // A line is what comes before a line feed among its first 1023
        // bytes; a longer one is no record, unless the file ends there.
        {"1022 bytes and a line feed", record(1, 1022) + "\n", {QString::fromLatin1(record(1, 1022))}},
        {"1023 bytes and a line feed", lines(1, 1) + record(2, 1023) + "\n", {}, 2, 401,
         "Linha 2: o registro tem mais de 400 caracteres"},
        {"1023 bytes at the end of the file", record(1, 1023), {QString::fromLatin1(record(1, 1023))}},
        {"1024 bytes at the end of the file", lines(1, 2) + record(3, 1024), {}, 3, 401,
         "Linha 3: o registro tem mais de 400 caracteres"},
        {"a long line in the middle", lines(1, 1) + QByteArray(5000, 'x') + "\r\n" + lines(2, 3), {}, 2, 401,
         "Linha 2: o registro tem mais de 400 caracteres"},
        // Neither 240 nor 400: only the first three lines are read, for the
        // reader to refuse the file by them.
        {"lines of no layout", lines(1, 3, "\r\n", 10) + "x\r\n" + QByteArray(3000, 'y'), expected(1, 3, 10)},
        // Files read in several blocks, records across their ends.
        {"a long file", lines(1, 3000), expected(1, 3000)},
        {"a long file of CNAB 240", lines(1, 5000, "\n", 240), expected(1, 5000, 240)},
        {"records then many blank lines", lines(1, 50) + QByteArray(200000, '\n'), expected(1, 50)},
        {"a blank line after many records", lines(1, 3000) + "\r\n" + lines(3001, 3001), {}, 3001, 1,
         "Linha 3001: o registro tem 0 caracteres, e não 400 como os demais"},
        {"many blank lines, then a record", lines(1, 2) + QByteArray(100000, '\n') + lines(3, 3), {}, 3, 1,
         "Linha 3: o registro tem 0 caracteres, e não 400 como os demais"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("retorno.ret"));
    for (const Edge &e : edges) {
        SCOPED_TRACE(e.what);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(e.bytes), e.bytes.size());
        file.close();
        try {
            const QStringList read = linesOf(CnabFile::load(path));
            EXPECT_EQ(e.line, 0) << "read";
            EXPECT_EQ(read, e.lines);
        } catch (const CnabError &error) {
            EXPECT_EQ(error.line(), e.line) << error.what();
            EXPECT_EQ(error.column(), e.column);
            EXPECT_EQ(error.message(), QString::fromUtf8(e.message));
        }
    }
}

TEST(CnabFileLoad, a_missing_file_is_refused_by_name)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nenhum.ret"));
    try {
        CnabFile::load(path);
        FAIL() << "read";
    } catch (const CnabError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível ler o arquivo ") + path)) << e.what();
    }
}

// Records given to a file a block at a time make the same file as saving
// them whole, and a refusal anywhere leaves the target as it was and names
// the record's own line, whichever block it was in.
TEST(CnabFileWriter, writes_block_by_block_what_save_writes_whole_and_refuses_as_save_does)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString whole = dir.filePath(QStringLiteral("inteiro.rem"));
    const QString blocks = dir.filePath(QStringLiteral("blocos.rem"));

    auto fill = [](FileRecords &records, int count, int badLine) {
        for (int i = 1; i <= count; ++i) {
            QByteArray r = record(i);
            if (i == badLine)
                r[17] = '\xe9';
            records.append(r);
        }
    };
    FileRecords all;
    fill(all, 50, 0);
    CnabFile::save(whole, all);
    {
        CnabFileWriter writer(blocks);
        FileRecords records;
        records.setSink(&writer, 3 * 402 + 100); // three records a block
        fill(records, 50, 0);
        EXPECT_EQ(records.size(), 50);
        writer.commit(records);
    }
    EXPECT_EQ(readBytes(blocks), readBytes(whole));

    for (int badLine : {2, 4, 48, 50}) {
        SCOPED_TRACE(badLine);
        CnabFileWriter writer(blocks);
        FileRecords records;
        records.setSink(&writer, 3 * 402 + 100);
        fill(records, 50, badLine);
        try {
            writer.commit(records);
            ADD_FAILURE() << "written";
        } catch (const CnabError &e) {
            EXPECT_EQ(e.line(), badLine);
            EXPECT_EQ(e.column(), 18);
        }
    }
    EXPECT_EQ(readBytes(blocks), readBytes(whole));

    // Records of no layout's length, and a writer that stops halfway.
    {
        CnabFileWriter writer(blocks);
        FileRecords records;
        records.setSink(&writer, 1000);
        for (int i = 1; i <= 20; ++i)
            records.append(record(i, 300));
        EXPECT_THROW(writer.commit(records), CnabError);
    }
    {
        CnabFileWriter writer(blocks);
        FileRecords records;
        records.setSink(&writer, 1000);
        fill(records, 30, 0);
    }
    EXPECT_EQ(readBytes(blocks), readBytes(whole));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("blocos.rem"), QStringLiteral("inteiro.rem")}));
}

// Records are checked sixteen bytes a step: every byte value, at either end
// of a step and of the record, is refused exactly when it is no printable
// ASCII. The folder does not exist, so a record let through fails to be
// written instead, with no place named.
TEST(CnabFileWriter, refuses_every_byte_outside_printable_ascii_wherever_it_is)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString unwritable = dir.filePath(QStringLiteral("nao-existe/remessa.rem"));
    for (int length : {240, 400}) {
        for (int at : {0, 15, 16, 17, length - 1}) {
            for (int byte = 0; byte < 256; ++byte) {
                QByteArray r(length, 'A');
                r[at] = char(byte);
                FileRecords records;
                records.append(r);
                const bool printable = byte >= 0x20 && byte <= 0x7e;
                try {
                    CnabFileWriter(unwritable).commit(records);
                    ADD_FAILURE() << "written";
                } catch (const CnabError &e) {
                    EXPECT_EQ(e.column(), printable ? 0 : at + 1) << "byte " << byte << " at " << at;
                }
            }
        }
    }
}

} // namespace
