// The payment-kind table without a window: the row as a map, the decision
// read back. The editor test drives the same table through the tabs.
#include "formalancamento.h"
#include "itensforma.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace modalidade;

namespace {

// A row held in a map keyed by column name, so a test sets the fields its case turns on, runs the
// rules and reads the outcome back. A column not yet written reads as an invalid QVariant.
class Linha : public LinhaForma {
public:
    QMap<QString, QVariant> campos;
    // True stands for a row not yet stored. Tests turn it off to check that the rules for new rows
    // leave stored values alone.
    bool insercao = true;
    QVariant valor(const QString &c) const override { return campos.value(c); }
    void define(const QString &c, const QVariant &v) override { campos[c] = v; }
    bool inserindo() const override { return insercao; }
    bool editando() const override { return true; }
};

// The kind goes into the row, replacing one set before, while the bank goes into the context. The
// PIX callback answers key type 03 and one fixed key for any row, and the Banrisul test looks for
// exactly these two values.
Decisao decide(int banco, const QString &kind, Linha &l, QString *v = nullptr, bool cnab240 = true)
{
    l.define(QStringLiteral("MODALIDADE_PAGAMENTO"), kind);
    ContextoForma c;
    c.banco = banco;
    c.cnab240 = cnab240;
    // Null unless the test passes a string. After the call the Banrisul test finds the kind just
    // applied, 45, in that string.
    c.vModalidade = v;
    c.pixFornecedor = [] { return std::pair<QString, QString>{QStringLiteral("03"), QStringLiteral("55597971000152")}; };
    return MostraFormaLancamento(c, l);
}

TEST(FormaLancamentoRegras, BancoDoBrasilContasComESemFgts)
{
    Linha l;
    // Bank 1 and kind 11 depend on this flag: 0 gives the slip sheet alone and purpose 98, while 1
    // adds the tax sheet, shows the FGTS panel and leaves the purpose empty.
    l.define(QStringLiteral("PAGAMENTO_FGTS"), 0);
    Decisao d = decide(1, QStringLiteral("11"), l);
    EXPECT_EQ(d.folhas, QStringList{QStringLiteral("TabDupBancariaBB")});
    EXPECT_EQ(l.texto(QStringLiteral("FINALIDADE_DOC")), QStringLiteral("98"));
    EXPECT_FALSE(d.visivel[Controle::PainelFGTS]);
    EXPECT_TRUE(d.camposBoleto);

    // A fresh row, since the first call left 98 in FINALIDADE_DOC of the other one and the check
    // for an empty purpose needs a field nobody has written.
    Linha f;
    f.define(QStringLiteral("PAGAMENTO_FGTS"), 1);
    d = decide(1, QStringLiteral("11"), f);
    // The outer parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(d.folhas, (QStringList{QStringLiteral("TabDupBancariaBB"), QStringLiteral("TabTributoBB")}));
    EXPECT_TRUE(d.visivel[Controle::PainelFGTS]);
    EXPECT_TRUE(f.vazio(QStringLiteral("FINALIDADE_DOC")));
}

TEST(FormaLancamentoRegras, FormaNaoListadaDeixaAsFolhas)
{
    // Kind 11 has sheets at bank 1 but none at 341, so a kind means something only together with
    // its bank. False in escolheFolha tells the caller to leave the sheets as they are.
    for (const auto &[banco, kind] : {std::pair{1, "99"}, std::pair{341, "11"}, std::pair{745, "01"}, std::pair{399, "01"}}) {
        Linha l;
        EXPECT_FALSE(decide(banco, QLatin1String(kind), l).escolheFolha) << banco << " " << kind;
    }
    // The newer banks hide every sheet for a kind of no sheet.
    Linha l;
    const Decisao d = decide(422, QStringLiteral("01"), l);
    // True with an empty list is a different answer from false: a choice was made and it is no
    // sheet, so the pages control is hidden as well.
    EXPECT_TRUE(d.escolheFolha);
    EXPECT_TRUE(d.folhas.isEmpty());
    EXPECT_FALSE(d.visivel.at(Controle::PaginasFormaLancamento));
}

TEST(FormaLancamentoRegras, BanrisulPixComChaveDoFornecedor)
{
    Linha l;
    QString anterior;
    l.define(QStringLiteral("CODIGO_BANCO_FORNECEDOR"), 237);
    l.define(QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), QStringLiteral("222222"));
    l.define(QStringLiteral("TIPO_CHAVE"), QStringLiteral("05")); // cleared by the sheet routine of a new row
    const Decisao d = decide(41, QStringLiteral("45"), l, &anterior);
    EXPECT_EQ(l.texto(QStringLiteral("CODIGO_COMPENSACAO")), QStringLiteral("009"));
    EXPECT_TRUE(l.vazio(QStringLiteral("CONTA_CORRENTE_FORNECEDOR")));
    // The 05 set above is gone. Type 03 and the key checked next are what the callback in decide
    // returned.
    EXPECT_EQ(l.texto(QStringLiteral("TIPO_CHAVE")), QStringLiteral("03"));
    EXPECT_EQ(l.texto(QStringLiteral("CHAVE_PIX")), QStringLiteral("55597971000152"));
    EXPECT_EQ(anterior, QStringLiteral("45"));
    EXPECT_TRUE(d.cliqueTipoChave);
    EXPECT_TRUE(d.habilitado.at(Controle::PainelPix));
    EXPECT_FALSE(d.habilitado.at(Controle::GrupoCamara));

