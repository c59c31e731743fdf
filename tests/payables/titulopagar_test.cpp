/*
 * Drives the title list and its editor as a user would and then checks the database. A test logs
 * in with entra(), loads one title into the query shared by both forms, changes its fields and
 * clicks B_Grava in a step that ScriptedModalRunner plays while the editor is open. Results are
 * read back with guardado(), whose separate connection sees committed data alone. All tests share
 * one database, so what they save outlives them: several put their changes back, but the new
 * titles saved here and the new payee of 4002 stay.
 */
#include "titulofixture.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using platform::db::Query;
using platform::ui::MessageType;

namespace {

// Two views of a title meet here: valor() and define() work on the record loaded in the form,
// pending changes included, while linha() reads the stored row over another connection.
class TituloPagar : public TituloTest<TituloPagar> {
public:
    static constexpr const char *DatabaseName = "payables_titulopagar";

protected:
    QString linha(int chave)
    {
        // The row as one JSON text, so that comparing two readings covers every column.
        return guardado(QStringLiteral("SELECT row_to_json(t)::text FROM xarvo_fin.titulo_pagar t"
                                       " WHERE sequencial_titulo_pagar = %1")
                            .arg(chave))
            .toString();
    }
    void define(const char *campo, const QVariant &valor)
    {
        // Changes the record in memory; nothing reaches the table until the editor saves.
        titulos().fieldByName(QLatin1String(campo)).setValue(valor);
    }
    QVariant valor(const char *campo) { return titulos().fieldByName(QLatin1String(campo)).value(); }
};

TEST_F(TituloPagar, each_demo_title_is_read_with_its_computed_columns)
{
    entra("aprovador");
    struct Caso {
        int chave;
        const char *situacao;
        int vistos, aprovacoes;
    };
    // One visto makes a title "Vistado", and an approval on top of it "Aprovado". The counts do
    // not tell everything: 4001 and 4004 both have none, yet one is pending and the other refused.
    const Caso casos[] = {{4001, "Pendente", 0, 0}, {4002, "Vistado", 1, 0},     {4003, "Aprovado", 1, 1},
                          {4004, "Não Aprovado", 0, 0}, {4005, "Aprovado", 1, 1}, {4012, "Vistado", 1, 0}};
    for (const Caso &c : casos) {
        lista->carregaTitulo(c.chave);
        // Stops the test here, because the field checks below need a loaded row.
        ASSERT_EQ(titulos().recordCount(), 1) << c.chave;
        EXPECT_EQ(valor("SITUACAO").toString(), QString::fromUtf8(c.situacao)) << c.chave;
        EXPECT_EQ(valor("EXISTE_VISTO").toInt(), c.vistos) << c.chave;
        EXPECT_EQ(valor("EXISTE_APROVACAO").toInt(), c.aprovacoes) << c.chave;
        EXPECT_EQ(valor("DESC_TIPO_DESCONTO").toString(), c.chave == 4009 ? QStringLiteral("$") : QStringLiteral("%"));
    }

    lista->carregaTitulo(4005);  // paid by one TED
    EXPECT_EQ(payables::Decimal::fromVariant(valor("VALOR_ABERTO")).toFixed(2), QStringLiteral("0.00"));
    EXPECT_EQ(valor("DESCRICAO_MODALIDADE_PAGAMENTO").toString(), QStringLiteral("CRÉDITO EM CONTA"));
    EXPECT_EQ(valor("DOCUMENTO_PAGAMENTO").toString(), QStringLiteral("(TED) 000451"));

    lista->carregaTitulo(4001);  // national currency
    // The same amount in two forms: the raw value for calculations and the display text with
    // Brazilian separators.
    EXPECT_EQ(valor("VALOR_TITULO").toDouble(), 1500.0);
    EXPECT_EQ(titulos().fieldByName(QStringLiteral("VALOR")).displayText(), QStringLiteral("1.500,00"));

    lista->carregaTitulo(4010);  // dollars, valued at today's quote
    const auto cotacao = payables::Decimal::fromVariant(valor("COTACAO_HOJE"));
    // The quote depends on the day, so the expected value is worked out from the row itself.
    // Asking for more than 5 first keeps a quote of zero or one from passing unnoticed.
    EXPECT_GT(cotacao, payables::Decimal(5));
    EXPECT_EQ(payables::Decimal::fromVariant(valor("VALOR_TITULO")), payables::Decimal(2500) * cotacao);
}

TEST_F(TituloPagar, titles_the_user_may_not_see_are_never_loaded)
{
    entra("comprador");
    lista->carregaTitulo(4002);  // species "NF", not allowed to the buyer
    EXPECT_TRUE(titulos().isEmpty());

    // Without this permission the buyer is left with the titles he created. The session is already
    // open at this point, so the change takes effect with the next load and needs no new login.
    s_db->exec("UPDATE xarvo_rh.funcionario SET visualizar_titulo_pagar = 0 WHERE usuario = 'COMPRADOR'");
    lista->carregaTitulo(4011);  // created by the manager
    EXPECT_TRUE(titulos().isEmpty());
    lista->carregaTitulo(4001);  // his own
    EXPECT_EQ(titulos().recordCount(), 1);
    // Other tests log in as the same buyer and expect the permission to be there.
    s_db->exec("UPDATE xarvo_rh.funcionario SET visualizar_titulo_pagar = 1 WHERE usuario = 'COMPRADOR'");
}

TEST_F(TituloPagar, the_number_search_lists_open_titles_not_yet_due_containing_the_word_in_upper_case)
{
    // This title matches the searched word but fell due two days ago, so its absence from the
    // result proves that the due date counts.
    s_db->exec("INSERT INTO xarvo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
               " sequencial_especie_titulo, numero_titulo, codigo_fornecedor, data_emissao, data_vencimento, valor,"
               " codigo_indice, usuario_criacao) VALUES (4099, 1, 1, 1, 'DUP-1099', 9304, current_date - 30,"
               " current_date - 2, 10, 1, 'APROVADOR')");
    entra("aprovador");
    // Typed in lower case, while the numbers stored are in upper case.
    lista->Word_Search->setText(QStringLiteral("dup-10"));
    lista->B_PesquisaClick();
    QStringList numeros;
    for (int i = 0; i < titulos().recordCount(); ++i)
        numeros << titulos().valueAt(i, titulos().fieldIndex(QStringLiteral("NUMERO_TITULO"))).toString();
    // Sorted, so the test does not depend on the order in which the list shows the titles.
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("DUP-1001"), QStringLiteral("DUP-1002")}));
    s_db->exec("DELETE FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4099");
}

