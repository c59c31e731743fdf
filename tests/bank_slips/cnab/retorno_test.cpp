// Return readers on sample files built field by field from the record
// tables, and malformed files: each refused with its line and column, and
// the batch left exactly as it was.

#include "cnabbankrules.h"
#include "cnabdriver.h"
#include "cnaberror.h"
#include "cnabtestdata.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bank_slips;
using namespace bank_slips::cnab;
using namespace cnabtest;

namespace {

// Reads one sample file through the rule it is given, without going through CnabDriver, and hands
// the filled batch to the caller as its owner. A refusal surfaces as an exception that fails the
// calling test, so the result of LerRetorno is not looked at here.
std::unique_ptr<TbsCobranca> ler(const BankRule &regra, const char *fixture)
{
    auto c = std::make_unique<TbsCobranca>();
    c->NomeArquivo = QString::fromLatin1(fixture);
    regra.LerRetorno(*c, fileLines(fixtureLines(QString::fromLatin1(fixture))));
    return c;
}

// Both fixtures carry the same data laid out for two banks, so one set of expectations serves
// both. The bank code is the one value that differs, which is why it is taken from the rule and
// not written out. A field added to one fixture must be added to the other as well.
TEST(Retorno, cnab400_of_banks_341_and_653_reads_every_field_of_each_title)
{
    registrarRegrasCnab();
    const CnabBanco341 b341;
    const CnabBanco653 b653;
    const std::pair<const BankRule *, const char *> cases[] = {{&b341, "retorno400_341.ret"},
                                                               {&b653, "retorno400_653.ret"}};
    for (const auto &[regra, fixture] : cases) {
        SCOPED_TRACE(fixture);
        const auto c = ler(*regra, fixture);
        EXPECT_EQ(c->NumeroArquivo, 42);
        EXPECT_EQ(c->DataArquivo.date(), QDate(2025, 12, 17));
        // This has to be an ASSERT: the lines below index titles 0 and 1, and going on with a
        // shorter list would reach past its end.
        ASSERT_EQ(c->Titulos.Count(), 2);

        const TbsTitulo &a = c->Titulos[0];
        EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), regra->CodigoBanco());
        EXPECT_EQ(a.Cedente.Nome, QStringLiteral("FRIGORIFICO BOA VISTA"));
        EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
        EXPECT_EQ(a.Cedente.NumeroCPFCGC, QStringLiteral("12345678000195"));
        EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("0057"));
        EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, QStringLiteral("12345"));
        EXPECT_EQ(a.Cedente.CodigoCedente, QStringLiteral("12345"));
        EXPECT_EQ(a.Cedente.DigitoCodigoCedente, QStringLiteral("7"));
        EXPECT_EQ(a.SeuNumero, QStringLiteral("PED-1001"));
        EXPECT_EQ(a.NossoNumero, QStringLiteral("12345678"));
        EXPECT_EQ(a.Carteira, QStringLiteral("109"));
        EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
        EXPECT_EQ(a.EspecieDocumento, edDuplicataMercantil);
        // Amounts are whole cents in the file, with no decimal separator: 123456 is 1234.56.
        EXPECT_EQ(a.ValorDocumento, Currency::fromCents(123456));
        EXPECT_EQ(a.ValorDespesaCobranca, Currency::fromCents(250));
        EXPECT_EQ(a.ValorAbatimento, Currency::fromCents(1050));
        // The 41 cents also serve the second title, which expects zero here. A reader that carried
        // values from one detail to the next would show 41 there.
        EXPECT_EQ(a.ValorMoraJuros, Currency::fromCents(41));
        EXPECT_EQ(a.ValorOutrosCreditos, Currency::fromCents(12345)); // blanks around it
        EXPECT_EQ(a.DataCredito, QDate(2026, 1, 16));
        EXPECT_EQ(a.Sacado.Nome, QStringLiteral("JOAO DA SILVA"));
        EXPECT_EQ(a.Sacado.TipoInscricao, tiOutro);

        const TbsTitulo &b = c->Titulos[1];
        EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroConfirmado);
        EXPECT_EQ(b.Cedente.TipoInscricao, tiPessoaFisica);
        EXPECT_EQ(b.EspecieDocumento, edOutros); // blank kind
        EXPECT_EQ(b.ValorDesconto, Currency::fromCents(500));
        EXPECT_EQ(b.ValorIOF, Currency::fromCents(12));
        EXPECT_EQ(b.ValorMoraJuros, Currency()); // nothing of the first title
        EXPECT_FALSE(b.DataCredito.isValid());
    }
}