    // A saved row keeps its values: the rules of a new row do not run.
    Linha salva;
    salva.insercao = false;
    // Both columns start with values of their own, so a rule that cleared or replaced either one
    // would show in the checks.
    salva.define(QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), QStringLiteral("222222"));
    salva.define(QStringLiteral("CODIGO_COMPENSACAO"), QStringLiteral("700"));
    decide(41, QStringLiteral("10"), salva);
    EXPECT_EQ(salva.texto(QStringLiteral("CODIGO_COMPENSACAO")), QStringLiteral("700"));
    EXPECT_EQ(salva.texto(QStringLiteral("CONTA_CORRENTE_FORNECEDOR")), QStringLiteral("222222"));
}

TEST(FormaLancamentoRegras, PessoaFisicaSoQuandoVazia)
{
    Linha l;
    // Bank 756 with kind 01 writes F only into an empty type: the J set here survives, and the
    // untouched row below ends up with F.
    l.define(QStringLiteral("TIPO_PESSOA_FAVORECIDO"), QStringLiteral("J"));
    decide(756, QStringLiteral("01"), l);
    EXPECT_EQ(l.texto(QStringLiteral("TIPO_PESSOA_FAVORECIDO")), QStringLiteral("J"));
    Linha v;
    decide(756, QStringLiteral("01"), v);
    EXPECT_EQ(v.texto(QStringLiteral("TIPO_PESSOA_FAVORECIDO")), QStringLiteral("F"));

    Linha n;
    n.define(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), QStringLiteral("MARIA"));
    n.define(QStringLiteral("TIPO_PESSOA_FAVORECIDO"), QStringLiteral("J"));
    // Called directly, without MostraFormaLancamento before it: a payee that already has a name
    // and type J keeps that type.
    FavorecidoSaida(n);
    EXPECT_EQ(n.texto(QStringLiteral("TIPO_PESSOA_FAVORECIDO")), QStringLiteral("J"));
}

TEST(FormaLancamentoRegras, PadroesDoFavorecido)
{
    TituloFavorecido t;
    // Supplier and payee carry different names and numbers, so each check shows which of the two
    // was copied into the row.
    t.razaoFornecedor = QStringLiteral("FORNECEDOR");
    t.tipoPessoaFornecedor = QStringLiteral("J");
    t.cgcFornecedor = QStringLiteral("07526557000100");
    // A separate payee brings its own account and name.
    t.codigoFavorecido = 77;
    t.razaoFavorecido = QStringLiteral("FAVORECIDO");
    t.cgcFavorecido = QStringLiteral("12345678909");
    t.bancoCce = 1;
    t.contaCce = QStringLiteral("999");
    Linha l;
    PainelFavorecidoVisivel v;
    v.nome = v.numero = true;
    PadroesFavorecido(t, v, {}, l);
    EXPECT_EQ(l.texto(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), QStringLiteral("FAVORECIDO"));
    EXPECT_EQ(l.texto(QStringLiteral("CNPJ_CPF_FAVORECIDO")), QStringLiteral("12345678909"));
    EXPECT_EQ(l.texto(QStringLiteral("CONTA_CORRENTE_FORNECEDOR")), QStringLiteral("999"));
    // The bank's payee controls hidden: a new row keeps no payee.
    t.codigoFavorecido = 0;
    Linha h;
    // Code 0 means no separate payee. With the bank's two flags off, the supplier's name and type
    // J are not copied in its place either.
    v.nomeDoBanco = v.numeroDoBanco = false;
    PadroesFavorecido(t, v, {}, h);
    EXPECT_TRUE(h.vazio(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")));
    EXPECT_TRUE(h.vazio(QStringLiteral("TIPO_PESSOA_FAVORECIDO")));
}

TEST(FormaLancamentoRegras, ItensDosCombos)
{
    const auto &bb = itensForma(1, false);
    EXPECT_EQ(bb.size(), 16u);
    // The label wins over the kind: this text gives index 11 although the kind passed is 01. An
    // unknown text falls back to the kind, so 31 gives index 7, and when neither matches the
    // result is -1.
    EXPECT_EQ(itemDaLinha(bb, QStringLiteral("Tributo - DARF Simples"), QStringLiteral("01")), 11);
    EXPECT_EQ(itemDaLinha(bb, QStringLiteral("texto de outro sistema"), QStringLiteral("31")), 7);
    EXPECT_EQ(itemDaLinha(bb, {}, QStringLiteral("99")), -1);
    EXPECT_TRUE(itensForma(41, false).empty());
    // The flag changes the length of the list for the same bank, so an index taken with one value
    // must not be used with the other: index 20 exists among 33 items but not among 8.
    EXPECT_EQ(itensForma(237, true).size(), 33u);
    EXPECT_EQ(itensForma(237, false).size(), 8u);
    EXPECT_EQ(FilialCitibank(QStringLiteral("021")), QStringLiteral("CAMPO GRANDE"));
    EXPECT_EQ(FilialCitibank(QStringLiteral("999")), QString());

    // Banco do Brasil "Tributo - DARF Simples": on a new row the revenue
    // code and gross revenue; on a saved row the kind only.
    Linha nova;
    // Index 11 is what itemDaLinha returned above for the same bank and flag.
    EscolheItemForma(1, false, 11, nova, {});
    EXPECT_EQ(nova.texto(QStringLiteral("MODALIDADE_PAGAMENTO")), QStringLiteral("18"));
    EXPECT_EQ(nova.texto(QStringLiteral("CODIGO_RECEITA_TRIBUTO")), QStringLiteral("6106"));
    Linha salva;
    salva.insercao = false;
    EscolheItemForma(1, false, 11, salva, {});
    EXPECT_EQ(salva.texto(QStringLiteral("MODALIDADE_PAGAMENTO")), QStringLiteral("18"));
    EXPECT_TRUE(salva.vazio(QStringLiteral("CODIGO_RECEITA_TRIBUTO")));
}

} // namespace