TEST_F(TituloPagar, a_new_title_gets_the_defaults_of_its_user)
{
    struct Caso {
        const char *usuario;
        int empresa, local;
        const char *especie;
    };
    // The buyer may use "DUP" and "TIT"; the finance analyst "TIT" and "NF".
    // The analyst's company 2 sends new titles to billing place 1.
    for (const Caso &c : {Caso{"comprador", 1, 1, "DUP"}, Caso{"financeiro", 2, 1, "TIT"}}) {
        // Each pass logs in anew and builds a new form, since the defaults depend on the user.
        entra(c.usuario);
        lista->carregaTitulo(1);
        titulos().insert();
        // The key is already there on insert, before anything is saved. From 5000 up it cannot
        // meet the demo titles used in these tests, 4001 to 4020.
        EXPECT_GE(valor("SEQUENCIAL_TITULO_PAGAR").toLongLong(), 5000) << c.usuario;
        EXPECT_EQ(valor("CODIGO_EMPRESA").toInt(), c.empresa) << c.usuario;
        EXPECT_EQ(valor("CODIGO_EMPRESA_LOCAL").toInt(), c.local) << c.usuario;
        EXPECT_EQ(valor("CODIGO_ESPECIE").toString(), QLatin1String(c.especie)) << c.usuario;
        EXPECT_EQ(valor("ORIGEM").toString(), QStringLiteral("D"));
        EXPECT_EQ(valor("MODALIDADE_PAGAMENTO").toString(), QStringLiteral("00"));
        EXPECT_EQ(valor("TIPO_DESCONTO").toString(), QStringLiteral("P"));
        EXPECT_EQ(valor("DESC_TIPO_DESCONTO").toString(), QStringLiteral("%"));
        EXPECT_EQ(valor("CODIGO_INDICE").toInt(), 1);
        EXPECT_EQ(valor("DESCRICAO_INDICE").toString(), QStringLiteral("Real"));
        EXPECT_EQ(valor("USUARIO_CRIACAO").toString(), QString::fromLatin1(c.usuario).toUpper());
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("DATA_EMISSAO")).asDate(), QDate::currentDate());
        for (const char *campo : {"VALOR", "MULTA", "DESCONTO", "ABATIMENTO", "TAXA_BOLETO"})
            EXPECT_EQ(valor(campo).toDouble(), 0.0) << campo;
        titulos().cancel();
        // Closes this user's form and session before the next login. The test framework calls
        // TearDown once more at the end, when it finds the pointers already empty.
        TearDown();
    }
}