// Feeds a well-formed file of bank 653 to the rule of bank 341. The whole message is compared, so
// the wording and the bank's name are both pinned.
TEST(Retorno, a_return_of_another_bank_is_refused_by_name)
{
    TbsCobranca c;
    try {
        CnabBanco341().LerRetorno(c, fileLines(fixtureLines(QStringLiteral("retorno400_653.ret"))));
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below never mistakes it for a refusal.
        FAIL() << "read";
    } catch (const CnabError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A."));
    }
}

TEST(Retorno, cnab400_of_bank_104_reads_its_three_digit_occurrences)
{
    const auto c = ler(CnabBanco104(), "retorno400_104.ret");
    EXPECT_EQ(c->LayoutArquivo, laCNAB400);
    EXPECT_EQ(c->NumeroArquivo, 42);
    ASSERT_EQ(c->Titulos.Count(), 3);
    const TbsTitulo &a = c->Titulos[0];
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    // The code is kept as three-digit text with its leading zero, next to the occurrence
    // translated into TipoOcorrencia.
    EXPECT_EQ(a.MotivoRejeicaoComando, QStringLiteral("021"));
    EXPECT_EQ(a.NossoNumero, QStringLiteral("1234567890"));
    // Account numbers stay text. Turning them into a number and back would lose the seven leading
    // zeros.
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, QStringLiteral("00000001234"));
    EXPECT_EQ(a.Carteira, QStringLiteral("01"));
    EXPECT_EQ(a.ValorDocumento, Currency::fromCents(250075));
    EXPECT_EQ(a.ValorDespesaCobranca, Currency::fromCents(175));
    EXPECT_EQ(a.DataCredito, QDate(1970, 3, 15)); // year 70 is 1970
    EXPECT_EQ(c->Titulos[1].TipoOcorrencia, toRetornoDadosAlterados);
    EXPECT_EQ(c->Titulos[2].TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_FALSE(c->Titulos[2].DataCredito.isValid());
}

