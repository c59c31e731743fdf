// Cost distribution rules on the real database: who may change it, the
// closing total, the apportionment table, the entry-note regime and the
// checks of a line before it is posted.
#include "regrascusto.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

#include "suitedatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace payables;
using platform::db::Session;

namespace {

// Runs the cost rules against a PostgreSQL database and judges them by what they return and by the
// rows they leave. A test logs in through entra as the user whose rights matter, calls the rules
// on that session and looks at the stored lines through linhas. Setup goes through sessions opened
// with the plain dsn(). The tests share one database, so one that changes a setting puts it back
// before it ends.
class Custo : public uitest::SuiteDatabaseTest<Custo> {
public:
    static constexpr const char *DatabaseName = "payables_custo";

protected:
    // Gives the caller a session logged in as usuario. SET ROLE makes its statements run with the
    // rights of xarvo_user while session_user stays the login, so users can still be told apart.
    // The owner xarvo skips this and keeps its own rights.
    std::unique_ptr<Session> entra(const char *usuario)
    {
        auto s = Session::open(s_db->dsn(usuario));
        if (QLatin1String(usuario) != QLatin1String("xarvo"))
            s->exec(QStringLiteral("SET ROLE xarvo_user"));
        return s;
    }
    // Puts a title's stored cost lines into one text, such as "10/100=333.33 10/110=333.33", in
    // the order of their ids. A null cost object reads as 0, and a title without lines gives an
    // empty text instead of null. A line with a null value would drop out, since || yields null
    // and string_agg skips it.
    QString linhas(int titulo)
    {
        // A session of its own sees only committed rows, so a match here also proves that the
        // tested call committed.
        return Session::open(s_db->dsn())
            ->scalar(QStringLiteral("SELECT COALESCE(string_agg(codigo_empenho || '/' || COALESCE(codigo_objeto_custo, 0)"
                                    " || '=' || valor, ' ' ORDER BY id_custo_titulo_pagar), '')"
                                    "  FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = $1"),
                     {titulo})
            .toString();
    }
};

// The login decides the outcome: comprador may add to a title in status N but is refused on A and
// V, aprovador may alter one in A, and financeiro is refused even on N. An empty text means the
// action is allowed.
TEST_F(Custo, who_may_change_a_distribution)
{
    const QString semDireito = QStringLiteral("Usuário não possui permissão para %1 a Distribuição Financeira !");
    const QString aprovados =
        QStringLiteral("Usuário não possui permissão para %1 a Distribuição Financeira de Títulos Aprovados ou Vistados !");
    struct Caso {
        const char *usuario;
        AcaoDistribuicao acao;
        const char *situacao, *origem;
        QString esperado;
    };
    const Caso casos[] = {
        {"aprovador", AcaoDistribuicao::Alterar, "A", "D", {}},
        {"comprador", AcaoDistribuicao::Adicionar, "N", "D", {}},
        {"comprador", AcaoDistribuicao::Alterar, "A", "D", aprovados.arg("alterar")},
        {"comprador", AcaoDistribuicao::Excluir, "V", "M", aprovados.arg("excluir")},
        // On a forecast only the first permission counts.
        {"comprador", AcaoDistribuicao::Excluir, "A", "P", {}},
        {"financeiro", AcaoDistribuicao::Adicionar, "N", "D", semDireito.arg("adicionar")},
        // The owner login has no employee row.
        {"xarvo", AcaoDistribuicao::Alterar, "N", "D", semDireito.arg("alterar")},
    };
    for (const auto &c : casos) {
        auto s = entra(c.usuario);
        EXPECT_EQ(recusaPermissaoDistribuicao(*s, c.acao, QLatin1String(c.situacao), QLatin1String(c.origem)),
                  c.esperado)
            << c.usuario << " " << c.situacao << c.origem;
    }
}

// The order of the steps matters: title 4021 must have no lines for the first refusal, then
// receives those of table 10, and the later checks compare against the 1000.00 they add up to.
TEST_F(Custo, apportionment_table_and_closing_total)
{
    auto s = entra("aprovador");
    const QString falta = QStringLiteral("O total do rateio custo ( %1 ) não confere com o \r\nvalor do título ( %2 ) !");
    EXPECT_EQ(descricaoTabelaRateio(*s, QStringLiteral("10")), QStringLiteral("Rateio compra e abate"));
    EXPECT_TRUE(descricaoTabelaRateio(*s, QStringLiteral("99")).isEmpty());
    // Species 6 requires the distribution; the title has none yet.
    EXPECT_EQ(recusaRateio(*s, 4021, 6, Decimal(1000)), falta.arg("0,00", "1.000,00"));
    // A species without the requirement and a title of value 0 always pass.
    EXPECT_TRUE(recusaRateio(*s, 4021, 1, Decimal(1000)).isEmpty());
    EXPECT_TRUE(recusaRateio(*s, 4021, 6, Decimal(0)).isEmpty());

    // The table comes first and the title second. 1000 in three equal shares is 333.33 each, which
    // adds up to 999.99, so the last line carries the odd cent: 333.33 + 333.33 + 333.34 =
    // 1000.00.
    aplicaTabelaRateio(*s, 10, 4021);
    EXPECT_EQ(linhas(4021), QStringLiteral("10/100=333.33 10/110=333.33 11/110=333.34"));
    EXPECT_TRUE(recusaRateio(*s, 4021, 6, Decimal(1000)).isEmpty());
    EXPECT_EQ(recusaRateio(*s, 4021, 6, Decimal::fromText(QStringLiteral("1000.01"))), falta.arg("1.000,00", "1.000,01"));
    // Below a cent the two agree.
    EXPECT_TRUE(recusaRateio(*s, 4021, 6, Decimal::fromText(QStringLiteral("1000.004"))).isEmpty());
}

// Title 4020 takes its cost lines from entry note 9501; title 4021 has no note. The regeneration
// comes last because it rewrites the lines the earlier questions look at.
TEST_F(Custo, entry_note_regime_and_regeneration)
{
    auto s = entra("aprovador");
    EXPECT_TRUE(custoRegidoPelaNota(*s, 4020));
    EXPECT_FALSE(custoRegidoPelaNota(*s, 4021));
    // Lines exist and the value did not change: nothing to regenerate.
    EXPECT_FALSE(deveRegerarCustoDaNota(*s, 4020, 9501, QDate::currentDate(), false));
    EXPECT_TRUE(deveRegerarCustoDaNota(*s, 4020, 9501, QDate::currentDate(), true));
    EXPECT_FALSE(deveRegerarCustoDaNota(*s, 4020, 9501, QDate(2019, 12, 31), true));
    EXPECT_FALSE(deveRegerarCustoDaNota(*s, 4021, QVariant(), QDate::currentDate(), true));
    // Takes the note before the title, the reverse of deveRegerarCustoDaNota. Both are plain
    // numbers here, so swapped arguments would still compile.
    regeraCustoDaNota(*s, 9501, 4020, QDate(2027, 1, 31));
    EXPECT_EQ(linhas(4020), QStringLiteral("10/100=666.67 11/110=333.33"));
    // The regeneration must end its own transaction; one left open would hold its locks and hide
    // the lines from other sessions.
    EXPECT_FALSE(s->inTransaction());
}

// Refusals come in two kinds: those about what the user may see or combine have erro false, those
// about the commitment's group or the entry note have erro true. Each case expects both the text
// and the kind.
TEST_F(Custo, checks_of_a_line_before_it_is_posted)
{
    const QString regime = QString::fromUtf8(MensagemCustoDaNota);
    // Looked up by its commitment because the id comes from the database; a number written here
    // would break once the title's lines were generated anew.
    const QVariant linhaDoEmpenho11 = Session::open(s_db->dsn())->scalar(
        QStringLiteral("SELECT id_custo_titulo_pagar FROM xarvo_fin.custo_titulo_pagar"
                       " WHERE sequencial_titulo_pagar = 4020 AND codigo_empenho = 11"));
    struct Caso {
        const char *nome, *usuario;
        QVariant id, empenho, objeto;
        int titulo, empresa;
        const char *mensagem;
        bool erro;
    };
    // The comprador cases 20/120 and 10/120 share a cost object this user may not use, yet the
    // first is answered about the commitment, so that check comes first. On title 4020 the line
    // with its stored destination, 11/110, passes, while moving it to 10/110 is refused.
    const Caso casos[] = {
        {"allowed", "comprador", {}, 10, 100, 4021, 1, "", false},
        {"commitment without cost object of the user", "comprador", {}, 20, 120, 4021, 1,
         "Empenho Inexistente ou não permitido para o usuário!", false},
        {"cost object not the user's", "comprador", {}, 10, 120, 4021, 1,
         "Objeto Custo Inexistente ou não permitido para o usuário!", false},
        {"no cost object", "aprovador", {}, 10, {}, 4021, 1,
         "Empenho não cadastrado ou não permitido para o objeto de custo!", false},
        {"commitment of a revenue group", "aprovador", {}, 30, 100, 4021, 1,
         "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !", true},
        {"new line on a note's title", "aprovador", {}, 10, 100, 4020, 1, "", true},
        {"changed commitment on a note's title", "aprovador", linhaDoEmpenho11, 10, 110, 4020, 1, "", true},
        {"same destination on a note's title", "aprovador", linhaDoEmpenho11, 11, 110, 4020, 1, "", false},
    };
    for (const auto &c : casos) {
        auto s = entra(c.usuario);
        LinhaCusto l{c.id, c.empenho, c.objeto, {}};
        const auto r = recusaLinhaCusto(*s, l, c.titulo, c.empresa);
        const QString esperado = c.titulo == 4020 && c.erro ? regime : QString::fromUtf8(c.mensagem);
        EXPECT_EQ(r.mensagem, esperado) << c.nome;
        EXPECT_EQ(r.erro, c.erro) << c.nome;
    }
    // Under "METODO_C" checks A and B are skipped; C and D still apply.
    Session::open(s_db->dsn())->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET calculo_faturamento = 'METODO_C'"));
    auto s = entra("comprador");
    // The same 20/120 as in the table above, now answered about the cost object instead of the
    // commitment.
    EXPECT_EQ(recusaLinhaCusto(*s, {{}, 20, 120, {}}, 4021, 1).mensagem,
              QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!"));
    EXPECT_EQ(recusaLinhaCusto(*s, {{}, 20, 100, {}}, 4021, 1).mensagem,
              QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!"));
    // Back to the setting the other tests count on. The checks above are EXPECT, which go on after
    // a failure, so this line is still reached.
    Session::open(s_db->dsn())->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET calculo_faturamento = 'METODO_A'"));
}

// The line under test stays the same, commitment 10 on title 4021; only the rows around it change.
// A minimum set for the commitment replaces the billing place's, even when it is lower or 0.
TEST_F(Custo, a_line_needs_the_minimum_due_time_of_its_commitment_or_of_the_billing_place)
{
    // Title 4021 falls due 21 days after its issue.
    struct Caso {
        const char *nome;
        const char *preparo;
        const char *mensagem;
    };
    // With 21 days to run, a minimum of 30 or 25 refuses and one of 10 or 0 passes. The row for
    // commitment 11 asks 25 days too, but the line is on 10. The release copies its due date from
    // the title itself, so the two match whatever day the title falls due.
    const Caso casos[] = {
        {"no minimum", "", ""},
        {"billing place asks 30 days", "UPDATE xarvo_fin.parametros SET dias_minimo_vencimento = 30 WHERE codigo_empresa = 1",
         "O prazo de vencimento deve ser maior que 30 dias!"},
        {"the commitment's 10 days replace the billing place's 30",
         "UPDATE xarvo_fin.parametros SET dias_minimo_vencimento = 30 WHERE codigo_empresa = 1;"
         "INSERT INTO xarvo_fin.parametros_empenho VALUES (1, 10, 10)",
         ""},
        {"the commitment's 0 days replace them too",
         "UPDATE xarvo_fin.parametros SET dias_minimo_vencimento = 30 WHERE codigo_empresa = 1;"
         "INSERT INTO xarvo_fin.parametros_empenho VALUES (1, 10, 0)",
         ""},
        {"the commitment asks 25 days", "INSERT INTO xarvo_fin.parametros_empenho VALUES (1, 10, 25)",
         "O prazo de vencimento deve ser maior que 25 dias!"},
        {"another commitment's minimum does not count", "INSERT INTO xarvo_fin.parametros_empenho VALUES (1, 11, 25)", ""},
        {"the due date was released for the user",
         "UPDATE xarvo_fin.parametros SET dias_minimo_vencimento = 30 WHERE codigo_empresa = 1;"
         "INSERT INTO xarvo_fin.liberacao_vencimento SELECT 1, 9304, 'RAT-1', 'COMPRADOR', CAST(data_vencimento AS date)"
         "  FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4021",
         ""},
        {"a paid title keeps no billing-place minimum",
         "UPDATE xarvo_fin.parametros SET dias_minimo_vencimento = 30 WHERE codigo_empresa = 1;"
         "UPDATE xarvo_fin.titulo_pagar SET data_baixa = current_date WHERE sequencial_titulo_pagar = 4021",
         ""},
    };
    auto admin = Session::open(s_db->dsn());
    for (const auto &c : casos) {
        if (*c.preparo)
            admin->execScript(QString::fromUtf8(c.preparo));
        auto s = entra("comprador");
        const auto r = recusaLinhaCusto(*s, {{}, 10, 100, {}}, 4021, 1);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(r.informacao, *c.mensagem != 0) << c.nome;
        // Puts back what the cases change, so each starts without a minimum, a release or a
        // payment date. Otherwise the 30 days of one case would refuse the next.
        admin->execScript(QStringLiteral("UPDATE xarvo_fin.parametros SET dias_minimo_vencimento = 0;"
                                         "DELETE FROM xarvo_fin.parametros_empenho; DELETE FROM xarvo_fin.liberacao_vencimento;"
                                         "UPDATE xarvo_fin.titulo_pagar SET data_baixa = NULL WHERE sequencial_titulo_pagar = 4021"));
    }
}

} // namespace

namespace {

// Ledger accounts of commitments 10 (one cost object: fixed), 11 (no cost
// centre: cleared) and 20 (three cost objects: free, but only those; an
// account of company 2, of which company 1 is a branch).
void contasUnificadas(Session &admin)
{
    // Makes company 1 a branch of company 2, which is what lets it use account 9.20. ON CONFLICT
    // DO NOTHING lets more than one test call this on the same database.
    admin.exec(QStringLiteral(
        "INSERT INTO xarvo_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (2, 1) ON CONFLICT DO NOTHING"));
    admin.exec(QStringLiteral(
        "INSERT INTO xarvo_fis.conta_contabil (conta_contabil, descricao, codigo_empresa, conta, possui_centro_custo)"
        " VALUES ('9.10', 'Compra de gado', 1, 10, 1), ('9.11', 'Frete de gado', 1, 11, 0),"
        "        ('9.20', 'Perdas de abate', 2, 20, 1) ON CONFLICT DO NOTHING"));
    admin.exec(QStringLiteral("INSERT INTO xarvo_fis.conta_contabil_objeto_custo (conta_contabil, codigo_objeto_custo)"
                               " VALUES ('9.10', 100), ('9.20', 100), ('9.20', 110), ('9.20', 120) ON CONFLICT DO NOTHING"));
}

} // namespace

// First the rule alone, on accounts built in memory, then the reading of accounts from the
// database. Without a cost centre the field is cleared whatever the count of objects; with one, a
// single object fixes it, while none or several leave it free.
TEST_F(Custo, the_ledger_account_fixes_frees_or_clears_the_cost_object)
{
    const struct {
        int centro, objetos;
        CampoObjeto campo;
    } casos[] = {
        {0, 0, CampoObjeto::Limpo}, {0, 1, CampoObjeto::Limpo},  {0, 2, CampoObjeto::Limpo},
        {1, 0, CampoObjeto::Livre}, {1, 1, CampoObjeto::Fixado}, {1, 3, CampoObjeto::Livre},
    };
    for (const auto &c : casos) {
        ContaDoEmpenho conta;
        conta.encontrada = true;
        conta.possuiCentroCusto = c.centro;
        conta.possuiObjetoCusto = c.objetos;
        EXPECT_EQ(campoObjetoDaConta(conta), c.campo) << c.centro << '/' << c.objetos;
    }
    EXPECT_EQ(campoObjetoDaConta(ContaDoEmpenho{}), CampoObjeto::Limpo);

    contasUnificadas(*Session::open(s_db->dsn()));
    auto s = entra("aprovador");
    const auto fixa = leContaDoEmpenho(*s, 10, 1);
    EXPECT_TRUE(fixa.encontrada);
    EXPECT_EQ(fixa.contaContabil, QStringLiteral("9.10"));
    EXPECT_EQ(fixa.objetoUnico.toInt(), 100);
    const auto filial = leContaDoEmpenho(*s, 20, 1);
    EXPECT_EQ(filial.contaContabil, QStringLiteral("9.20"));
    EXPECT_EQ(filial.possuiObjetoCusto, 3);
    EXPECT_TRUE(filial.objetoUnico.isNull());
    EXPECT_FALSE(leContaDoEmpenho(*s, 20, 3).encontrada) << "company 3 is no branch of company 2";
    EXPECT_FALSE(leContaDoEmpenho(*s, 30, 1).encontrada);
}

// With an account attached, a line that passes also brings back the cost object to post, which may
// not be the one entered. Later steps change the chart, so it matters when an account was read.
TEST_F(Custo, the_ledger_account_check_of_a_line_under_the_unified_chart)
{
    auto admin = Session::open(s_db->dsn());
    contasUnificadas(*admin);
    const QString objetoDaConta =
        QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
    const QString invisivel = QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário "
                                             "configurá-la no cadastro de Plano de Contas! ");
    struct Caso {
        const char *nome;
        int empenho;
        QVariant objeto;
        QString mensagem;
        QVariant postado; // the cost object posted when the line passes
    };
    const Caso casos[] = {
        {"the account's single cost object replaces the line's", 10, 110, {}, 100},
        {"an account without cost centre clears the cost object", 11, 110, {}, QVariant()},
        {"a cost object configured for the branch's account", 20, 120, {}, 120},
    };
    auto s = entra("aprovador");
    for (const auto &c : casos) {
        const auto conta = leContaDoEmpenho(*s, c.empenho, 1);
        // The line only points to conta, which therefore has to live until recusaLinhaCusto
        // returns.
        LinhaCusto l{{}, c.empenho, c.objeto, {}, &conta};
        const auto r = recusaLinhaCusto(*s, l, 4021, 1);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(r.erro, !c.mensagem.isEmpty()) << c.nome;
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(r.objetoCusto.toString(), c.postado.toString()) << c.nome;
            // True when the posted object is not the entered one: 110 became 100 or nothing, 120
            // stayed 120.
            EXPECT_EQ(r.objetoAjustado, c.postado.toString() != c.objeto.toString()) << c.nome;
        }
    }
    // A cost object the account does not take is refused by the user's
    // checks and, on their own, by the account's rules; the commitment chart
    // never asks the ledger account.
    admin->exec(QStringLiteral("DELETE FROM xarvo_fis.conta_contabil_objeto_custo"
                               " WHERE conta_contabil = '9.20' AND codigo_objeto_custo = 120"));
    // Read again after the deletion, since an account read earlier would still count three
    // objects.
    const auto semO120 = leContaDoEmpenho(*s, 20, 1);
    const auto doUsuario = recusaLinhaCusto(*s, {{}, 20, 120, {}, &semO120}, 4021, 1);
    EXPECT_TRUE(doUsuario.mensagem.startsWith(QStringLiteral("Objeto Custo não permitido para o usuário")))
        << doUsuario.mensagem.toStdString();
    EXPECT_FALSE(doUsuario.erro);
    // With the two flags as set here the account's rules answer for the same line, so their
    // message comes out, this time with erro true.
    const auto recusada = recusaLinhaCusto(*s, {{}, 20, 120, {}, &semO120, false, true}, 4021, 1);
    EXPECT_EQ(recusada.mensagem, objetoDaConta);
    EXPECT_TRUE(recusada.erro);
    EXPECT_TRUE(recusaLinhaCusto(*s, {{}, 20, 120, {}}, 4021, 1).isEmpty());