// One check before saving: what the user changes on title 4001 (or another),
// the message it gets and the message's kind.
struct Recusa {
    const char *nome;
    int chave;
    // Applied to the loaded record while the editor is open, just before the click on save.
    std::function<void(Query &)> altera;
    // Compared in full, so trailing blanks and exclamation marks in the table are part of the
    // expected text.
    const char *mensagem;
    MessageType tipo;
};

// Does the same as define(), but takes the query as an argument, so the lambdas in the table need
// no access to the fixture.
void poe(Query &q, const char *campo, const QVariant &v)
{
    q.fieldByName(QLatin1String(campo)).setValue(v);
}

TEST_F(TituloPagar, each_check_before_saving_refuses_with_its_message_and_changes_nothing)
{
    const Recusa recusas[] = {
        {"empty number", 4001, [](Query &q) { poe(q, "NUMERO_TITULO", QVariant()); },
         "Numero do Titulo Precisa Ser Preenchido !", MessageType::Error},
        {"unknown supplier", 4001,
         [](Query &q) {
             // Code and name are changed together, so the record does not keep the name of the
             // previous supplier.
             poe(q, "CODIGO_FORNECEDOR", 77777);
             poe(q, "RAZAO_SOCIAL_FORNECEDOR", QVariant());
         },
         "Fornecedor inexistente ou inativo!", MessageType::Error},
        {"inactive supplier", 4001,
         [](Query &q) {
             poe(q, "CODIGO_FORNECEDOR", 9302);
             poe(q, "RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Insumos Inativos Ltda"));
         },
         "ATENÇÃO: Este fornecedor está inativo !", MessageType::Error},
        {"supplier of an inactive entity", 4001,
         [](Query &q) {
             poe(q, "CODIGO_FORNECEDOR", 9301);
             poe(q, "RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Comercial Desativada Ltda"));
         },
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
         MessageType::Error},
        {"contract title without contract", 4001, [](Query &q) { poe(q, "ORIGEM", QStringLiteral("T")); },
         "É necessário informar o contrato !", MessageType::Warning},
        {"contract of another kind", 4001,
         [](Query &q) {
             poe(q, "ORIGEM", QStringLiteral("T"));
             // With a contract given, the title gets past the check of the case before and meets
             // the next one, on whom the contract belongs to.
             poe(q, "ID_CONTRATO", 2);
         },
         "Este contrato não pertence a este fornecedor !", MessageType::Warning},
        {"enrolment of another company", 4001,
         [](Query &q) {
             poe(q, "ORIGEM", QStringLiteral("C"));
             poe(q, "DOCUMENTO", QStringLiteral("123"));
         },
         "A matrícula informada não pertence a mesma empresa do título!", MessageType::Error},
        {"company not allowed", 4001, [](Query &q) { poe(q, "CODIGO_EMPRESA", 9); },
         "Empresa não permitida para este usuário! ", MessageType::Error},
        {"billing place not allowed", 4001, [](Query &q) { poe(q, "CODIGO_EMPRESA_LOCAL", 9); },
         "Local de Cobrança não permitido para este usuário! ", MessageType::Error},
        {"discount without its date", 4001, [](Query &q) { poe(q, "DESCONTO", 5); },
         "Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, "
         "verifique!",
         MessageType::Error},
        {"species not allowed", 4001, [](Query &q) { poe(q, "CODIGO_ESPECIE", QStringLiteral("NF")); },
         "Espécie de título não permitida para o usuário! Por favor, verifique!", MessageType::Error},
        {"due date beyond the billing place's limit, with cost lines", 4003,
         [](Query &q) {
             // Issue date plus 91 is one day past the 90 of the message. Working from the title's
             // own issue date keeps the case valid on whatever day it runs.
             poe(q, "CODIGO_EMPRESA_LOCAL", 2);
             poe(q, "DATA_VENCIMENTO", QDateTime(q.fieldByName(QStringLiteral("DATA_EMISSAO")).asDate().addDays(91),
                                                 QTime(0, 0)));
         },
         "Data vencimento maior que 90 dias!", MessageType::Information},
        {"payee of an approved title", 4003, [](Query &q) { poe(q, "CODIGO_FAVORECIDO", 101); },
         "Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o processo "
         "de aprovação!",
         MessageType::Error},
    };
    entra("comprador");
    for (const Recusa &r : recusas) {
        SCOPED_TRACE(r.nome);
        // Each case loads its title afresh, so what the previous refusal left pending is not
        // carried over.
        lista->carregaTitulo(r.chave);
        ASSERT_EQ(titulos().recordCount(), 1);
        // Taken once the editor is shown: its opening keeps the title's
        // wallet value up to date and may store it.
        QString antes;
        QVariant totalAntes;

        uitest::ScriptedMessages mensagens;
        // One answer is enough, because each case must end at its first failed check with a single
        // message.
        mensagens.answer(platform::ui::mrOk);
        uitest::ScriptedModalRunner janela;
        // Runs when B_AlteraClick below opens the editor. The readings taken inside are kept in
        // variables outside, so they can be compared again after the window is gone.
        janela.then([&](QDialog &) {
            antes = linha(r.chave);
            totalAntes = guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.titulo_pagar"));
            r.altera(titulos());
            // The fields a user types; no check rewrites them.
            const QStringList campos{QStringLiteral("NUMERO_TITULO"), QStringLiteral("CODIGO_FORNECEDOR"),
                                     QStringLiteral("ORIGEM"), QStringLiteral("DESCONTO"),
                                     QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("CODIGO_EMPRESA"),
                                     QStringLiteral("CODIGO_EMPRESA_LOCAL"), QStringLiteral("DATA_VENCIMENTO"),
                                     QStringLiteral("CODIGO_FAVORECIDO"), QStringLiteral("ID_CONTRATO"),
                                     QStringLiteral("DOCUMENTO")};
            // Noted after the change and before the click, so the comparison shows that a refusal
            // leaves the user's entries as typed.
            QStringList digitado;
            for (const QString &c : campos)
                digitado << titulos().fieldByName(c).asString();
            editor().B_Grava->click();
            // Still in Edit with the window open, so the user can correct the entry and try again.
            EXPECT_EQ(titulos().state(), Query::State::Edit);
            for (int i = 0; i < campos.size(); ++i)
                EXPECT_EQ(titulos().fieldByName(campos.at(i)).asString(), digitado.at(i)) << campos.at(i).toStdString();
            EXPECT_TRUE(editor().isVisible());
        });
        lista->B_AlteraClick();
        // An ASSERT, since the lines below read the first message and need it to exist.
        ASSERT_EQ(mensagens.shown().size(), 1u);
        EXPECT_EQ(mensagens.shown()[0].text, QString::fromUtf8(r.mensagem));
        EXPECT_EQ(mensagens.shown()[0].type, r.tipo);
        EXPECT_EQ(linha(r.chave), antes);
        // The row comparison covers a change to this title; the count covers a title added by
        // mistake.
        EXPECT_EQ(guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.titulo_pagar")), totalAntes);
        // A refusal is a message to the user. An exception that reached the error handler would be
        // listed here instead.
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(TituloPagar, a_valid_new_title_is_saved_in_one_transaction_with_the_write_rules)
{
    entra("comprador");
    lista->carregaTitulo(1);
    titulos().insert();
    // Taken right after the insert, so the stored row can be found once it is saved.
    const qint64 chave = valor("SEQUENCIAL_TITULO_PAGAR").toLongLong();
    define("NUMERO_TITULO", QStringLiteral("NF-9001"));
    define("CODIGO_FORNECEDOR", 9304);
    define("RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Casa Agropecuária Central Ltda"));
    // The time of day is there on purpose: further down the stored due date must read 00:00:00.
    define("DATA_VENCIMENTO_ORIGINAL", QDateTime(QDate::currentDate().addDays(30), QTime(15, 45)));
    define("DATA_VENCIMENTO", QDateTime(QDate::currentDate().addDays(30), QTime(15, 45)));
    define("VALOR", QStringLiteral("1234.56"));
    // Cleared, to see what saving does with empty amounts; DESCONTO is the one expected to stay
    // null in the table.
    for (const char *campo : {"MULTA", "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "VALOR_JUROS", "DESCONTO_DIARIO",
                              "ABATIMENTO", "DESPESAS", "DESCONTO"})
        define(campo, QVariant());

    // The order's advance writes the title's key in the same transaction.
    bool emTransacao = false;
    QVariant vistoDeFora;
    editor().OnCommit = [&](int operacao) {
        // The hook may be called for other operations too; this test looks at operation 0 alone.
        if (operacao != 0)
            return;
        emTransacao = m_session->inTransaction();
        // Read over a second connection, which cannot see the new row while the transaction is
        // open. A count of 0 therefore shows that the hook runs before the commit.
        vistoDeFora = guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = %1")
                                   .arg(chave));
    };
    // No answer is prepared, because a valid title must be saved without a single message.
    uitest::ScriptedMessages mensagens;
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) { editor().B_Grava->click(); });
    // The new record is already in the query, so the editor is run directly instead of through
    // B_AlteraClick.
    editor().AtivaOuDesativa = 1;
    platform::ui::ModalRunner::run(editor());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mensagens.shown().empty());
    EXPECT_TRUE(emTransacao);
    EXPECT_EQ(vistoDeFora.toInt(), 0);  // not committed yet while the hook ran
    EXPECT_FALSE(m_session->inTransaction());

    const QString onde = QStringLiteral(" FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = %1").arg(chave);
    // The test never sets this column; the dot is filled in by the save.
    EXPECT_EQ(guardado(QStringLiteral("SELECT numero_titulo_banco") + onde).toString(), QStringLiteral("."));
    EXPECT_EQ(guardado(QStringLiteral("SELECT valor::text") + onde).toString(), QStringLiteral("1234.56"));
    EXPECT_EQ(guardado(QStringLiteral("SELECT multa + mora_diaria + juros_multa + juros_mora + valor_juros"
                                      " + desconto_diario + abatimento + despesas") + onde)
                  .toDouble(),
              0.0);
    EXPECT_TRUE(guardado(QStringLiteral("SELECT desconto") + onde).isNull());
    EXPECT_EQ(guardado(QStringLiteral("SELECT data_vencimento::text") + onde).toString(),
              QDate::currentDate().addDays(30).toString(Qt::ISODate) + QStringLiteral(" 00:00:00"));
    // Three columns in one reading: "P", "COMPRADOR" and "D". A null in one of them would make the
    // whole text null and fail the check.
    EXPECT_EQ(guardado(QStringLiteral("SELECT tipo_desconto || usuario_criacao || origem") + onde).toString(),
              QStringLiteral("PCOMPRADORD"));
}

