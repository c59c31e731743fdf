// The remittance and return driver on real files in a temporary folder, and
// the batch report.

#include "cnabbankrules.h"
#include "cnabdriver.h"
#include "cnaberror.h"
#include "cnabfile.h"
#include "cnabtestdata.h"
#include "relatoriocobranca.h"
#include "remessa400banco341.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bank_slips;
using namespace bank_slips::cnab;
using namespace cnabtest;

namespace {

// Gives each test a temporary folder of its own, which QTemporaryDir removes afterwards, so tests
// cannot see each other's files.
class CnabDriverTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Writes over any earlier content. The file is closed when f goes out of scope, so the bytes
    // are on disk before the driver opens it. The function returns void because ASSERT_TRUE needs
    // that, and a failure there leaves only this function, not the calling test.
    void put(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Hidden files are listed too, so a temporary file with a leading dot would also be noticed.
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

TEST_F(CnabDriverTest, remittance_is_saved_with_crlf_line_ends_as_the_expected_file)
{
    auto c = lote341(QStringLiteral("341"));
    c->NomeArquivo = path("CB171201.REM");
    // A wrong type on purpose: the driver must turn it into tmRemessa, while the tmRemessaTeste of
    // the second batch below must survive.
    c->TipoMovimento = tmRetornoTeste;
    ASSERT_TRUE(CnabDriver::gerarRemessa(*c));
    // Whole files are compared, so the line ends count as much as the records.
    EXPECT_EQ(readBytes(c->NomeArquivo), readBytes(fixturePath(QStringLiteral("remessa400_341.rem"))));
    EXPECT_EQ(c->TipoMovimento, tmRemessa);
    EXPECT_EQ(c->Titulos.Count(), 2);

    auto teste = lote104Cnab240();
    teste->NomeArquivo = path("CX.REM");
    ASSERT_TRUE(CnabDriver::gerarRemessa(*teste));
    EXPECT_EQ(teste->TipoMovimento, tmRemessaTeste);
    EXPECT_EQ(readBytes(teste->NomeArquivo), readBytes(fixturePath(QStringLiteral("remessa240_104.rem"))));
}

// A remittance of several megabytes goes to disk block by block: the file
// is the records made in memory, byte for byte, and a title refused after
// the first blocks have been written leaves the previous file alone.
TEST_F(CnabDriverTest, a_large_remittance_is_the_records_made_in_memory_and_is_refused_whole)
{
    auto c = lote341(QStringLiteral("341"), 1);
    // A copy, not a reference, because the list it comes from grows in the loop.
    const TbsTitulo modelo = c->Titulos[0];
    // Starts at 1 since the sample title is already there, which makes 12000 in all. The numbers
    // run from 10000001 to 10011999 and so keep the eight digits of the sample.
    for (int i = 1; i < 12000; ++i) {
        TbsTitulo t = modelo;
        t.NossoNumero = QString::number(10000000 + i);
        t.SeuNumero = QStringLiteral("PED-%1").arg(i);
        c->Titulos.Add(t);
    }
    c->NomeArquivo = path("GRANDE.REM");
    ASSERT_TRUE(CnabDriver::gerarRemessa(*c));
    FileRecords emMemoria;
    Remessa400Banco341::gerar(CnabBanco341(), *c, emMemoria);
    // 12000 titles plus the header and the trailer.
    ASSERT_EQ(emMemoria.size(), 12002);
    const QByteArray written = readBytes(c->NomeArquivo);
    // 12002 records of 400 characters and a CR LF come to 4,824,804 bytes, above the 4,194,304
    // asked for here. A smaller batch might no longer reach the disk in several blocks.
    EXPECT_GT(written.size(), 4 << 20);
    // EXPECT_TRUE on the comparison keeps a failure from printing megabytes of data.
    EXPECT_TRUE(written == emMemoria.bytes());

    // One title of another bank among those of 341. At index 11000 it comes after more than 4.4
    // million bytes of records, so much of the file has been produced by the time it is refused.
    c->Titulos[11000].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("237"));
    EXPECT_THROW(CnabDriver::gerarRemessa(*c), CnabError);
    EXPECT_TRUE(readBytes(c->NomeArquivo) == written);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("GRANDE.REM")});
}