// A title is spread over a T segment and, where there is one, the U segment after it. The three
// titles cover the cases that could mix them up: T with U, T alone, and T with U following a Y
// segment.
TEST(Retorno, cnab240_of_bank_104_gives_each_t_segment_its_own_title)
{
    const auto c = ler(CnabBanco104(), "retorno240_104.ret");
    EXPECT_EQ(c->LayoutArquivo, laCNAB240);
    EXPECT_EQ(c->NumeroArquivo, 42);
    EXPECT_EQ(c->DataArquivo.date(), QDate(2025, 12, 17));
    ASSERT_EQ(c->Titulos.Count(), 3);

    const TbsTitulo &a = c->Titulos[0];
    EXPECT_EQ(a.Cedente.Nome, QStringLiteral("FRIGORIFICO BOA VISTA"));
    EXPECT_EQ(a.Cedente.CodigoCedente, QStringLiteral("0000000000123456"));
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoAgencia, QStringLiteral("5"));
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("104"));
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    // Only blanks may be dropped from this field. The zeros in front belong to the eleven
    // characters the bank sent and have to come back unchanged.
    EXPECT_EQ(a.SeuNumero, QStringLiteral("000PED-2001"));
    EXPECT_EQ(a.DataVencimento, QDate(2026, 1, 15));
    EXPECT_EQ(a.ValorDocumento, Currency::fromCents(150000));
    EXPECT_EQ(a.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(a.Sacado.Nome, QStringLiteral("MARIA CONCEICAO PRADO"));
    EXPECT_EQ(a.ValorDespesaCobranca, Currency::fromCents(250));
    EXPECT_EQ(a.ValorMoraJuros, Currency::fromCents(50));
    EXPECT_EQ(a.ValorOutrosCreditos, Currency::fromCents(12345));
    EXPECT_EQ(a.DataCredito, QDate(2026, 1, 16));

    // Reported without a U segment: none of the first title's amounts.
    const TbsTitulo &b = c->Titulos[1];
    EXPECT_EQ(b.NossoNumero, QStringLiteral("1234567891"));
    EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(b.ValorMoraJuros, Currency());
    EXPECT_EQ(b.ValorOutrosCreditos, Currency());
    EXPECT_FALSE(b.DataCredito.isValid());

    // Read past the Y segment that sits before it.
    const TbsTitulo &d = c->Titulos[2];
    EXPECT_EQ(d.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(d.Sacado.TipoInscricao, tiOutro);
    EXPECT_EQ(d.MotivoRejeicaoComando, QStringLiteral("A1B2"));
    EXPECT_EQ(d.ValorDesconto, Currency::fromCents(100));
    EXPECT_EQ(d.ValorOutrasDespesas, Currency::fromCents(300));
}

// The titles of a return are made when first reached; from then on they are
// titles like any other of the list.
TEST(Retorno, a_title_read_from_a_return_is_the_same_title_at_every_reach)
{
    // Both layouts are run because each has its own way of reading titles, while the list must
    // behave alike for either. Three titles are needed: one to change and remove, one in the
    // middle, and a last one whose place shifts.
    for (const char *fixture : {"retorno240_104.ret", "retorno400_104.ret"}) {
        SCOPED_TRACE(fixture);
        const auto c = ler(CnabBanco104(), fixture);
        ASSERT_GE(c->Titulos.Count(), 3);
        TbsTitulo &primeiro = c->Titulos[0];
        primeiro.NossoNumero = QStringLiteral("ALTERADO");
        // Addresses are compared, not contents: a list that built the title again on each access
        // would hand back an equal-looking object without the change made above.
        EXPECT_EQ(&c->Titulos[0], &primeiro);
        EXPECT_EQ(c->Titulos[0].NossoNumero, QStringLiteral("ALTERADO"));
        EXPECT_EQ(c->Titulos.IndexOf(&primeiro), 0);
        EXPECT_EQ(c->Titulos.FindInstanceOf<TbsTitulo>(), 0);

        // A title not yet reached keeps its place when others go.
        const QString terceiro = ler(CnabBanco104(), fixture)->Titulos[2].NossoNumero;
        // Remove answers the index the title had, here 0. The third title then moves from index 2
        // to 1 and must still be built from its own lines of the file, not from those of the
        // second.
        EXPECT_EQ(c->Titulos.Remove(&primeiro), 0);
        EXPECT_EQ(c->Titulos[1].NossoNumero, terceiro);
        TbsTitulo copia = c->Titulos[1];
        EXPECT_EQ(copia.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("104"));
    }
}

// A batch holding one title and file data of its own, to see that a refused
// file changes none of it.
std::unique_ptr<TbsCobranca> loteAnterior()
{
    // The values are chosen to differ from those of the fixtures: number 7 against 42, and a date
    // in 2024 against 17 December 2025. The layout is CNAB240, so only the 400-column cases can
    // show a change of layout. The name retorno.ret is quoted by some of the expected refusals and
    // must match them.
    auto c = std::make_unique<TbsCobranca>();
    c->NomeArquivo = QStringLiteral("retorno.ret");
    c->NumeroArquivo = 7;
    c->DataArquivo = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
    c->LayoutArquivo = laCNAB240;
    c->TipoMovimento = tmRemessa;
    TbsTitulo t;
    t.NossoNumero = QStringLiteral("SENTINELA");
    c->Titulos.Add(t);
    return c;
}

// Compares against a newly built batch, so the expected values live in loteAnterior alone. The
// title is recognised by its NossoNumero. The ASSERT leaves only this helper, not the calling
// test, and it needs the helper to return void.
void expectUnchanged(const TbsCobranca &c)
{
    const auto before = loteAnterior();
    EXPECT_EQ(c.NumeroArquivo, before->NumeroArquivo);
    EXPECT_EQ(c.DataArquivo, before->DataArquivo);
    EXPECT_EQ(c.LayoutArquivo, before->LayoutArquivo);
    EXPECT_EQ(c.TipoMovimento, before->TipoMovimento);
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].NossoNumero, QStringLiteral("SENTINELA"));
}

// One way to spoil a good file. The fixture is loaded fresh for each case, damage edits its lines
// in place, and what labels the case in the test output. The message is compared as a prefix, so
// it may stop before the wording that is of no interest.
struct Malformed {
    const char *what;
    const char *fixture;
    std::function<void(QStringList &)> damage;
    QString message; // start of the message
};

// Takes the column counted from 1, as the messages do, so the same number can stand in the damage
// and in the expected text. The column must lie between 1 and the length of the line. The line is
// a copy, so the result has to be assigned back.
QString withChar(QString line, int column, QChar c)
{
    line[column - 1] = c;
    return line;
}

