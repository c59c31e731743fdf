/*
 * Checks the slip's data types by themselves: the defaults of a fresh title, the normalising done
 * by the setters, deep copying through Assign, and the list that holds titles. Each test builds
 * its own objects, so none depends on another having run. The refusal tests for bank code,
 * postcode and state share one rule: a setter that throws BankSlipError must leave the earlier
 * value in place. The copy and list tests both start from filledTitle(), so a value added there
 * reaches both.
 */
#include "bankslipserror.h"
#include "bsCobranca.h"

#include "testtitles.h"

#include <gtest/gtest.h>

using namespace bank_slips;

TEST(TbsTitulo, starts_with_its_defaults)
{
    const TbsTitulo t;
    EXPECT_EQ(t.LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.ImprimeComprovanteEntrega, aNao);
    EXPECT_EQ(t.ImprimeFichaRegistro, tNao);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(t.CobrancaRegistrada, 1);
    EXPECT_EQ(t.TipoIdentificadorBoleto, 4);
    EXPECT_TRUE(t.OcorrenciaOriginal.isEmpty());
    EXPECT_TRUE(t.Instrucoes.isEmpty());
    EXPECT_FALSE(t.DataVencimento.isValid());
    EXPECT_EQ(t.ValorDocumento, Currency());
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_FALSE(t.Cedente.Cedente7posicoes);
    EXPECT_TRUE(t.Cedente.ContaBancaria.Banco.Codigo().isEmpty());

    const TbsCobranca c;
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.TipoMovimento, tmRetorno);
    EXPECT_EQ(c.Titulos.Count(), 0);
}

// If these enumerators are numbered implicitly, one inserted ahead of them shifts their values. 13
// and 14 are neighbours on purpose: they pin the border between the toRemessa and toRetorno
// values, so growing the first group shows up as a moved second group.
TEST(TbsTitulo, enumerations_keep_their_ordinals)
{
    EXPECT_EQ(int(edWarrant), 30);
    EXPECT_EQ(int(toRemessaOutrasOcorrencias), 13);
    EXPECT_EQ(int(toRetornoRegistroConfirmado), 14);
    EXPECT_EQ(int(toRetornoOutrasOcorrencias), 70);
    EXPECT_EQ(int(tmOutro), 4);
    EXPECT_EQ(int(ebBancoNaoReemite), 3);
}

TEST(TbsBanco, normalises_its_code_to_three_characters)
{
    // The inputs are UTF-16 literals so that "áb1" arrives intact; it loses its accent and becomes
    // upper case. A code of zeros alone means no bank and gives an empty code, not "000". Leading
    // zeros do not count against the length: "00001234" is accepted, while "12345" is refused in
    // the next test.
    const struct { const char16_t *entrada, *codigo; } cases[] = {
        {u"0", u""}, {u"00", u""}, {u"000", u""}, {u"", u""}, {u"41", u"041"}, {u"1", u"001"},
        {u"áb1", u"AB1"}, {u" 341 ", u"341"}, {u"0237", u"237"},
        // a four-digit code keeps its last three
        {u"1234", u"234"}, {u"00001234", u"234"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.entrada).toStdString());
        TbsBanco b;
        // Starts from a non-empty code so that "0" and "" have to clear it. On a fresh bank, a
        // setter that ignored them would pass as well.
        b.setCodigo(QStringLiteral("999"));
        b.setCodigo(QString::fromUtf16(c.entrada));
        EXPECT_EQ(b.Codigo(), QString::fromUtf16(c.codigo));
    }
}

TEST(TbsBanco, refuses_a_code_that_does_not_fit_and_keeps_the_one_it_had)
{
    TbsBanco b;
    b.setCodigo("341");
    EXPECT_THROW(b.setCodigo("12345"), BankSlipError);
    // The check has to come before the assignment: after the refusal the code is still 341,
    // neither empty nor a cut "345".
    EXPECT_EQ(b.Codigo(), "341");
}

TEST(TbsBanco, digit_is_modulo_11_of_the_code)
{
    // The weights 2, 3, 4 run from the right and the digit is 11 minus the remainder: 26 = 2*11 +
    // 4, and 11 - 4 = 7. The code "1" is padded to "001" first, which adds nothing to the sum.
    // Without a code there is no digit.
    TbsBanco b;
    EXPECT_EQ(b.Digito(), "");
    b.setCodigo("341");
    EXPECT_EQ(b.Digito(), "7"); // 3*4 + 4*3 + 1*2 = 26 -> r 4 -> 7
    b.setCodigo("1");
    EXPECT_EQ(b.Digito(), "9"); // 1*2 = 2 -> 9
}