TEST_F(TituloPagar, the_rebate_is_the_sum_of_the_rebate_occurrences_whatever_was_typed)
{
    entra("comprador");
    // The first pass has no occurrences and expects 0.00. The second has '12,50' and '7.25', one
    // with a comma and one with a point, and expects their sum, 19.75.
    for (const auto &[ocorrencias, esperado] :
         {std::pair<const char *, const char *>{"", "0.00"}, {"'12,50', '7.25'", "19.75"}}) {
        // Each pass starts without occurrences, so its sum comes from its own rows alone.
        s_db->exec("DELETE FROM xarvo_fin.historico_ocorrencia WHERE sequencial_titulo_pagar = 4001");
        // The insert is skipped for an empty list, because PostgreSQL cannot tell the type of an
        // empty ARRAY[] and would reject the statement.
        if (*ocorrencias)
            s_db->exec(std::string("INSERT INTO xarvo_fin.historico_ocorrencia (id_historico_ocorrencia,"
                                   " sequencial_titulo_pagar, id_ocorrencia_pagar, data, complemento)"
                                   " SELECT row_number() OVER (), 4001, 1, current_date, c FROM unnest(ARRAY[")
                       + ocorrencias + "]) c");
        lista->carregaTitulo(4001);
        titulos().edit();
        // The typed 10 matches neither expected result, so it must be replaced in both passes.
        define("ABATIMENTO", 10);
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) { editor().B_Grava->click(); });
        editor().AtivaOuDesativa = 1;
        platform::ui::ModalRunner::run(editor());
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(guardado(QStringLiteral("SELECT abatimento::text FROM xarvo_fin.titulo_pagar"
                                          " WHERE sequencial_titulo_pagar = 4001"))
                      .toString(),
                  QLatin1String(esperado));
    }
    // Takes out the occurrences and sets the rebate back to zero, since other tests load 4001 too.
    s_db->exec("DELETE FROM xarvo_fin.historico_ocorrencia WHERE sequencial_titulo_pagar = 4001;"
               "UPDATE xarvo_fin.titulo_pagar SET abatimento = 0 WHERE sequencial_titulo_pagar = 4001");
}

