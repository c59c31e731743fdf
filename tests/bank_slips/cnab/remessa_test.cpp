// Remittance writers against expected files built field by field from the
// record tables (tests/fixtures/bank_slips/cnab/make_fixtures.py), the rules
// every written file keeps, and what a writer refuses.

#include "cnabbankrules.h"
#include "cnaberror.h"
#include "cnabtestdata.h"
#include "remessa240banco104.h"
#include "remessa400banco104.h"
#include "remessa400banco341.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bank_slips;
using namespace bank_slips::cnab;
using namespace cnabtest;

namespace {

// Every line of the right length in ASCII, and the record numbers counting up.
void expectWellFormed(const QStringList &lines, int length)
{
    // An ASSERT in this helper leaves only the helper, so the calling test goes on with its next
    // file.
    ASSERT_FALSE(lines.isEmpty());
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(lines[i].size(), length);
        for (QChar c : lines[i])
            ASSERT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7f);
        // In the 400-column files the last six columns hold the record number, the header being 1.
        if (length == 400) {
            EXPECT_EQ(lines[i].right(6).toInt(), i + 1);
        }
    }
    // A 240-column file has two headers in front and two trailers behind, and only the lines
    // between them are numbered, from 1, in columns 9 to 13. In a file of eight lines, indexes 2
    // to 5 carry 1 to 4, the lot trailer says 6 and the file trailer 8.
    if (length == 240) {
        const int n = int(lines.size());
        for (int i = 2; i < n - 2; ++i)
            EXPECT_EQ(lines[i].mid(8, 5).toInt(), i - 1);
        EXPECT_EQ(lines[n - 2].mid(17, 6).toInt(), n - 2); // lot trailer: the lines before it
        EXPECT_EQ(lines[n - 1].mid(23, 6).toInt(), n);     // file trailer: every line
    }
}

// The writing is kept as a function so that it runs inside the loop, under the trace that names
// its file.
struct Golden {
    const char *file;
    int length;
    std::function<QStringList()> write;
};

TEST(Remessa, every_writer_matches_its_expected_file_and_keeps_the_file_rules)
{
    // Banks 341 and 653 go through the same writer and differ in the rules object passed to it.
    // The lambdas hold these two by reference, so they must outlive the loop.
    CnabBanco341 itau;
    CnabBanco653 b653;
    const Golden goldens[] = {
        {"remessa400_341.rem", 400, [&] {
             FileRecords out;
             Remessa400Banco341::gerar(itau, *lote341(QStringLiteral("341")), out);
             return linesOf(out);
         }},
        {"remessa400_653.rem", 400, [&] {
             FileRecords out;
             Remessa400Banco341::gerar(b653, *lote341(QStringLiteral("653"), 1), out);
             return linesOf(out);
         }},
        {"remessa240_104.rem", 240, [] {
             FileRecords out;
             Remessa240Banco104::gerar(*lote104Cnab240(), out);
             return linesOf(out);
         }},
        {"remessa400_104.rem", 400, [] {
             FileRecords out;
             Remessa400Banco104::gerar(*lote104Cnab400(), out);
             return linesOf(out);
         }},
    };
    for (const Golden &g : goldens) {
        SCOPED_TRACE(g.file);
        const QStringList written = g.write();
        const QStringList expected = fixtureLines(QString::fromLatin1(g.file));
        // The loop below indexes both lists with one counter, so differing line counts have to
        // stop the test here.
        ASSERT_EQ(written.size(), expected.size());
        for (int i = 0; i < written.size(); ++i) {
            if (written[i] == expected[i])
                continue;
            // col ends as the number of leading characters that agree, so col + 1 is the first
            // differing column as the record tables count them.
            int col = 0;
            while (col < written[i].size() && written[i][col] == expected[i][col])
                ++col;
            ADD_FAILURE() << "line " << i + 1 << " differs from column " << col + 1 << ":\n"
                          << qPrintable(written[i].mid(col, 30)) << "\n" << qPrintable(expected[i].mid(col, 30));
        }
        // Runs after a mismatch too, since ADD_FAILURE does not stop the test: a broken sequence
        // number shows up along with the differing line.
        expectWellFormed(written, g.length);
    }
}