TEST(TbsEndereco, keeps_the_postcode_digits_and_refuses_what_would_be_cut)
{
    TbsEndereco e;
    // The hyphen is dropped before the length counts, so eight digits fit. Nine digits, or a
    // letter among them, throw instead of being shortened into another postcode.
    e.setCEP("12345-678");
    EXPECT_EQ(e.CEP(), "12345678");
    EXPECT_THROW(e.setCEP("123456789"), BankSlipError);
    EXPECT_THROW(e.setCEP("12A45-678"), BankSlipError);
    EXPECT_EQ(e.CEP(), "12345678");
    e.setEstado(" SP ");
    EXPECT_EQ(e.Estado(), "SP");
    EXPECT_THROW(e.setEstado("SPA"), BankSlipError);
    EXPECT_EQ(e.Estado(), "SP");
}

namespace {

// Gives the copy test values to look for: a field left at its default would look copied even if
// Assign skipped it. The agency and account strings differ from one another so that a swapped pair
// shows. A field added to these types needs a value here and a check in the copy test.
TbsTitulo filledTitle()
{
    TbsTitulo t;
    t.OcorrenciaOriginal = "06";
    t.TipoOcorrencia = toRetornoLiquidado;
    t.MotivoRejeicaoComando = "motivo";
    t.Cedente.Nome = "Cedente";
    t.Cedente.Endereco.setCEP("01310100");
    t.Cedente.Endereco.setEstado("SP");
    t.Cedente.CodigoConvenio = "1234567";
    t.Cedente.IdentificacaoEmpresa = "ID";
    t.Cedente.CodigoEmpresaBanco = "4455";
    t.Cedente.Cedente7posicoes = true;
    TbsContaBancaria &c = t.Cedente.ContaBancaria;
    c.Banco.setCodigo("237");
    c.BancoCorrespondente = "422";
    c.CodigoAgenciaCorrespondente = "12";
    c.DigitoAgenciaCorrespondente = "3";
    c.NumeroContaCorrespondente = "456";
    c.DigitoContaCorrespondente = "7";
    c.CIP = "130";
    c.BoletoResponsabilidade = "S";
    c.ImprimirDigitoBoleto = 1;
    c.NossoNumeroRegraPadrao = 1;
    t.Sacado.Nome = "Sacado";
    t.SacadoAvalista.Nome = "Avalista";
    t.NossoNumero = "123";
    t.Instrucoes = QStringList{"linha 1", "linha 2"};
    t.DataVencimento = QDate(2024, 5, 17);
    t.DataJuliana = "1374";
    t.ChaveASBACE = "chave";
    t.ValorDocumento = Currency::fromCents(12345);
    t.GeraObsevacaoPadraoVariaveis = 1;
    return t;
}

} // namespace