    // An account with children is not one finance books on; neither is a
    // commitment that is no longer active.
    admin->exec(QStringLiteral("INSERT INTO xarvo_fis.conta_contabil (conta_contabil, descricao, conta_pai)"
                               " VALUES ('9.11.1', 'Frete de gado próprio', '9.11')"));
    // Read once and used for the three calls below. Their answers differ although this value does
    // not, so recusaContaContabil asks the database for children and active state at each call.
    const auto comFilhos = leContaDoEmpenho(*s, 11, 1);
    QVariant objeto = 110;
    EXPECT_EQ(recusaContaContabil(*s, comFilhos, 11, objeto, 1), invisivel);
    admin->exec(QStringLiteral("DELETE FROM xarvo_fis.conta_contabil WHERE conta_contabil = '9.11.1'"));
    EXPECT_TRUE(recusaContaContabil(*s, comFilhos, 11, objeto, 1).isEmpty());
    admin->exec(QStringLiteral("UPDATE xarvo_ger.empenho SET ativo = 0 WHERE codigo_empenho = 11"));
    EXPECT_EQ(recusaContaContabil(*s, comFilhos, 11, objeto, 1), invisivel);
    admin->exec(QStringLiteral("UPDATE xarvo_ger.empenho SET ativo = 1 WHERE codigo_empenho = 11"));
}