TEST(Remessa, cnab400_details_carry_the_edge_values_where_the_bank_reads_them)
{
    FileRecords records;
    Remessa400Banco341::gerar(CnabBanco341(), *lote341(QStringLiteral("341")), records);
    QStringList out = linesOf(records);
    // Header, two titles at one line each, trailer. The offsets below count from 0, so mid(173, 6)
    // is columns 174 to 179.
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[1].mid(173, 6), QStringLiteral("000000"));        // no discount date
    EXPECT_EQ(out[2].mid(126, 13), QStringLiteral("0000000001050")); // 10.5
    EXPECT_EQ(out[1].mid(274, 40).trimmed(), QStringLiteral("RUA DAS ACACIAS 120"));
    EXPECT_EQ(out[1].mid(326, 8), QStringLiteral("79002000"));      // short postcode
    // The trailer is a numbered record like the others, the fourth of four.
    EXPECT_EQ(out[3].right(6), QStringLiteral("000004"));
}

// Names, addresses, instruction lines and the assignor's reference are text:
// cut to their width as the layouts write them (the leftmost characters).
TEST(Remessa, text_fields_keep_their_leftmost_characters)
{
    // Each value is longer than the field it goes to, and the first two carry accents, so the
    // tests see the accents replaced and the cut made together.
    const QString nome = QStringLiteral("Frigorífico e Açougue Vale do Araguaia Comércio de Carnes");
    const QString rua = QStringLiteral("Rodovia Belém-Brasília, quilômetro 1234, margem direita");
    const QString seuNumero = QStringLiteral("PEDIDO-2024-000000000123456");
    {
        auto c = lote341(QStringLiteral("341"));
        // Only the first title is changed, and its detail is line index 1, just after the header.
        TbsTitulo &t = c->Titulos[0];
        t.Sacado.Nome = nome;
        t.Sacado.Endereco.Rua = rua;
        t.SeuNumero = seuNumero;
        t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("X7");
        FileRecords records;
        Remessa400Banco341::gerar(CnabBanco341(), *c, records);
        QStringList out = linesOf(records);
        // The thirtieth character happens to be a space, so the expected text ends in one; it
        // belongs to the name and is not padding.
        EXPECT_EQ(out[1].mid(234, 30), QStringLiteral("FRIGORIFICO E ACOUGUE VALE DO "));
        EXPECT_EQ(out[1].mid(274, 40), QStringLiteral("RODOVIA BELEM-BRASILIA, QUILOMETRO 1234,"));
        // 25 of the 27 characters fit: the reference loses its final "56" and no error is raised,
        // unlike the numeric fields below.
        EXPECT_EQ(out[1].mid(37, 25), QStringLiteral("PEDIDO-2024-0000000001234"));
        // a two-character account digit keeps its first character
        EXPECT_EQ(out[1].mid(28, 1), QStringLiteral("X"));
    }
    {
        auto c = lote104Cnab400();
        TbsTitulo &t = c->Titulos[0];
        t.Instrucoes = QStringList{QStringLiteral("Protestar 10 dias"), QStringLiteral("Multa 2%"),
                                   QStringLiteral("Não receber após vencimento")};
        t.SeuNumero = seuNumero;
        t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("45");
        FileRecords records;
        Remessa400Banco104::gerar(*c, records);
        QStringList out = linesOf(records);
        // The instruction lines are joined with single spaces and the result is cut at 30: 17 + 1
        // + 8 + 1 leaves three characters for the last line, "NAO".
        EXPECT_EQ(out[1].mid(76, 30), QStringLiteral("PROTESTAR 10 DIAS MULTA 2% NAO"));
        EXPECT_EQ(out[1].mid(110, 10), QStringLiteral("PEDIDO-202"));
        // The account digit stands in the detail and in the file header, and both must show the
        // first character of "45".
        EXPECT_EQ(out[1].mid(32, 1), QStringLiteral("4"));
        EXPECT_EQ(out[0].mid(41, 1), QStringLiteral("4"));
    }
}