TEST(TbsTitulo, a_copy_carries_every_value_and_shares_nothing)
{
    TbsTitulo source = filledTitle();
    TbsTitulo target;
    target.Assign(source);
    const TbsContaBancaria &c = target.Cedente.ContaBancaria;
    EXPECT_EQ(c.Banco.Codigo(), "237");
    EXPECT_EQ(c.BancoCorrespondente, "422");
    EXPECT_EQ(c.CodigoAgenciaCorrespondente, "12");
    EXPECT_EQ(c.DigitoAgenciaCorrespondente, "3");
    EXPECT_EQ(c.NumeroContaCorrespondente, "456");
    EXPECT_EQ(c.DigitoContaCorrespondente, "7");
    EXPECT_EQ(c.CIP, "130");
    EXPECT_EQ(c.BoletoResponsabilidade, "S");
    EXPECT_EQ(c.ImprimirDigitoBoleto, 1);
    EXPECT_EQ(c.NossoNumeroRegraPadrao, 1);
    EXPECT_EQ(target.Cedente.IdentificacaoEmpresa, "ID");
    EXPECT_EQ(target.Cedente.CodigoEmpresaBanco, "4455");
    EXPECT_TRUE(target.Cedente.Cedente7posicoes);
    EXPECT_EQ(target.Cedente.Endereco.CEP(), "01310100");
    EXPECT_EQ(target.DataJuliana, "1374");
    EXPECT_EQ(target.ChaveASBACE, "chave");
    EXPECT_EQ(target.Instrucoes, (QStringList{"linha 1", "linha 2"}));
    EXPECT_EQ(target.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(target.GeraObsevacaoPadraoVariaveis, 1);
    EXPECT_EQ(target.SacadoAvalista.Nome, "Avalista");

    // Changing the source afterwards does not reach the copy.
    source.Cedente.ContaBancaria.BancoCorrespondente = "707";
    // QStringList shares its data implicitly until one side writes, so this append has to detach
    // the source's list and leave the copy at two lines.
    source.Instrucoes.append("linha 3");
    source.Cedente.ContaBancaria.Banco.setCodigo("341");
    EXPECT_EQ(target.Cedente.ContaBancaria.BancoCorrespondente, "422");
    EXPECT_EQ(target.Instrucoes.size(), 2);
    EXPECT_EQ(target.Cedente.ContaBancaria.Banco.Codigo(), "237");

    // The account and the assignor copy on their own just as fully.
    TbsContaBancaria conta;
    // The source now holds 707 while the earlier copy keeps 422, so finding 707 proves this Assign
    // read the source as it stands.
    conta.Assign(source.Cedente.ContaBancaria);
    EXPECT_EQ(conta.BancoCorrespondente, "707");
    EXPECT_EQ(conta.CIP, "130");
    TbsCedente cedente;
    cedente.Assign(source.Cedente);
    EXPECT_EQ(cedente.CodigoEmpresaBanco, "4455");
}

namespace {
// Adds nothing to its base; it gives FindInstanceOf a type that is a TbsTitulo without being
// exactly one.
class TituloEspecial : public TbsTitulo
{
};
} // namespace

TEST(TbsTituloList, add_keeps_a_copy_and_the_list_owns_what_it_holds)
{
    TbsTituloList list;
    TbsTitulo t = filledTitle();
    EXPECT_EQ(list.Add(t), 0);
    EXPECT_EQ(list.Add(t), 1);
    t.NossoNumero = "999";
    EXPECT_EQ(list[0].NossoNumero, "123");
    EXPECT_NE(&list[0], &list[1]);

    // These addresses stay comparable because removing one title does not move the others: second
    // is the same object before and after, though its index drops from 1 to 0.
    TbsTitulo *first = &list[0];
    TbsTitulo *second = &list[1];
    EXPECT_EQ(list.IndexOf(second), 1);
    EXPECT_EQ(list.IndexOf(&t), -1);
    EXPECT_EQ(list.Remove(first), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(&list[0], second);
    EXPECT_EQ(list.Remove(&t), -1);

    auto own = std::make_unique<TituloEspecial>();
    // Taken before the move, since own is null afterwards.
    TbsTitulo *ownPtr = own.get();
    list.Insert(0, std::move(own));
    EXPECT_EQ(list.IndexOf(ownPtr), 0);
    // The list is now {TituloEspecial, TbsTitulo}. With true only the exact type matches, so
    // TbsTitulo is found at 1; with false a derived title counts too, so it is found at 0. The
    // second argument is the index to start from, and one past the end finds nothing.
    EXPECT_EQ(list.FindInstanceOf<TituloEspecial>(true), 0);
    EXPECT_EQ(list.FindInstanceOf<TituloEspecial>(true, 1), -1);
    EXPECT_EQ(list.FindInstanceOf<TbsTitulo>(true), 1);
    EXPECT_EQ(list.FindInstanceOf<TbsTitulo>(false), 0);
    EXPECT_EQ(list.FindInstanceOf<TbsTitulo>(false, 5), -1);

    list.SetItem(0, std::make_unique<TbsTitulo>());
    EXPECT_EQ(list.FindInstanceOf<TituloEspecial>(false), -1);

    // Two titles are held, so 2 is the first index out of range.
    EXPECT_THROW(list.GetItem(2), BankSlipError);
    EXPECT_THROW(list.GetItem(-1), BankSlipError);
    EXPECT_THROW(list.Insert(5, std::make_unique<TbsTitulo>()), BankSlipError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
