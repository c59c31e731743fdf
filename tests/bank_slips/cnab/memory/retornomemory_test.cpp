// Reading a return file holds at most a few times the file's size in
// memory, the titles it gives included: a bank's return of a busy month is read
// on the operator's workstation, beside everything else it runs, and a file
// that is no return must not take the workstation's memory either.

#include "bankslipserror.h"
#include "cnabdriver.h"
#include "heapmeter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using bank_slips::TbsCobranca;
using bank_slips::cnab::CnabDriver;

QList<QByteArray> fixtureLines(const char *name)
{
    QFile f(QStringLiteral(XARVO_FIXTURES_DIR "/bank_slips/cnab/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A return of `titles` titles made from the fixture: its header, its
// detail lines repeated, its trailers.
QString bigReturn(const QTemporaryDir &dir, const char *fixture, int firstDetail, int detailLines, int trailers,
                  int titles, int linesPerTitle)
{
    const QList<QByteArray> lines = fixtureLines(fixture);
    const QString path = dir.filePath(QLatin1String(fixture));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    for (int i = 0; i < firstDetail; ++i)
        out.write(lines[i] + "\r\n");
    for (int n = 0; n < titles; ++n)
        for (int i = 0; i < linesPerTitle; ++i)
            out.write(lines[firstDetail + (n * linesPerTitle + i) % detailLines] + "\r\n");
    for (int i = int(lines.size()) - trailers; i < lines.size(); ++i)
        out.write(lines[i] + "\r\n");
    return path;
}

struct Reading
{
    const char *what;
    const char *fixture;
    int firstDetail, detailLines, trailers, linesPerTitle;
};

TEST(RetornoMemory, reading_holds_at_most_a_few_times_the_file_size)
{
    const Reading readings[] = {
        {"CNAB 400 of bank 341", "retorno400_341.ret", 1, 2, 1, 1},
        {"CNAB 400 of bank 104", "retorno400_104.ret", 1, 3, 1, 1},
        {"CNAB 240 of bank 104", "retorno240_104.ret", 2, 2, 2, 2},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Reading &r : readings) {
        SCOPED_TRACE(r.what);
        const int titles = 20000;
        const QString path = bigReturn(dir, r.fixture, r.firstDetail, r.detailLines, r.trailers, titles,
                                       r.linesPerTitle);
        ASSERT_FALSE(path.isEmpty());
        const double size = double(QFile(path).size());

        auto cobranca = std::make_unique<TbsCobranca>();
        cobranca->NomeArquivo = path;
        const long long before = heapmeter::inUse();
        heapmeter::resetPeak();
        ASSERT_TRUE(CnabDriver::lerRetorno(*cobranca));
        const double peak = double(heapmeter::peak() - before);
        const double kept = double(heapmeter::inUse() - before);
        EXPECT_EQ(cobranca->Titulos.Count(), titles);
        // Everything the batch holds once read (its titles included) and
        // everything held while reading, against the file's size.
        EXPECT_LE(kept, 3 * size) << "the batch holds " << kept / size << " times the file";
        EXPECT_LE(peak, 4 * size) << "reading held " << peak / size << " times the file";
        // A title reached is the whole model; those not reached stay small.
        (void)cobranca->Titulos[titles / 2];
        EXPECT_LE(double(heapmeter::inUse() - before), 3 * size + 2 * sizeof(bank_slips::TbsTitulo));
    }
}

// Lines that are no records are refused as soon as they are met: a file of
// short lines is never held whole, nor turned into titles.
TEST(RetornoMemory, a_file_of_short_lines_is_refused_without_being_held)
{
    const QList<QByteArray> lines = fixtureLines("retorno400_341.ret");
    ASSERT_FALSE(lines.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QByteArray &filler : {QByteArray("1\n"), QByteArray("\r\n")}) {
        const QString path = dir.filePath(QStringLiteral("curtas.ret"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(lines.first() + "\r\n");
        for (int i = 0; i < 500000; ++i)
            out.write(filler);
        out.write(lines.last() + "\r\n");
        out.close();
        const double size = double(QFile(path).size());

        auto cobranca = std::make_unique<TbsCobranca>();
        cobranca->NomeArquivo = path;
        const long long before = heapmeter::inUse();
        heapmeter::resetPeak();
        try {
            CnabDriver::lerRetorno(*cobranca);
            ADD_FAILURE() << "read";
        } catch (const bank_slips::BankSlipError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Linha 2: o registro tem "))) << e.what();
        }
        EXPECT_LE(double(heapmeter::peak() - before), size);
        EXPECT_EQ(cobranca->Titulos.Count(), 0);
    }
}

} // namespace