TEST(Remessa, cnab240_segments_carry_interest_discount_protest_and_write_off_codes)
{
    FileRecords records;
    Remessa240Banco104::gerar(*lote104Cnab240(), records);
    QStringList out = linesOf(records);
    // Two headers, two lines for each of the two titles, two trailers.
    ASSERT_EQ(out.size(), 8);
    // These refer to strings inside out, which is assigned again further down; use them only
    // before that.
    const QString &p1 = out[2], &q1 = out[3], &p2 = out[4], &q2 = out[5];
    EXPECT_EQ(out[0].mid(191, 13), QStringLiteral("REMESSA-TESTE"));
    // One digit of code, then the date as ddmmyyyy: 1 and 16/01/2026.
    EXPECT_EQ(p1.mid(117, 9), QStringLiteral("116012026"));          // interest with its date
    // Code 4 goes with neither date nor amount: the 23 columns after it are zeros.
    EXPECT_EQ(p2.mid(117, 24), QStringLiteral("4") + QString(23, u'0'));
    EXPECT_EQ(p2.mid(141, 9), QStringLiteral("100000000"));          // discount without a date
    EXPECT_EQ(p1.mid(220, 3), QStringLiteral("110"));                // protest 10 days after due
    EXPECT_EQ(p2.mid(220, 3), QStringLiteral("300"));                // protest on the due date
    // Code 1 followed by a three-digit count of days, 030; the protest field above has only two
    // digits for its days.
    EXPECT_EQ(p2.mid(223, 4), QStringLiteral("1030"));               // write-off 30 days after
    EXPECT_EQ(q1.at(17), u'9');                                       // payer of another kind
    // Both lines of a title must carry the same code in columns 16 and 17.
    EXPECT_EQ(p2.mid(15, 2), QStringLiteral("31"));
    EXPECT_EQ(q2.mid(15, 2), QStringLiteral("31"));

    auto one = lote104Cnab240();
    one->Titulos.Remove(&one->Titulos[1]);
    // Writes into the records already filled above; the six lines expected below show that a
    // writer replaces what was there and does not append to it.
    Remessa240Banco104::gerar(*one, records);
    out = linesOf(records);
    ASSERT_EQ(out.size(), 6);
    EXPECT_EQ(out[4].mid(17, 6), QStringLiteral("000004"));
    EXPECT_EQ(out[5].mid(23, 6), QStringLiteral("000006"));
}

// One batch that cannot be written: how to build it, which writer gets it and how the error must
// begin.
struct Refusal {
    const char *what;
    std::function<std::unique_ptr<TbsCobranca>()> batch;
    std::function<void(const TbsCobranca &, FileRecords &)> write;
    QString message; // the start of the message
    int line = 0;    // where the refused field sits (0: not a field's refusal)
    int column = 0;
};

// The three wrappers give the writers one signature; only the 341 writer also takes a rules
// object.
void write341(const TbsCobranca &c, FileRecords &out) { Remessa400Banco341::gerar(CnabBanco341(), c, out); }
void write240(const TbsCobranca &c, FileRecords &out) { Remessa240Banco104::gerar(c, out); }
void write400(const TbsCobranca &c, FileRecords &out) { Remessa400Banco104::gerar(c, out); }

// Returns a factory that builds a fresh batch and applies the change to its last title, so cases
// never share a batch and the faulty title is not the first one written. Make and change are
// captured by value because the factory is called after this function has returned.
template<typename F>
std::function<std::unique_ptr<TbsCobranca>()> changed(std::unique_ptr<TbsCobranca> (*make)(), F change)
{
    return [make, change] {
        auto c = make();
        change(c->Titulos[c->Titulos.Count() - 1]);
        return c;
    };
}

// changed() takes a pointer to a function without arguments, and lote341 needs the bank code.
std::unique_ptr<TbsCobranca> make341() { return lote341(QStringLiteral("341")); }