// Tries four batches that must not be written against one target. Faulty data ends in a CnabError,
// while a layout or bank without a writer only returns false; in each case the target must keep
// its bytes, which is checked once at the end.
TEST_F(CnabDriverTest, a_refused_or_declined_remittance_leaves_the_previous_file_in_place)
{
    const QString target = path("remessa.rem");
    put(target, "previous file\r\n");

    auto refused = lote341(QStringLiteral("341"));
    refused->NomeArquivo = target;
    // Nine digits, where the sample has eight.
    refused->Titulos[1].NossoNumero = QStringLiteral("123456789");
    EXPECT_THROW(CnabDriver::gerarRemessa(*refused), CnabError);

    auto declined = lote104Cnab400();
    declined->NomeArquivo = target;
    declined->LayoutArquivo = laOutro;
    EXPECT_FALSE(CnabDriver::gerarRemessa(*declined));

    TbsCobranca empty;
    empty.NomeArquivo = target;
    // Caught by hand because the message is compared as well, which EXPECT_THROW cannot do.
    try {
        CnabDriver::gerarRemessa(empty);
        ADD_FAILURE() << "an empty batch was written";
    } catch (const CnabError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    }

    // All titles carry bank 237 here, so the batch is declined; a single 237 title in a batch of
    // 341 throws instead, as the large remittance test shows.
    auto noFiles = lote341(QStringLiteral("237"));
    noFiles->NomeArquivo = target;
    EXPECT_FALSE(CnabDriver::gerarRemessa(*noFiles)); // a bank that writes no remittance

    EXPECT_EQ(readBytes(target), QByteArray("previous file\r\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("remessa.rem")}); // no temporary left behind
}

TEST_F(CnabDriverTest, saving_refuses_lines_that_are_no_records_and_keeps_the_target)
{
    const QString target = path("remessa.rem");
    put(target, "previous file\r\n");
    const QString good(400, u'0');
    QString accented = good;
    accented[17] = QChar(0xe9);
    // Expected places count from 1. A short line is reported at its first missing column, so 399
    // characters give column 400 and 239 give 240; the character at index 17 gives column 18. The
    // é is refused on saving although it would fit in one byte.
    const struct {
        QStringList lines;
        int line, column;
    } cases[] = {
        {{good, good.left(399)}, 2, 400},
        {{good, accented}, 2, 18},
        {{good.left(239)}, 1, 240},
    };
    for (const auto &c : cases) {
        try {
            CnabFile::save(target, c.lines);
            ADD_FAILURE() << "saved";
        } catch (const CnabError &e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
        }
    }
    EXPECT_EQ(readBytes(target), QByteArray("previous file\r\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("remessa.rem")});

    // Line feeds alone are read as well as CR LF.
    const QString lf = path("lf.ret");
    // Only the copy in the temporary folder loses its carriage returns; the lines loaded from it
    // must equal those of the untouched fixture.
    put(lf, readBytes(fixturePath(QStringLiteral("retorno240_104.ret"))).replace("\r\n", "\n"));
    EXPECT_EQ(linesOf(CnabFile::load(lf)), fixtureLines(QStringLiteral("retorno240_104.ret")));

    // Blank lines or an end-of-file mark after the trailer are not records.
    for (const QByteArray &tail : {QByteArray("\r\n"), QByteArray("\r\n\r\n"), QByteArray("\x1a"),
                                   QByteArray("\r\n\x1a")}) {
        for (const char *file : {"retorno400_341.ret", "retorno240_104.ret"}) {
            SCOPED_TRACE(file);
            TbsCobranca c;
            c.NomeArquivo = path("cauda.ret");
            put(c.NomeArquivo, readBytes(fixturePath(QString::fromLatin1(file))) + tail);
            // Loading must already drop the tail. The driver then reads the same file, to show
            // that no stray line reaches the bank's reader.
            EXPECT_EQ(linesOf(CnabFile::load(c.NomeArquivo)), fixtureLines(QString::fromLatin1(file)));
            ASSERT_TRUE(CnabDriver::lerRetorno(c));
            EXPECT_GE(c.Titulos.Count(), 2);
        }
    }
}

TEST_F(CnabDriverTest, return_files_are_dispatched_by_their_layout_and_bank)
{
    const std::pair<const char *, TLayoutArquivo> files[] = {
        {"retorno400_341.ret", laCNAB400}, {"retorno400_653.ret", laCNAB400},
        {"retorno400_104.ret", laCNAB400}, {"retorno240_104.ret", laCNAB240}};
    for (const auto &[file, layout] : files) {
        SCOPED_TRACE(file);
        TbsCobranca c;
        c.NomeArquivo = fixturePath(QString::fromLatin1(file));
        c.TipoMovimento = tmRemessa;
        // The layout is preset to the opposite of the file's, and the movement type to a
        // remittance, so the checks below pass only if the driver sets both from the file.
        c.LayoutArquivo = layout == laCNAB400 ? laCNAB240 : laCNAB400;
        ASSERT_TRUE(CnabDriver::lerRetorno(c));
        EXPECT_EQ(c.LayoutArquivo, layout);
        EXPECT_EQ(c.TipoMovimento, tmRetorno);
        EXPECT_EQ(c.NumeroArquivo, 42);
        EXPECT_GE(c.Titulos.Count(), 2);
        // The reader of the header's bank filled the titles.
        const QString banco = c.Titulos[0].Cedente.ContaBancaria.Banco.Codigo();
        // The fixture names end in the bank's number, so "retorno400_653.ret" must give titles of
        // bank 653.
        EXPECT_TRUE(QString::fromLatin1(file).contains(banco));
    }
}

TEST_F(CnabDriverTest, short_or_missing_return_files)
{
    TbsCobranca c;
    c.NomeArquivo = path("nao-existe.ret");
    try {
        CnabDriver::lerRetorno(c);
        ADD_FAILURE() << "read";
    } catch (const CnabError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O arquivo %1 não foi localizado").arg(c.NomeArquivo));
    }

    // Two lines are no return: false, and the titles held so far stay.
    const QStringList lines = fixtureLines(QStringLiteral("retorno400_341.ret"));
    c.NomeArquivo = path("curto.ret");
    // Just the first and fourth lines of the fixture, one fewer than the three-line file further
    // down that does count as a return.
    put(c.NomeArquivo, (lines[0] + QStringLiteral("\r\n") + lines[3] + QStringLiteral("\r\n")).toLatin1());
    c.Titulos.Add(TbsTitulo());
    // Not the layout of these 400-character lines, so the check below shows that a rejected file
    // leaves the batch's layout alone.
    c.LayoutArquivo = laCNAB240;
    EXPECT_FALSE(CnabDriver::lerRetorno(c));
    EXPECT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);

    // A bank whose rule reads no returns ends with an empty batch, no error.
    QString header = lines[0];
    // Index 76 is column 77: columns 77 to 79 of the header hold the bank code by which the driver
    // picks the reader. Three characters replace three, so the record keeps its length.
    header.replace(76, 3, QStringLiteral("237"));
    put(c.NomeArquivo, (header + QStringLiteral("\r\n") + lines[1] + QStringLiteral("\r\n") + lines[3]).toLatin1());
    EXPECT_TRUE(CnabDriver::lerRetorno(c));
    // The title added before the short file is gone: a return that is accepted replaces the
    // titles, even with none.
    EXPECT_EQ(c.Titulos.Count(), 0);
}

// Lines in memory are taken as a file holds them, a byte a character: the
// Latin-1 characters read as they stand, and one no file could hold is
// refused at its place.
TEST_F(CnabDriverTest, lines_in_memory_are_read_as_a_file_would_hold_them)
{
    QStringList lines = fixtureLines(QStringLiteral("retorno400_341.ret"));
    // Four characters for four, so the record keeps its 400 columns and the fields after the name
    // do not shift.
    lines[1].replace(324, 4, QStringLiteral("JOÃO"));
    TbsCobranca c;
    ASSERT_TRUE(CnabDriver::lerRetorno(c, lines));
    EXPECT_EQ(c.Titulos[0].Sacado.Nome, QStringLiteral("JOÃO DA SILVA"));

    lines[1][330] = QChar(0x141);
    try {
        CnabDriver::lerRetorno(c, lines);
        FAIL() << "read";
    } catch (const CnabError &e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.column(), 331);
    }
    // The refused read must not disturb the titles of the earlier good one.
    EXPECT_EQ(c.Titulos[0].Sacado.Nome, QStringLiteral("JOÃO DA SILVA"));
}

TEST(RelatorioCobranca, reports_the_file_data_and_each_title)
{
    TbsCobranca c;
    c.NomeArquivo = QStringLiteral("retorno400_341.ret");
    // The lines are passed in memory; NomeArquivo serves here as the fixture's name and as the
    // text the report prints.
    ASSERT_TRUE(CnabDriver::lerRetorno(c, fixtureLines(c.NomeArquivo)));
    TbsTitulo &liquidado = c.Titulos[0];
    liquidado.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    liquidado.Sacado.TipoInscricao = tiPessoaFisica;
    liquidado.Sacado.NumeroCPFCGC = QStringLiteral("12345678909");
    liquidado.Instrucoes = QStringList{QStringLiteral("Linha um"), QStringLiteral("Linha dois")};
    // With a discount date the report shows the amount as a discount per day; the date is cleared
    // further down to get the plain discount line from the same title.
    c.Titulos[1].DataDesconto = QDate(2026, 1, 5);

    const QStringList r = RelatorioCobranca::gerar(c);
    const QString igual(80, u'=');
    const QStringList header{igual, QString(), QStringLiteral("Nome do arquivo  : retorno400_341.ret"),
                             QStringLiteral("Número do arquivo: 42"), QStringLiteral("Data do arquivo  : 17/12/2025"),
                             QStringLiteral("Layout do arquivo: CNAB400"), QStringLiteral("Tipo de movimento: Retorno"),
                             QString(), igual};
    EXPECT_EQ(r.mid(0, 9), header);

    // Matches whole entries, not parts of them, so the leading blanks and the padding before the
    // colons matter.
    auto has = [&r](const QString &line) { return r.contains(line); };
    // 1234.56 - 2.50 - 10.50 + 0.41 + 123.45
    EXPECT_TRUE(has(QStringLiteral("Tipo ocorrência  : O título foi liquidado")));
    EXPECT_TRUE(has(QStringLiteral("Valor documento  : 1.234,56")));
    EXPECT_TRUE(has(QStringLiteral("Valor do crédito : 1.345,42")));
    EXPECT_TRUE(has(QStringLiteral("Nosso número     : 12345678-")
                    + QString(liquidado.DigitoNossoNumero())));
    EXPECT_TRUE(has(QStringLiteral(" Nome / CPF      : JOAO DA SILVA / 123.456.789-09")));
    EXPECT_TRUE(has(QStringLiteral(" Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 0057 / 12345-7")));
    EXPECT_TRUE(has(QStringLiteral(" Código cedente  : 12345-7")));
    // Both instructions share one entry of the report, joined by CR LF.
    EXPECT_TRUE(has(QStringLiteral("Linha um\r\nLinha dois")));
    EXPECT_TRUE(has(QStringLiteral("Desconto até     : 05/01/2026")));
    EXPECT_TRUE(has(QStringLiteral("Vr. desconto/dia : 5,00")));
    EXPECT_FALSE(has(QStringLiteral("Valor desconto   : 5,00")));

    c.Titulos[1].DataDesconto = QDate();
    // A new report is made, since r still holds the one from before the date was cleared.
    EXPECT_TRUE(RelatorioCobranca::gerar(c).contains(QStringLiteral("Valor desconto   : 5,00")));
    EXPECT_EQ(r.last(), QString(80, u'-'));
}

} // namespace