TEST_F(TituloPagar, the_issue_date_of_a_new_other_expenses_title_keeps_within_the_allowed_days)
{
    entra("comprador");
    // The two sides of the limit: six days back is refused, five days back is still accepted.
    for (const auto &[diasAtras, aceito] : {std::pair{6, false}, std::pair{5, true}}) {
        lista->carregaTitulo(1);
        titulos().insert();
        // The number carries the days, AV-6 or AV-5, so the count at the end finds the title of
        // this pass alone.
        define("NUMERO_TITULO", QStringLiteral("AV-%1").arg(diasAtras));
        define("CODIGO_FORNECEDOR", 9304);
        define("RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Casa Agropecuária Central Ltda"));
        define("DATA_EMISSAO", QDateTime(QDate::currentDate().addDays(-diasAtras), QTime(0, 0)));
        define("DATA_VENCIMENTO", QDateTime(QDate::currentDate().addDays(10), QTime(0, 0)));
        uitest::ScriptedMessages mensagens;
        if (!aceito)
            mensagens.answer(platform::ui::mrOk);
        // Enabled by hand first, so that finding it disabled after the click shows that the editor
        // locked it.
        editor().DBDateEdit1->setEnabled(true);
        bool travada = false;
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) {
            editor().B_Grava->click();
            travada = !editor().DBDateEdit1->isEnabled();
        });
        editor().AtivaOuDesativa = 1;
        platform::ui::ModalRunner::run(editor());
        if (aceito) {
            EXPECT_TRUE(mensagens.shown().empty());
            EXPECT_TRUE(travada);
        } else {
            ASSERT_EQ(mensagens.shown().size(), 1u);
            // Both ends of the range in the message are allowed dates: today and the day five days
            // before.
            const QString primeira = QDate::currentDate().addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));
            const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
            EXPECT_EQ(mensagens.shown()[0].text,
                      QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre %1 e %2").arg(primeira, hoje));
            EXPECT_EQ(mensagens.shown()[0].type, MessageType::Warning);
            EXPECT_EQ(mensagens.shown()[0].title, QStringLiteral("Atenção"));
        }
        // Counts in the database itself: the accepted title is there once, the refused one not at
        // all.
        EXPECT_EQ(guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.titulo_pagar WHERE numero_titulo = 'AV-%1'")
                               .arg(diasAtras))
                      .toInt(),
                  aceito ? 1 : 0);
    }
}