TEST(Remessa, refuses_what_the_layout_cannot_say_instead_of_writing_a_wrong_file)
{
    // The errors identify a title by its two numbers; these are the last title of the 341 batch
    // and of the 400-column batch of bank 104. A case that alters one of the numbers spells out
    // the altered text itself.
    const QString titulo2 = QStringLiteral("Título (Nosso número: 87654321 / Seu número: PED-1002)");
    const QString titulo400 = QStringLiteral("Título (Nosso número: 1234567890 / Seu número: PED-3001)");
    const QString caixa400 = titulo400 + QStringLiteral(": o layout CNAB400 do banco 104 ");
    const Refusal cases[] = {
        {"title of another bank", changed(make341, [](TbsTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("237")); }),
         write341, QStringLiteral("Titulo não pertence ao banco 341 - Banco Itaú S.A.")},
        {"occurrence outside the table", changed(make341, [](TbsTitulo &t) { t.TipoOcorrencia = toRemessaConcederDesconto; }),
         write341, QStringLiteral("Ocorrência inválida em remessa - Nosso número: 87654321 / Seu número: PED-1002")},
        {"our-number of nine significant digits", changed(make341, [](TbsTitulo &t) { t.NossoNumero = QStringLiteral("187654321"); }),
         write341, QStringLiteral("Título (Nosso número: 187654321 / Seu número: PED-1002): campo NossoNumero (posições 63 a 70"), 3, 63},
        {"two significant characters in the zero-filled account digit of CNAB 240",
         changed(lote104Cnab240, [](TbsTitulo &t) { t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("12"); }),
         write240, QStringLiteral("Título (Nosso número: 12345678902 / Seu número: 2002): campo Cedente.ContaBancaria.DigitoConta"), 5, 36},
        {"seu número of twelve significant characters where CNAB 240 zero-fills it",
         changed(lote104Cnab240, [](TbsTitulo &t) { t.SeuNumero = QStringLiteral("123456789012"); }),
         write240, QStringLiteral("Título (Nosso número: 12345678902 / Seu número: 123456789012): campo SeuNumero (posições 63 a 73")},
        {"agency of five digits", changed(lote104Cnab240, [](TbsTitulo &t) { t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("123456"); }),
         write240, QStringLiteral("Título (Nosso número: 12345678902 / Seu número: 2002): campo Cedente.ContaBancaria.CodigoAgencia")},
        {"240 title of another bank", changed(lote104Cnab240, [](TbsTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341")); }),
         write240, QStringLiteral("O título (Nosso Número: 12345678902) não pertence ao banco 104 (Caixa Econ. Federal)")},
        {"protest beyond 99 days", changed(lote104Cnab240, [](TbsTitulo &t) { t.DataProtesto = t.DataVencimento.addDays(100); }),
         write240, QStringLiteral("Título (Nosso número: 12345678902 / Seu número: 2002): campo DiasProtesto")},
        {"write-off sent as a registration", changed(lote104Cnab400, [](TbsTitulo &t) { t.TipoOcorrencia = toRemessaBaixar; }),
         write400, caixa400 + QStringLiteral("só registra títulos")},
        {"due-date change sent as a registration", changed(lote104Cnab400, [](TbsTitulo &t) { t.TipoOcorrencia = toRemessaAlterarVencimento; }),
         write400, caixa400 + QStringLiteral("só registra títulos")},
        {"amounts the layout would drop", changed(lote104Cnab400, [](TbsTitulo &t) {
             // Two amounts are set because the message must list everything the layout would drop,
             // not only the first.
             t.ValorMoraJuros = Currency::fromCents(10);
             t.ValorAbatimento = Currency::fromCents(5);
         }),
         write400, caixa400 + QStringLiteral("não transmite juros, abatimento")},
    };
    for (const Refusal &r : cases) {
        SCOPED_TRACE(r.what);
        // Built outside the try, so an error in making the batch is not taken for the refusal
        // under test.
        const auto batch = r.batch();
        FileRecords out;
        try {
            r.write(*batch, out);
            ADD_FAILURE() << "written";
        } catch (const CnabError &e) {
            EXPECT_TRUE(e.message().startsWith(r.message)) << e.what();
            // Refusals about the title as a whole have no position to check, so the line and
            // column are compared only where the case gives them.
            if (r.line > 0) {
                EXPECT_EQ(e.line(), r.line);
                EXPECT_EQ(e.column(), r.column);
                EXPECT_TRUE(e.message().contains(QStringLiteral(", linha %1)").arg(r.line))) << e.what();
            }
        }
    }
}

// The layout comes from the batch's LayoutArquivo and not from the caller; one without a writer
// gives false and no exception.
TEST(Remessa, bank_104_writes_by_the_batch_layout_and_nothing_for_another)
{
    CnabBanco104 caixa;
    FileRecords out;
    auto c = lote104Cnab240();
    EXPECT_TRUE(caixa.GerarRemessa(*c, out));
    EXPECT_EQ(out.recordLength(), 240);
    c = lote104Cnab400();
    // The same records go from 240 to 400 columns without being cleared in between.
    EXPECT_TRUE(caixa.GerarRemessa(*c, out));
    EXPECT_EQ(out.recordLength(), 400);
    c->LayoutArquivo = laOutro;
    // Without this the records of the previous file would still be there, and the empty check
    // could not tell whether the refused call wrote anything.
    out.clear();
    EXPECT_FALSE(caixa.GerarRemessa(*c, out));
    EXPECT_TRUE(out.isEmpty());
}

} // namespace