TEST(Retorno, malformed_files_are_refused_with_their_place_and_leave_the_batch_as_it_was)
{
    const Malformed cases[] = {
        {"a detail line one short", "retorno400_341.ret", [](QStringList &l) { l[1].chop(1); },
         QStringLiteral("Linha 2, coluna 400: o registro detalhe do retorno deve ter 400 caracteres, mas a linha tem 399")},
        {"a letter in an amount", "retorno400_341.ret", [](QStringList &l) { l[2] = withChar(l[2], 160, u'O'); },
         QStringLiteral("Linha 3, coluna 160 (campo ValorDocumento do registro detalhe do retorno)")},
        {"a letter in the occurrence", "retorno400_104.ret", [](QStringList &l) { l[3] = withChar(l[3], 81, u'x'); },
         QStringLiteral("Linha 4, coluna 81 (campo TipoOcorrencia")},
        {"an impossible credit date", "retorno400_104.ret", [](QStringList &l) { l[1].replace(293, 6, QStringLiteral("310270")); },
         QStringLiteral("Linha 2, coluna 294 (campo DataCredito")},
        {"a 400 file cut before its trailer", "retorno400_341.ret", [](QStringList &l) { l.removeLast(); },
         QStringLiteral("Linha 3: o arquivo está incompleto")},
        {"a 240 file cut before its trailers", "retorno240_104.ret", [](QStringList &l) { l.removeLast(); },
         QStringLiteral("Linha 9: o arquivo está incompleto")},
        {"a first line of 239 characters", "retorno240_104.ret", [](QStringList &l) { l[0].chop(1); },
         QStringLiteral("retorno.ret não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400")},
        {"a T segment one short", "retorno240_104.ret", [](QStringList &l) { l[4].chop(1); },
         QStringLiteral("Linha 5, coluna 240: o registro deve ter 240 caracteres")},
        {"a U segment with no T before it", "retorno240_104.ret", [](QStringList &l) { l.removeAt(6); },
         QStringLiteral("Linha 7, coluna 14: segmento U sem o segmento T")},
        {"a letter in a U amount", "retorno240_104.ret", [](QStringList &l) { l[3] = withChar(l[3], 30, u'Z'); },
         QStringLiteral("Linha 4, coluna 30 (campo ValorMoraJuros do registro segmento U)")},
        {"an impossible due date", "retorno240_104.ret", [](QStringList &l) { l[2].replace(73, 8, QStringLiteral("30022026")); },
         QStringLiteral("Linha 3, coluna 74 (campo DataVencimento do registro segmento T)")},
        {"a remittance header", "retorno240_104.ret", [](QStringList &l) { l[0] = withChar(l[0], 143, u'1'); },
         QStringLiteral("retorno.ret não é um arquivo de retorno de cobrança com layout CNAB240")},
        {"a lot that is not a collection return", "retorno240_104.ret", [](QStringList &l) { l[1] = withChar(l[1], 9, u'R'); },
         QStringLiteral("Este não é um lote de retorno de cobrança")},
        {"a header of another record type", "retorno240_104.ret", [](QStringList &l) { l[0] = withChar(l[0], 8, u'1'); },
         QStringLiteral("Este não é um registro HEADER válido")},
        {"a bank without files", "retorno400_341.ret", [](QStringList &l) { l[0].replace(76, 3, QStringLiteral("999")); },
         QStringLiteral("Processamento de arquivos remessa / retorno para o banco 999 não está disponível")},
    };
    for (const Malformed &m : cases) {
        SCOPED_TRACE(m.what);
        QStringList lines = fixtureLines(QString::fromLatin1(m.fixture));
        m.damage(lines);
        auto c = loteAnterior();
        try {
            // These cases go through the driver, which must find the bank in the file itself; the
            // case with 999 in columns 77 to 79 depends on that.
            CnabDriver::lerRetorno(*c, lines);
            // ADD_FAILURE does not return, unlike FAIL, so the batch is still checked and the
            // remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const BankSlipError &e) {
            EXPECT_TRUE(e.message().startsWith(m.message)) << e.what();
        }
        expectUnchanged(*c);
    }
}

// The same damage appears in the table above, but there the driver refuses it with a message of
// its own. Calling the rule directly reaches its own length check, which names the 239 characters
// it found.
TEST(Retorno, bank_104_refuses_a_first_line_of_another_length_without_touching_the_batch)
{
    QStringList lines = fixtureLines(QStringLiteral("retorno240_104.ret"));
    lines[0].chop(1);
    auto c = loteAnterior();
    try {
        CnabBanco104().LerRetorno(*c, fileLines(lines));
        FAIL() << "read";
    } catch (const CnabError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tamanho de registro inválido: 239"));
    }
    expectUnchanged(*c);
}

} // namespace