TEST_F(TituloPagar, changing_the_payee_of_a_vistoed_title_is_accepted_and_finds_its_account)
{
    // The visto alone does not lock the payee; on the approved title 4003 the same change is
    // refused.
    entra("aprovador");
    lista->carregaTitulo(4002);  // vistoed; Agropecuária Santa Fé paid into José Aparecido's account
    ASSERT_EQ(titulos().recordCount(), 1);
    uitest::ScriptedMessages mensagens;
    mensagens.answer(platform::ui::mrOk);  // the cheque already requested
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) {
        // The payee is the one field changed, so the account id read at the end was found by the
        // editor.
        define("CODIGO_FAVORECIDO", 101);
        editor().B_Grava->click();
    });
    editor().AtivaOuDesativa = 1;
    // Opens the editor for the loaded record through AlteraRegistro, which takes the query itself.
    editor().AlteraRegistro(titulos());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(guardado(QStringLiteral("SELECT id_conta_corrente_entidade FROM xarvo_fin.titulo_pagar"
                                      " WHERE sequencial_titulo_pagar = 4002"))
                  .toInt(),
              1);
}

// The sales orders behind a title's entry note and their two reference
// numbers, each list distinct and cut to 100 characters: through the due
// dates of the notes the title pays, or else through its own note.
TEST_F(TituloPagar, the_sales_orders_of_the_entry_note_are_read_with_the_title)
{
    // A connection of its own prepares the cases, so their rows are committed before the form
    // loads the title.
    auto admin = platform::db::Session::open(s_db->dsn());
    // Loads a title and joins its three lists with bars. An empty list leaves nothing between two
    // bars, as in "2310||PO-88175".
    const auto referencias = [&](int chave) {
        lista->carregaTitulo(chave);
        EXPECT_EQ(titulos().recordCount(), 1) << chave;
        QStringList r;
        for (const char *c : {"NUMERO_ORDEM_VENDA", "NUMERO_REFERENCIA_FRIGORIFICO", "NUMERO_REFERENCIA_CLIENTE"})
            r << valor(c).toString();
        return r.join(QLatin1Char('|'));
    };
    struct Caso {
        const char *nome;
        const char *preparo;
        int chave;
        QString esperado;
    };
    // The order matters, because nothing is cleaned up between cases. The fourth adds twenty
    // orders to the note of 4020, so the first must come before it; the fifth then points 4020 to
    // another note and none of those orders may show.
    const Caso casos[] = {
        {"through the title's own note", "", 4020, QStringLiteral("2291, 2304|FRG-2291, FRG-2304|PO-88120-A, PO-88175")},
        {"through the due date the title paid", "", 4007, QStringLiteral("2310||PO-88175")},
        {"no entry note", "", 4001, QStringLiteral("||")},
        {"each list is cut to 100 characters",
         "INSERT INTO xarvo_ven.ordem_venda SELECT 900 + i, 900000 + i, 'FRIGORIFICO-' || (900 + i), 'CLIENTE-' || i"
         "  FROM generate_series(1, 20) i;"
         "INSERT INTO xarvo_ven.invoice SELECT 900 + i, 'EXP-9' || i, 900 + i FROM generate_series(1, 20) i;"
         "INSERT INTO xarvo_mat.nota_entrada_invoice SELECT 9501, 900 + i FROM generate_series(1, 20) i",
         4020, {}},
        {"a due date of another note paid by the title replaces its own note",
         "INSERT INTO xarvo_mat.vencimentos_nota (id_vencimento_nota, sequencial_nota_entrada, sequencial_titulo_pagar,"
         " valor_pago) VALUES (9901, 9502, 4020, 10)",
         4020, QStringLiteral("2310||PO-88175")},
    };
    entra("aprovador");
    for (const auto &c : casos) {
        if (*c.preparo)
            admin->execScript(QString::fromUtf8(c.preparo));
        const QString lido = referencias(c.chave);
        // An empty expectation marks the case with the long lists, which is checked by length
        // further down.
        if (!c.esperado.isEmpty()) {
            EXPECT_EQ(lido, c.esperado) << c.nome;
            continue;
        }
        const QStringList listas = lido.split(QLatin1Char('|'));
        ASSERT_EQ(listas.size(), 3) << c.nome;
        // "2291, 2304" takes 10 characters and each further number 8 with its separator: 10 + 11 x
        // 8 = 98. The last two are the separator before the twelfth number, so the cut falls at
        // exactly 100.
        EXPECT_EQ(listas[0], QStringLiteral("2291, 2304, 900001, 900002, 900003, 900004, 900005, 900006, 900007, 900008, "
                                            "900009, 900010, 900011, ")) << c.nome;
        for (const QString &l : listas)
            EXPECT_EQ(l.size(), 100) << c.nome << ": " << l.toStdString();
    }
    // Removed in the reverse order of insertion, links before the rows they point to. The added
    // ids run from 901 to 920, hence the limit of 900.
    admin->execScript(QStringLiteral("DELETE FROM xarvo_mat.vencimentos_nota WHERE id_vencimento_nota = 9901;"
                                     "DELETE FROM xarvo_mat.nota_entrada_invoice WHERE id_invoice > 900;"
                                     "DELETE FROM xarvo_ven.invoice WHERE id_invoice > 900;"
                                     "DELETE FROM xarvo_ven.ordem_venda WHERE id_ordem_venda > 900"));
}

} // namespace
