// The advances of an order driven through the order editor offscreen: lines
// added and refused, their payee account, the payable title generated and
// opened again through the payables' title editor, the receipt as a PDF.
#include "U_OrdemCompra.h"
#include "abatabeladesconto.h"
#include "adiantamentos.h"
#include "U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "U_TabelaDescontoDetalhe.h"
#include "editor/U_OrdemCompraItens.h"
#include "NumEdit.h"
#include "contasbancarias.h"
#include "U_OrdemCompraContaFavorecido.h"
#include "contafavorecido.h"
#include "extenso.h"
#include "grupofavorecido.h"
#include "regrasadiantamento.h"
#include "U_OrdemCompraAdiantamento.h"
#include "U_RAdiantamentoRecibo.h"
#include "editor/U_OrdemCompraDetalhe.h"

#include "U_Titulo_Pagar_Detalhe.h"
#include "dbradiogroup.h"
#include "gruporadio.h"

#include "database.h"
#include "globalforms.h"
#include "print/tf_preview.h"
#include "search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/report/reportpainter.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"

#include "operatorsession.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace purchase_orders;
using platform::db::Query;
using platform::db::Session;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;

namespace {

// Enters text the way a user would. setText alone does not go through the data link, so the link
// is committed by hand, and then the edit's exit handler runs if it has one. The edit must have a
// DataLink, since the result of of() is used at once. A null edit fails the test, but the
// assertion returns from this helper only and the caller goes on.
void digita(QLineEdit *edit, const QString &texto)
{
    ASSERT_NE(edit, nullptr);
    edit->setText(texto);
    platform::ui::DataLink::of(edit)->commit();
    if (auto *saida = platform::ui::ExitHandler::of(edit))
        saida->run();
}

// Texts of the boxes in the order they were shown. Comparing the whole list also catches a box too
// many or one missing.
QStringList textos(const ScriptedMessages &m)
{
    QStringList t;
    for (const auto &r : m.shown())
        t << r.text;
    return t;
}

// The forms work through the operator session, while m_admin, a session of its own, prepares rows
// and reads back what was stored. The fixtures derived from this class inherit its DatabaseName as
// well. Tests that alter the supplier row of entity 102 or a parameter set them back at their end,
// because later tests count on the starting values.
class Adiantamentos : public OperatorSessionTest<Adiantamentos> {
public:
    static constexpr const char *DatabaseName = "order_advances";

protected:
    void SetUp() override
    {
        OperatorSessionTest::SetUp();
        m_admin = Session::open(s_db->dsn());
        m_planner = std::make_unique<TF_OrdemCompra>();
        m_planner->resize(1400, 800);
        m_planner->show();
        m_buscaDialogo = std::make_unique<framework::TF_PesquisaGlobal5>();
        // The search dialog is reached through this global, so a test can read and click
        // m_buscaDialogo while a form is running it.
        framework::F_PesquisaGlobal5 = m_buscaDialogo.get();
    }
    void TearDown() override
    {
        // The global is cleared before the dialog it points to is destroyed. The planner and
        // m_admin follow, and the base fixture goes last, the reverse of SetUp.
        framework::F_PesquisaGlobal5 = nullptr;
        m_buscaDialogo.reset();
        m_planner.reset();
        m_admin.reset();
        OperatorSessionTest::TearDown();
    }

    // A pending order of Maria Helena (entity 102), today, that no other test uses.
    int novaOrdem()
    {
        // The key is drawn first because both inserts and the return value need the same number.
        const int ordem = m_admin->scalar("SELECT nextval('xarvo_pec.sq_ordem_compra_gado')").toInt();
        m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao,"
                      " situacao, data_compra, data_emissao, data_embarque, data_abate, data_validade, usuario,"
                      " codigo_funcionario, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural,"
                      " id_destino_abate, codigo_indice, valor_icms)"
                      " VALUES ($1, 1, 1, 'PE', current_date, current_date, current_date, current_date,"
                      " current_date + 10, 'COMPRADOR', 10, 201, 102, 12, 1, 1, 321.45)",
                      {ordem});
        // One item of species 1 goes with the order. It is written by SQL, so nothing that the
        // item dialog does on a save has happened for it.
        m_admin->exec("INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado,"
                      " id_especie_gado, quantidade, peso_medio, valor_arroba, id_raca, situacao, valor_pauta)"
                      " VALUES (nextval('xarvo_pec.sq_item_ordem_compra_gado'), $1, 1, 10, 20, 300, 1, 'O', 4200)",
                      {ordem});
        // The planner searches again to pick up the row that came from the other session. Locating
        // it makes it the current order, the one B_Altera opens afterwards.
        m_planner->B_LocalizaClick();
        EXPECT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
        return ordem;
    }

    // Opens the planner's current order in the editor, on the advance tab,
    // and runs passo there; the dialogs it opens take the steps that follow.
    void naAba(const std::function<void(TF_OrdemCompraDetalhe &, AbaAdiantamentos &)> &passo,
               const std::vector<ScriptedModalRunner::Step> &seguintes = {})
    {
        // One runner serves the editor and the dialogs opened from it. The first step is still
        // running when a nested dialog calls exec(), which takes the next step in the queue. For
        // example, with {novaLinha(...)} the editor takes step one, and the click on SpeedButton18
        // inside passo takes step two.
        ScriptedModalRunner runner;
        runner.then([&](QDialog &d) {
            // A cast to a reference throws if another kind of dialog took this step, so a wrong
            // order of dialogs cannot pass unnoticed into passo.
            auto &editor = dynamic_cast<TF_OrdemCompraDetalhe &>(d);
            editor.PageControl2->setCurrentWidget(editor.abaAdiantamentos);
            passo(editor, *editor.abaAdiantamentos);
            // Drops the order's own pending edit. What a test later finds in the database was
            // therefore saved by passo or by the dialogs it opened.
            editor.MainTable->cancel();
        });
        for (const auto &s : seguintes)
            runner.then(s);
        // The click returns after the editor and its nested dialogs are done, which is why the
        // steps may capture locals by reference. allRun() then catches a dialog that was expected
        // but did not open.
        m_planner->B_Altera->click();
        EXPECT_TRUE(runner.allRun());
    }

    // A new advance typed in the advance editor; salva clicks "&Grava".
    ScriptedModalRunner::Step novaLinha(const char *valor, const char *banco, const char *agencia, const char *conta,
                                        bool atualizaFornecedor = false)
    {
        // Copies its arguments, because the step runs long after this function has returned. The
        // pointers themselves stay valid since the callers pass string literals.
        return [=](QDialog &d) {
            auto &e = dynamic_cast<TF_OrdemCompraAdiantamento &>(d);
            EXPECT_EQ(e.windowTitle(), "Adiantamentos");
            e.DBLookupComboBox1->setCurrentIndex(e.DBLookupComboBox1->findText("Adiantamento"));
            // The type is set on the field directly, without going through a control. The payee's
            // name, person type, account type, company and payment date are left alone, so a test
            // can check their defaults.
            e.MainTable->fieldByName("Tipo").setValue("COMPRA");
            digita(e.DBEdit1, valor);
            digita(e.Favorecido->DBEdit3, banco);
            digita(e.Favorecido->DBEdit4, agencia);
            digita(e.Favorecido->DBEdit5, conta);
            e.ChkBxIncluirContaCorrenteEntidade->setChecked(atualizaFornecedor);
            e.B_Grava->click();
        };
    }

    // The order's advances as one string in key order, one entry per line with ';' between them.
    // "1500.00|COMPRA|341|0101|777|1|4|-" reads as amount, type, bank, branch, account, the
    // deduction flag 1, title species 4 and no payable title. An order without advances gives a
    // null, which toString() turns into an empty string.
    QString linhas(int ordem)
    {
        return m_admin->scalar("SELECT string_agg(valor || '|' || tipo || '|' || codigo_banco || '|' || agencia || '|'"
                               " || conta_corrente || '|' || deduz_acerto_final || '|' || sequencial_especie_titulo || '|'"
                               " || COALESCE(sequencial_titulo_pagar::text, '-'), ';' ORDER BY id_adiantamento_compra_gado)"
                               "  FROM xarvo_pec.adiantamento_compra_gado WHERE id_ordem_compra_gado = $1",
                               {ordem})
            .toString();
    }
    // The entity's accounts in key order, each as key:bank/branch/account/active/person
    // type/taxpayer number. A new account has the highest key and lands at the end, so tests
    // compare the old text as a prefix and the new account as a suffix. COALESCE matters here: one
    // null operand would make the row's text null, and string_agg would leave the account out.
    QString contas(int entidade)
    {
        return m_admin->scalar("SELECT string_agg(id_conta_corrente_entidade || ':' || codigo_banco || '/' || agencia || '/'"
                               " || conta || '/' || COALESCE(ativa::text, '-') || '/' || COALESCE(tipo_pessoa_favorecido, '-')"
                               " || '/' || COALESCE(cnpj_cpf_favorecido, '-'), ';' ORDER BY id_conta_corrente_entidade)"
                               "  FROM xarvo_fin.conta_corrente_entidade WHERE id_entidade = $1",
                               {entidade})
            .toString();
    }
    // The bank data held in the supplier row itself, apart from the registered accounts.
    // "1/3030/7/11223/4/2" is bank 1, branch 3030 with digit 7, account 11223 with digit 4,
    // account type 2; a missing digit shows as '-'.
    QString fornecedor(int entidade)
    {
        return m_admin->scalar("SELECT codigo_banco || '/' || codigo_agencia || '/' || COALESCE(digito_agencia, '-') || '/'"
                               " || conta_corrente || '/' || COALESCE(digito_conta_corrente, '-') || '/' || tipo_conta"
                               "  FROM xarvo_mat.fornecedor WHERE id_entidade = $1",
                               {entidade})
            .toString();
    }

    // In place from the fixture's construction, so an unscripted box fails a test even if the test
    // expects none. A ScriptedMessages made inside a test takes over until its scope ends and then
    // hands back to this one.
    ScriptedMessages m_messages;
    std::unique_ptr<framework::TF_PesquisaGlobal5> m_buscaDialogo;
    std::unique_ptr<Session> m_admin;
    std::unique_ptr<TF_OrdemCompra> m_planner;
};

// Follows one advance from the empty tab to the stored row. The amount, type and account are
// typed; the rest must come from defaults, and the bank account, unknown so far, must be
// registered once the question is answered with yes.
TEST_F(Adiantamentos, a_new_advance_is_stored_with_its_defaults_and_a_new_payee_account_registered_in_the_same_save)
{
    const int ordem = novaOrdem();
    const QString antes = contas(102);
    m_messages.answer(platform::ui::mrYes);   // register the account
    naAba(
        [&](TF_OrdemCompraDetalhe &, AbaAdiantamentos &aba) {
            // With no advance in the list there is nothing to make a title or a receipt from.
            EXPECT_FALSE(aba.SpeedButton7->isEnabled());
            EXPECT_FALSE(aba.SpeedButton8->isEnabled());
            // The advance editor opens, is filled by novaLinha and closes within this click, so
            // the lines below already see the new row.
            aba.SpeedButton18->click();
            EXPECT_EQ(aba.Q_Adiantamento().recordCount(), 1);
            EXPECT_TRUE(aba.SpeedButton7->isEnabled());
            EXPECT_EQ(aba.SpeedButton7->toolTip(), "Gera Título");
            // Both totals show 1.500,00 because the line is stored with its deduction flag at 1
            // and so counts in full for the deduction too.
            EXPECT_EQ(aba.lblValorTotal->text(), "1.500,00");
            EXPECT_EQ(aba.lblDeducao->text(), "1.500,00");
        },
        {novaLinha("1500", "341", "0101", "777")});
    EXPECT_EQ(textos(m_messages), QStringList{"Deseja incluir no cadastro de contas correntes?"});
    EXPECT_EQ(linhas(ordem), "1500.00|COMPRA|341|0101|777|1|4|-");
    // These are the columns novaLinha does not type: the payee is the order's producer, the person
    // type J, the account type and company 1, and the payment date today.
    EXPECT_EQ(m_admin->scalar("SELECT favorecido || '|' || tipo_pessoa_favorecido || '|' || tipo_conta || '|'"
                              " || codigo_empresa_local || '|' || (data_pagamento::date = current_date)"
                              "  FROM xarvo_pec.adiantamento_compra_gado WHERE id_ordem_compra_gado = $1", {ordem})
                  .toString(),
              "Maria Helena Rezende|J|1|1|true");
    const QString depois = contas(102);
    // The accounts that existed before must be unchanged and the new one appended, active and with
    // person type J.
    EXPECT_TRUE(depois.startsWith(antes)) << depois.toStdString();
    EXPECT_TRUE(depois.endsWith("341/0101/777/1/J/08301661305")) << depois.toStdString();
}

// Runs each refusal against the same order. That works because a refused line stores nothing, so
// the next case starts from an order that still has no advance. The database is compared once,
// after the last case.
TEST_F(Adiantamentos, a_refused_line_stays_in_the_editor_and_stores_nothing)
{
    // step -> what refuses it
    struct Case {
        const char *nome;
        // Fills just the fields that lead to the refusal; the amount before it and the save after
        // it are shared by the cases. The lambdas below are written outside this struct, so the
        // digita they call is the free function and not this member.
        std::function<void(TF_OrdemCompraAdiantamento &)> digita;
        const char *mensagem;
    };
    const Case cases[] = {
        {"an unknown bank", [](TF_OrdemCompraAdiantamento &e) { digita(e.Favorecido->DBEdit3, "999"); },
         "ATENÇÃO: Banco Inexistente ou não informado! "},
        {"no branch", [](TF_OrdemCompraAdiantamento &e) { digita(e.Favorecido->DBEdit3, "1"); digita(e.Favorecido->DBEdit5, "1"); },
         "ATENÇÃO: Agência do Favorecido não informada! "},
        {"an inactive registered account",
         [](TF_OrdemCompraAdiantamento &e) {
             // Bank, branch and account together match an account of entity 102 that is registered
             // but inactive, so the refusal comes from the lookup and not from an empty field.
             digita(e.Favorecido->DBEdit3, "341");
             digita(e.Favorecido->DBEdit4, "0999");
             digita(e.Favorecido->DBEdit5, "55555");
         },
         "Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! Não pode ser utilizada, por favor verifique."},
        {"supplier update without an account",
         [](TF_OrdemCompraAdiantamento &e) {
             // Bank and branch are given, so the check reached is the one that the ticked supplier
             // update brings: it needs an account to copy.
             digita(e.Favorecido->DBEdit3, "1");
             digita(e.Favorecido->DBEdit4, "1");
             e.ChkBxIncluirContaCorrenteEntidade->setChecked(true);
         },
         "Atenção! Conta Corrente do Favorecido não informado!"},
    };
    const int ordem = novaOrdem();
    const QString contasAntes = contas(102);
    const QString fornecedorAntes = fornecedor(102);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nome);
        // A fresh script for each case, holding a single answer. A second box would find the queue
        // empty and fail the test, and the texts compared below belong to this case alone.
        ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        naAba([&](TF_OrdemCompraDetalhe &, AbaAdiantamentos &aba) { aba.SpeedButton18->click(); },
              {[&](QDialog &d) {
                  auto &e = dynamic_cast<TF_OrdemCompraAdiantamento &>(d);
                  digita(e.DBEdit1, "10");
                  k.digita(e);
                  e.B_Grava->click();
                  // A refusal must leave the dialog open, the row in Insert and the typed amount
                  // in place, so the user can correct the line and not type it again. The runner
                  // hides the dialog when this step ends.
                  EXPECT_TRUE(e.isVisible());
                  EXPECT_EQ(e.MainTable->state(), Query::State::Insert);
                  EXPECT_EQ(e.MainTable->fieldByName("Valor").asDouble(), 10.0);
              }});
        EXPECT_EQ(textos(caixas), QStringList{QString::fromUtf8(k.mensagem)});
    }
    // An empty string here means no advance row at all, whichever case might have written one.
    EXPECT_EQ(linhas(ordem), "");
    EXPECT_EQ(contas(102), contasAntes);
    EXPECT_EQ(fornecedor(102), fornecedorAntes);
}

// An otherwise valid line is refused because the order has a settlement that is not cancelled and
// carries an advance amount of 100.
TEST_F(Adiantamentos, an_open_settlement_with_an_advance_amount_refuses_new_lines)
{
    const int ordem = novaOrdem();
    m_admin->exec("INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado, valor_adiantamento, cancelado)"
                  " VALUES ((SELECT COALESCE(max(id_acerto), 0) + 1 FROM xarvo_pec.acerto), $1, 100, 0)", {ordem});
    ScriptedMessages caixas;
    caixas.answer(platform::ui::mrOk);
    naAba([&](TF_OrdemCompraDetalhe &, AbaAdiantamentos &aba) { aba.SpeedButton18->click(); },
          {[&](QDialog &d) {
              // The step made by novaLinha is called directly instead of being queued, so the
              // dialog's visibility can be checked after its click on the save button.
              novaLinha("10", "1", "1", "1")(d);
              EXPECT_TRUE(d.isVisible());
          }});
    EXPECT_EQ(textos(caixas), QStringList{"ATENÇÃO: É necessário desfazer os acertos referentes à esta Ordem de Compra "
                                          "para incluir ou modificar Adiantamento(s)! "});
    EXPECT_EQ(linhas(ordem), "");
}

// Entity 102 has several accounts, so picking one must go by its key. The test picks the freight
// account, changes its person type and taxpayer number, and expects the change in that row, in the
// advance and in the supplier's bank data, with the purchase account left as it was.
TEST_F(Adiantamentos, a_chosen_payee_account_is_read_back_by_its_key_and_only_that_account_changes)
{
    const int ordem = novaOrdem();
    const int frete = m_admin->scalar("SELECT id_conta_corrente_entidade FROM xarvo_fin.conta_corrente_entidade"
                                      " WHERE id_entidade = 102 AND tipo = 'FRETE'").toInt();
    const int compra = m_admin->scalar("SELECT id_conta_corrente_entidade FROM xarvo_fin.conta_corrente_entidade"
                                       " WHERE id_entidade = 102 AND tipo = 'COMPRA' AND ativa = 1").toInt();
    // The whole row is kept as JSON text, so a change in whichever column would show in the
    // comparison at the end.
    const QString compraAntes = m_admin->scalar("SELECT row_to_json(c)::text FROM xarvo_fin.conta_corrente_entidade c"
                                                " WHERE id_conta_corrente_entidade = $1", {compra}).toString();
    naAba([&](TF_OrdemCompraDetalhe &, AbaAdiantamentos &aba) { aba.SpeedButton18->click(); },
          {[&](QDialog &d) {
               auto &e = dynamic_cast<TF_OrdemCompraAdiantamento &>(d);
               e.DBLookupComboBox1->setCurrentIndex(e.DBLookupComboBox1->findText("Adiantamento"));
               e.MainTable->fieldByName("Tipo").setValue("COMPRA");
               digita(e.DBEdit1, "700");
               // This opens the search dialog, which takes the third step and confirms a row
               // before the click returns. The fields checked next are those read back for the
               // chosen account.
               e.Favorecido->SpeedButton3->click();
               EXPECT_EQ(e.MainTable->fieldByName("Favorecido").asString(), "TRANSPORTES DA MARIA");
               EXPECT_EQ(e.MainTable->fieldByName("Banco").asInteger(), 1);
               EXPECT_EQ(e.MainTable->fieldByName("Nome Banco").asString(), "Banco do Brasil");
               EXPECT_EQ(e.MainTable->fieldByName("Agência").asString(), "3030");
               EXPECT_EQ(e.MainTable->fieldByName("DIGITO_AGENCIA").asString(), "7");
               EXPECT_EQ(e.MainTable->fieldByName("Conta Corrente").asString(), "11223");
               EXPECT_EQ(e.MainTable->fieldByName("TIPO_CONTA").asInteger(), 2);
               EXPECT_EQ(e.MainTable->fieldByName("TIPO_PESSOA_FAVORECIDO").asString(), "F");
               // The label follows the person type: CPF for the F that came with the account, CNPJ
               // once J is chosen below.
               EXPECT_EQ(e.Favorecido->Label14->text(), "CPF");
               // The payee is a company after all, with another taxpayer number.
               e.Favorecido->rdgTipoFavorecido->escolhe(QStringLiteral("J"));
               digita(e.Favorecido->edtCnpjCpf, "12.345.678/0001-95");
               EXPECT_EQ(e.Favorecido->Label14->text(), "CNPJ");
               // Asks for the supplier's bank data to be updated as well; the check on
               // fornecedor(102) below depends on it.
               e.ChkBxIncluirContaCorrenteEntidade->setChecked(true);
               EXPECT_TRUE(e.grab().save(QDir::temp().filePath("ordem_compra_adiantamento_editor.png")));
               e.B_Grava->click();
               EXPECT_FALSE(e.isVisible());
           },
           [&](QDialog &) {
               // The list holds the active accounts, then the supplier row's
               // account when it is not registered (Maria's is).
               Query &lista = *m_buscaDialogo->Query;
               // The loop moves through the list row by row. The keys all start with C, as the
               // supplier row's own account is registered already, and the inactive account 55555
               // must not be offered.
               EXPECT_GE(lista.recordCount(), 2);
               for (int i = 0; i < lista.recordCount(); ++i) {
                   lista.setCurrentRow(i);
                   EXPECT_TRUE(lista.fieldByName("Chave").asString().startsWith('C'));
                   EXPECT_NE(lista.fieldByName("Conta").asString(), "55555");
               }
               // The key in the list is the letter C followed by the account's id, so an id of 12
               // is found as C12. If it is missing, the assertion leaves this step before B_OK is
               // clicked.
               ASSERT_TRUE(m_buscaDialogo->Query->locate("Chave", QString("C%1").arg(frete)));
               m_buscaDialogo->B_OK->click();
           }});
    EXPECT_EQ(linhas(ordem), "700.00|COMPRA|1|3030|11223|1|4|-");
    // The person type and taxpayer number changed in the advance editor have reached the
    // registered account, while its account type 2 is kept.
    EXPECT_EQ(m_admin->scalar("SELECT tipo_pessoa_favorecido || '|' || cnpj_cpf_favorecido || '|' || tipo_conta"
                              "  FROM xarvo_fin.conta_corrente_entidade WHERE id_conta_corrente_entidade = $1", {frete})
                  .toString(),
              "J|12.345.678/0001-95|2");
    EXPECT_EQ(m_admin->scalar("SELECT row_to_json(c)::text FROM xarvo_fin.conta_corrente_entidade c"
                              " WHERE id_conta_corrente_entidade = $1", {compra}).toString(),
              compraAntes);
    // The supplier now has the chosen account, with digits and type, in place of
    // 237/0456/1/998877/0/1.
    EXPECT_EQ(fornecedor(102), "1/3030/7/11223/4/2");
    // Puts the supplier's bank data back, since other tests compare it and type this account.
    m_admin->exec("UPDATE xarvo_mat.fornecedor SET codigo_banco = 237, codigo_agencia = '0456', digito_agencia = '1',"
                  " conta_corrente = '998877', digito_conta_corrente = '0', tipo_conta = '1' WHERE id_entidade = 102");
}

// Uses an order that the database already holds, with three advances: one has bank 999, which has
// no name, and another is linked to a payable title. The title is marked as paid for the length of
// the test.
TEST_F(Adiantamentos, the_list_shows_a_line_whose_bank_is_unknown_and_a_paid_title_keeps_its_line)
{
    const int ordem = m_admin->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.adiantamento_compra_gado"
                                      " WHERE codigo_banco = 999").toInt();
    // min() over no rows is null, which toInt() turns into 0, so this stops the test when the
    // prepared order is missing.
    ASSERT_GT(ordem, 0);
    const int titulado = m_admin->scalar("SELECT sequencial_titulo_pagar FROM xarvo_pec.adiantamento_compra_gado"
                                         " WHERE id_ordem_compra_gado = $1 AND sequencial_titulo_pagar IS NOT NULL",
                                         {ordem}).toInt();
    // A settlement date on the title is what makes the deletion below be refused. It is cleared
    // again at the end.
    m_admin->exec("UPDATE xarvo_fin.titulo_pagar SET data_baixa = current_date WHERE sequencial_titulo_pagar = $1",
                  {titulado});
    m_planner->B_LocalizaClick();
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
    ScriptedMessages caixas;
    // Yes agrees to the deletion, and Ok closes the refusal that follows it.
    caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
    naAba([&](TF_OrdemCompraDetalhe &editor, AbaAdiantamentos &aba) {
        Query &a = aba.Q_Adiantamento();
        EXPECT_EQ(a.recordCount(), 3);
        ASSERT_TRUE(a.locate("Banco", 999));
        // The line must stay in the list with an empty bank name instead of vanishing because its
        // bank cannot be found.
        EXPECT_TRUE(a.fieldByName("Nome Banco").isNull());
        EXPECT_EQ(aba.SpeedButton7->toolTip(), "Gera Título");
        // Locating a row makes it current, and the button's hint follows: a line with a title
        // offers to change it, one without offers to create it.
        ASSERT_TRUE(a.locate("SEQUENCIAL_TITULO_PAGAR", titulado));
        EXPECT_EQ(aba.SpeedButton7->toolTip(), "Modifica Título");
        EXPECT_TRUE(editor.grab().save(QDir::temp().filePath("ordem_compra_adiantamentos.png")));
        // The delete button acts on the current line, the one with the paid title. The count stays
        // at 3 although the question was answered with yes.
        aba.SpeedButton20->click();
        EXPECT_EQ(a.recordCount(), 3);
    });
    EXPECT_EQ(textos(caixas).last(),
              QString("Este adiantamento não pode ser excluído, pois está vinculado a um Título a Pagar "
                      "Baixado(Liquidado).\rTitulo a Pagar Chave: %1").arg(titulado));
    m_admin->exec("UPDATE xarvo_fin.titulo_pagar SET data_baixa = NULL WHERE sequencial_titulo_pagar = $1", {titulado});
}

// Adds advances written by SQL, so the title tests start from a known line without going through
// the advance editor or its boxes.
class TituloDoAdiantamento : public Adiantamentos {
protected:
    // An advance of a new order, stored without a title.
    int ordemComLinha()
    {
        const int ordem = novaOrdem();
        m_admin->exec("INSERT INTO xarvo_pec.adiantamento_compra_gado (id_adiantamento_compra_gado, id_ordem_compra_gado,"
                      " data_pagamento, valor, tipo, favorecido, tipo_pessoa_favorecido, codigo_banco, agencia,"
                      " conta_corrente, deduz_acerto_final, sequencial_especie_titulo, codigo_empresa_local)"
                      " VALUES (nextval('xarvo_pec.sq_adiantamento_compra_gado'), $1, current_date + 5, 2500, 'COMPRA',"
                      " 'MARIA HELENA REZENDE', 'F', 237, '0456', '998877', 1, 4, 1)",
                      {ordem});
        // The planner is already on this order, since novaOrdem located it; the line added
        // afterwards is seen when the editor opens.
        return ordem;
    }
    // Returned as a QVariant so that a line without a title stays a null, which a conversion to a
    // number would turn into 0.
    QVariant tituloDa(int ordem)
    {
        return m_admin->scalar("SELECT sequencial_titulo_pagar FROM xarvo_pec.adiantamento_compra_gado"
                               " WHERE id_ordem_compra_gado = $1", {ordem});
    }
    // Counts by title number and origin instead of through the advance's link. A title that was
    // stored but not linked is therefore counted too.
    int titulosDa(int ordem)
    {
        return m_admin->scalar("SELECT count(*) FROM xarvo_fin.titulo_pagar WHERE numero_titulo = $1 AND origem = 'A'",
                               {QString::number(ordem)}).toInt();
    }
};

// Creates a title from an advance, then opens it again through the same button. The first pass
// checks what is filled in and locked, and that title, advance and supplier advance end up linked;
// the second checks that the change goes to the same title.
TEST_F(TituloDoAdiantamento, a_saved_title_writes_its_key_and_link_with_the_title_and_opens_again_for_a_change)
{
    const int ordem = ordemComLinha();
    qint64 chave = 0;
    naAba([&](TF_OrdemCompraDetalhe &, AbaAdiantamentos &aba) { aba.SpeedButton7->click(); },
          {[&](QDialog &d) {
              auto &e = dynamic_cast<payables::TF_Titulo_Pagar_Detalhe &>(d);
              Query &t = *e.MainTable;
              EXPECT_EQ(t.state(), Query::State::Insert);
              // The key is known while the title is still an unsaved insert. It is kept here to
              // look up the stored rows later and to tie the supplier advance to the title before
              // the save.
              chave = t.fieldByName("SEQUENCIAL_TITULO_PAGAR").asLargeInt();
              EXPECT_EQ(t.fieldByName("ORIGEM").asString(), "A");
              EXPECT_EQ(t.fieldByName("VALOR").asDouble(), 2500.0);
              EXPECT_EQ(t.fieldByName("NUMERO_TITULO").asString(), QString::number(ordem));
              EXPECT_EQ(t.fieldByName("CODIGO_FORNECEDOR").asInteger(), 102);
              EXPECT_EQ(t.fieldByName("CODIGO_ESPECIE").asString(), "ADT");
              // The number, the supplier and the origin come from the order and must not be
              // altered here, and a further new title cannot be started from this window.
              EXPECT_FALSE(e.DBEdit2->isEnabled());
              EXPECT_FALSE(e.b_Fornecedor->isEnabled());
              EXPECT_FALSE(e.B_Novo->isEnabled());
              EXPECT_FALSE(e.RG_Origem->isEnabled());
              // The payables module's supplier advance of this title.
              m_admin->exec("INSERT INTO xarvo_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, codigo_fornecedor,"
                            " valor_adiantamento, sequencial_titulo_pagar) VALUES (77, 102, 2500, $1)", {chave});
              // The save has to find the supplier advance just inserted by the title's key and
              // write its id into the title, hence the 77 expected below.
              e.B_Grava->click();
              EXPECT_FALSE(e.isVisible());
          }});
    EXPECT_TRUE(m_messages.shown().empty()) << textos(m_messages).join('\n').toStdString();
    // The key stays 0 if the title editor did not open, so the queries below would look for a
    // title that cannot exist.
    ASSERT_GT(chave, 0);
    EXPECT_EQ(tituloDa(ordem).toLongLong(), chave);
    EXPECT_EQ(m_admin->scalar("SELECT origem || '|' || valor || '|' || COALESCE(id_adiantamento_fornecedor::text, '-')"
                              "  FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = $1", {chave}).toString(),
              "A|2500.00|77");

    // Opened again: the same title, for a change.
    naAba([&](TF_OrdemCompraDetalhe &, AbaAdiantamentos &aba) {
              EXPECT_EQ(aba.SpeedButton7->toolTip(), "Modifica Título");
              aba.SpeedButton7->click();
          },
          {[&](QDialog &d) {
              auto &e = dynamic_cast<payables::TF_Titulo_Pagar_Detalhe &>(d);
              // Edit and the same key show that the existing title was loaded; in the first pass
              // the state was Insert.
              EXPECT_EQ(e.MainTable->state(), Query::State::Edit);
              EXPECT_EQ(e.MainTable->fieldByName("SEQUENCIAL_TITULO_PAGAR").asLargeInt(), chave);
              EXPECT_FALSE(e.B_Novo->isVisible());
              e.MainTable->fieldByName("OBSERVACAO").setValue("Pago ao produtor");
              e.B_Grava->click();
          }});
    EXPECT_EQ(m_admin->scalar("SELECT observacao FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = $1", {chave})
                  .toString(),
              "Pago ao produtor");
    // Still one title, so the second save updated the row and added none.
    EXPECT_EQ(titulosDa(ordem), 1);
    // The reference is cleared before the row it names is deleted.
    m_admin->exec("UPDATE xarvo_fin.titulo_pagar SET id_adiantamento_fornecedor = NULL WHERE id_adiantamento_fornecedor = 77");
    m_admin->exec("DELETE FROM xarvo_fin.adiantamento_fornecedor WHERE id_adiantamento_fornecedor = 77");
}

// Leaving the title editor brings up one box, answered with no. Neither side may be written: the
// advance keeps a null link and no title with the order's number exists.
TEST_F(TituloDoAdiantamento, a_cancelled_title_editor_stores_no_title_and_no_key)
{
    const int ordem = ordemComLinha();
    naAba([&](TF_OrdemCompraDetalhe &, AbaAdiantamentos &aba) { aba.SpeedButton7->click(); },
          {[&](QDialog &d) {
              auto &e = dynamic_cast<payables::TF_Titulo_Pagar_Detalhe &>(d);
              m_messages.answer(platform::ui::mrNo);
              e.B_Sair->click();
          }});
    EXPECT_TRUE(tituloDa(ordem).isNull());
    EXPECT_EQ(titulosDa(ordem), 0);
}

// No step is passed for a further dialog. If the title editor opened in spite of the message, the
// runner would report an unexpected modal dialog and fail the test.
TEST_F(TituloDoAdiantamento, a_species_the_user_may_not_use_opens_nothing)
{
    const int ordem = ordemComLinha();
    m_admin->exec("UPDATE xarvo_pec.adiantamento_compra_gado SET sequencial_especie_titulo = 3 WHERE id_ordem_compra_gado = $1",
                  {ordem});
    m_messages.answer(platform::ui::mrOk);
    naAba([&](TF_OrdemCompraDetalhe &, AbaAdiantamentos &aba) { aba.SpeedButton7->click(); });
    EXPECT_EQ(textos(m_messages), QStringList{"Espécie de Título não permitida para o usuário! Por favor, verifique!"});
    EXPECT_EQ(titulosDa(ordem), 0);
}

// Goes from the advance to the preview, writes the previewed document to a PDF and checks the text
// extracted from that file, so the words are tested as they leave the program and not as they
// stand in a label.
TEST_F(Adiantamentos, the_receipt_shows_the_current_advance_with_its_amount_in_words_in_a_pdf)
{
    const int ordem = m_admin->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.adiantamento_compra_gado"
                                      " WHERE valor = 1250.50").toInt();
    m_planner->B_LocalizaClick();
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath("recibo.pdf");
    naAba(
        [&](TF_OrdemCompraDetalhe &, AbaAdiantamentos &aba) {
            // The receipt is made for the current line, so the line of 1250.50 has to be selected
            // before the click.
            ASSERT_TRUE(aba.Q_Adiantamento().locate("Valor", 1250.50));
            aba.SpeedButton8->click();
        },
        {[&](QDialog &d) {
            auto &preview = dynamic_cast<framework::TF_Preview &>(d);
            EXPECT_EQ(preview.document().pageCount(), 1);
            ASSERT_TRUE(platform::report::ReportPainter::writePdf(preview.document(), pdf));
            EXPECT_TRUE(preview.grab().save(QDir::temp().filePath("recibo_adiantamento.png")));
        }});
    // Needs the pdftotext program on the path. The final "-" sends the text to standard output,
    // and a program that cannot be started makes waitForFinished() return false.
    QProcess texto;
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(60000));
    // simplified() turns line breaks and runs of spaces into single spaces, so a phrase is found
    // however the layout spread it out.
    const QString t = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
    EXPECT_TRUE(t.contains("R$ 1.250,50")) << t.toStdString();
    EXPECT_TRUE(t.contains("(MIL DUZENTOS E CINQUENTA REAIS E CINQUENTA CENTAVOS)")) << t.toStdString();
    EXPECT_TRUE(t.contains("1ª Via")) << t.toStdString();
    EXPECT_TRUE(t.contains("2ª Via")) << t.toStdString();
    EXPECT_TRUE(t.contains("Cópia")) << t.toStdString();
    // Counted and not just looked for, because the receipt repeats its text on one page and a lost
    // repetition would lower the number.
    EXPECT_EQ(t.count("adiantamento para compras futuras"), 2) << t.toStdString();
    EXPECT_EQ(t.count("Maria Helena Rezende"), 4) << t.toStdString();
}

// Works on the tab that links registered accounts to an order. The tab shows when
// conta_bancaria_favorecido is 1, so each test sets that parameter before it opens the editor and
// sets it back to 0 at its end.
class ContasDoFavorecido : public Adiantamentos {
protected:
    // Opens the order on the "Contas Bancárias" tab and runs passo there.
    void naAbaContas(const std::function<void(AbaContasBancarias &)> &passo,
                     const std::vector<ScriptedModalRunner::Step> &seguintes = {})
    {
        // Same sequence as naAba, with the editor taking the first step and the account form the
        // next, but it first checks that the tab is visible, since setting a hidden tab as current
        // would prove nothing.
        ScriptedModalRunner runner;
        runner.then([&](QDialog &d) {
            auto &editor = dynamic_cast<TF_OrdemCompraDetalhe &>(d);
            EXPECT_TRUE(editor.PageControl2->isTabVisible(editor.PageControl2->indexOf(editor.abaContasBancarias)));
            editor.PageControl2->setCurrentWidget(editor.abaContasBancarias);
            passo(*editor.abaContasBancarias);
            editor.MainTable->cancel();
        });
        for (const auto &s : seguintes)
            runner.then(s);
        m_planner->B_Altera->click();
        EXPECT_TRUE(runner.allRun());
    }
    ScriptedModalRunner::Step digitaConta(const char *banco, const char *agencia, const char *digito, const char *conta,
                                          const char *tipoPessoa, bool sair = false)
    {
        // Fills the form and closes it by the save button, or by the exit button when sair is
        // true. Both ways the form must be gone afterwards, so this step suits accepted entries
        // and abandoned ones but not refusals.
        return [=](QDialog &d) {
            auto &f = dynamic_cast<TF_OrdemCompraContaFavorecido &>(d);
            EXPECT_EQ(f.windowTitle(), "Contas Bancárias do Favorecido");
            digita(f.Favorecido->DBEdit3, banco);
            digita(f.Favorecido->DBEdit4, agencia);
            digita(f.Favorecido->DBEdit8, digito);
            digita(f.Favorecido->DBEdit5, conta);
            f.Favorecido->rdgTipoFavorecido->escolhe(QString::fromLatin1(tipoPessoa));
            (sair ? f.B_Sair : f.B_Grava)->click();
            EXPECT_FALSE(f.isVisible());
        };
    }
    // Ids of the linked accounts in the order the links were made: an account 5 linked before an
    // account 9 gives "5,9". Without links the result is an empty string.
    QString links(int ordem)
    {
        return m_admin->scalar("SELECT string_agg(id_conta_corrente_entidade::text, ',' ORDER BY id_acerto_conta_bancaria)"
                               "  FROM xarvo_pec.acerto_conta_bancaria WHERE id_ordem_compra_gado = $1", {ordem})
            .toString();
    }
};

// Takes one order through four visits to the tab: link a registered account, leave without saving,
// register and link a new one, delete that link. Each visit builds on what the one before stored,
// so their order matters.
TEST_F(ContasDoFavorecido, a_registered_account_is_linked_a_new_one_registered_and_leaving_adds_nothing)
{
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 1");
    const int ordem = novaOrdem();
    const int compra = m_admin->scalar("SELECT id_conta_corrente_entidade FROM xarvo_fin.conta_corrente_entidade"
                                       " WHERE id_entidade = 102 AND codigo_banco = 237 AND conta = '998877'").toInt();
    const QString antes = contas(102);
    // The registered account, typed with another branch digit: linked, nothing registered.
    naAbaContas([&](AbaContasBancarias &aba) { aba.btn_NovoContaBancaria->click(); },
                {digitaConta("237", "0456", "9", "998877", "F")});
    EXPECT_EQ(links(ordem), QString::number(compra));
    const QString vinculada = contas(102);
    // Accounts are joined by ';', so an equal number of separators means an equal number of
    // accounts: the entry was recognised as the registered one despite its different branch digit.
    EXPECT_EQ(vinculada.count(';'), antes.count(';'));
    // It takes the payee's taxpayer number, the producer's by default.
    EXPECT_TRUE(vinculada.contains(QString("%1:237/0456/998877/1/F/08301661305").arg(compra))) << vinculada.toStdString();
    // Leaving the form adds nothing.
    naAbaContas([&](AbaContasBancarias &aba) { aba.btn_NovoContaBancaria->click(); },
                {digitaConta("104", "1111", "", "2222", "J", true)});
    EXPECT_EQ(links(ordem), QString::number(compra));
    // A new account: registered active, linked, the supplier's bank data and
    // the linked account's person type follow it; the other accounts stay.
    naAbaContas([&](AbaContasBancarias &aba) {
                    aba.btn_NovoContaBancaria->click();
                    // The new link shows in the open list right after the click: the one from the
                    // first visit and this one make 2.
                    EXPECT_EQ(aba.Q_AcertoContasBancarias().recordCount(), 2);
                },
                {digitaConta("104", "1111", "3", "2222", "J")});
    const QString depois = contas(102);
    // The text taken after the first visit is the prefix here, so the earlier accounts are checked
    // as they stood then, including the taxpayer number it had filled in.
    EXPECT_TRUE(depois.startsWith(vinculada)) << depois.toStdString();
    EXPECT_TRUE(depois.endsWith("104/1111/2222/1/J/08301661305")) << depois.toStdString();
    // Keys grow, so the highest id belongs to the account just registered.
    const int nova = m_admin->scalar("SELECT max(id_conta_corrente_entidade) FROM xarvo_fin.conta_corrente_entidade").toInt();
    EXPECT_EQ(links(ordem), QString("%1,%2").arg(compra).arg(nova));
    // The supplier row now holds the new account with branch digit 3. No account digit was
    // entered, which shows as '-', and the account type is 1.
    EXPECT_EQ(fornecedor(102), "104/1111/3/2222/-/1");
    // Deleting a link asks once and leaves the account registered.
    m_messages.answer(platform::ui::mrYes);
    naAbaContas([&](AbaContasBancarias &aba) {
        // The deletion acts on the current row, so the new link is selected first and the link to
        // the older account must survive.
        ASSERT_TRUE(aba.Q_AcertoContasBancarias().locate("ID_CONTA_CORRENTE_ENTIDADE", nova));
        EXPECT_TRUE(aba.grab().save(QDir::temp().filePath("ordem_compra_contas_bancarias.png")));
        aba.btn_ExcluiContaBancaria->click();
    });
    EXPECT_EQ(textos(m_messages), QStringList{"Deseja reamlmente excluir a conta bancária do favorecido selecionada?"});
    EXPECT_EQ(links(ordem), QString::number(compra));
    // Removing the link leaves the register untouched, the account it pointed to included.
    EXPECT_EQ(contas(102), depois);
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 0");
    // Restores the bank data that the new account replaced, for the tests that rely on it.
    m_admin->exec("UPDATE xarvo_mat.fornecedor SET codigo_banco = 237, codigo_agencia = '0456', digito_agencia = '1',"
                  " conta_corrente = '998877', digito_conta_corrente = '0', tipo_conta = '1' WHERE id_entidade = 102");
}

// Makes two refused attempts in one opening of the form and then leaves it. The queue holds two
// answers, so a question on leaving would count as unexpected and fail the test.
TEST_F(ContasDoFavorecido, a_refused_link_stores_neither_the_link_nor_the_account)
{
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 1");
    const int ordem = novaOrdem();
    const QString antes = contas(102);
    const QString fornecedorAntes = fornecedor(102);
    ScriptedMessages caixas;
    caixas.answer(platform::ui::mrOk).answer(platform::ui::mrOk);
    naAbaContas([&](AbaContasBancarias &aba) { aba.btn_NovoContaBancaria->click(); },
                {[&](QDialog &d) {
                    auto &f = dynamic_cast<TF_OrdemCompraContaFavorecido &>(d);
                    digita(f.Favorecido->DBEdit3, "104");
                    digita(f.Favorecido->DBEdit5, "2222");
                    f.B_Grava->click();   // no branch
                    EXPECT_TRUE(f.isVisible());
                    // The second attempt overwrites the first one's bank and account and adds the
                    // branch. It now gets past the branch check and is stopped by the account's
                    // inactive state.
                    digita(f.Favorecido->DBEdit3, "341");
                    digita(f.Favorecido->DBEdit4, "0999");
                    digita(f.Favorecido->DBEdit5, "55555");
                    f.B_Grava->click();   // registered as inactive
                    EXPECT_TRUE(f.isVisible());
                    f.B_Sair->click();
                }});
    // The parentheses around the list are needed, because the preprocessor would otherwise take
    // the comma inside the braces as the start of another macro argument.
    EXPECT_EQ(textos(caixas), (QStringList{"ATENÇÃO: Agência do Favorecido não informada! ",
                                           "Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! "
                                           "Não pode ser utilizada, por favor verifique."}));
    EXPECT_EQ(links(ordem), "");
    EXPECT_EQ(contas(102), antes);
    EXPECT_EQ(fornecedor(102), fornecedorAntes);
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 0");
}

// Works on the order's discount tables, whose tab shows while controle_desconto is 1. Since each
// test here needs it, the fixture switches it on and off and not the tests themselves.
class TabelasDeDesconto : public Adiantamentos {
protected:
    void SetUp() override
    {
        // The base goes first because it opens m_admin, which the update uses.
        Adiantamentos::SetUp();
        m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET controle_desconto = 1");
    }
    void TearDown() override
    {
        // Has to run before the base's TearDown, which closes m_admin.
        m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET controle_desconto = 0");
        Adiantamentos::TearDown();
    }
    void naAbaDescontos(const std::function<void(TF_OrdemCompraDetalhe &, AbaTabelaDesconto &)> &passo,
                        const std::vector<ScriptedModalRunner::Step> &seguintes = {})
    {
        ScriptedModalRunner runner;
        runner.then([&](QDialog &d) {
            auto &editor = dynamic_cast<TF_OrdemCompraDetalhe &>(d);
            // This tab belongs to the page control of the items, not to PageControl2 as in the
            // other helpers.
            EXPECT_TRUE(editor.pageControlItens->isTabVisible(editor.pageControlItens->indexOf(editor.abaTabelaDesconto)));
            editor.pageControlItens->setCurrentWidget(editor.abaTabelaDesconto);
            passo(editor, *editor.abaTabelaDesconto);
            // A step may leave the order already in Browse, so the cancel is limited to an edit
            // that is still open.
            if (editor.MainTable->state() != Query::State::Browse)
                editor.MainTable->cancel();
        });
        for (const auto &s : seguintes)
            runner.then(s);
        m_planner->B_Altera->click();
        EXPECT_TRUE(runner.allRun());
    }
    // species -> rows the order carries
    QString porEspecie(int ordem)
    {
        return m_admin->scalar("SELECT string_agg(especie || ':' || n, ',' ORDER BY especie) FROM ("
                               " SELECT cp.id_especie_gado AS especie, count(*) AS n"
                               "   FROM xarvo_pec.ordem_compra_tabela_desconto o"
                               "   JOIN xarvo_pec.tabela_desconto t ON t.id_tabela_desconto = o.id_tabela_desconto"
                               "   JOIN xarvo_pec.classificacao_pesagem cp ON cp.id_classificacao_pesagem = t.id_classificacao_pesagem"
                               "  WHERE o.id_ordem_compra_gado = $1 GROUP BY cp.id_especie_gado) x",
                               {ordem})
            .toString();
    }
};

// The tables an order carries follow the species of its items. The test adds, changes and deletes
// one item and compares the order's tables after each save with those that the company has for
// that species.
TEST_F(TabelasDeDesconto, the_tables_follow_the_items_inside_the_item_save)
{
    const int ordem = novaOrdem();
    // Returns a step that fills a complete item and saves it. The inner lambda copies the texts,
    // since it runs after this call has ended.
    auto item = [&](const char *especie, const char *quantidade) {
        return [=](QDialog &d) {
            auto &dialogo = dynamic_cast<TF_OrdemCompraItens &>(d);
            digita(dialogo.DBEdit5, "NEL");
            digita(dialogo.DBEdit1, especie);
            digita(dialogo.DBEdit2, quantidade);
            digita(dialogo.DBEdit3, "18");
            digita(dialogo.DBEdit4, "300");
            dialogo.B_Grava->click();
        };
    };
    // The expected number is read from the company's tables, so the test does not depend on how
    // many the prepared data holds.
    auto tabelas = [&](int especie) {
        return m_admin->scalar("SELECT count(*) FROM xarvo_pec.tabela_desconto t"
                               "  JOIN xarvo_pec.classificacao_pesagem cp ON cp.id_classificacao_pesagem = t.id_classificacao_pesagem"
                               " WHERE t.codigo_empresa = 1 AND cp.id_especie_gado = $1", {especie}).toInt();
    };
    // With no tables for a species the later comparisons could hold without anything having been
    // copied, so both species must have some.
    ASSERT_GT(tabelas(2), 0);
    ASSERT_GT(tabelas(3), 0);
    // A refused item (no quantity) copies nothing; an accepted one its species' tables.
    {
    ScriptedMessages caixas;
    caixas.answer(platform::ui::mrOk).answer(platform::ui::mrNo);
    naAbaDescontos(
        [&](TF_OrdemCompraDetalhe &editor, AbaTabelaDesconto &aba) {
            // The first click runs the refused item and the second the accepted one. The check
            // between them shows that the refusal copied nothing.
            editor.SpeedButton6->click();
            EXPECT_EQ(porEspecie(ordem), "");
            editor.SpeedButton6->click();
            EXPECT_EQ(aba.Q_TabelaDesconto().recordCount(), tabelas(2));
            EXPECT_TRUE(editor.grab().save(QDir::temp().filePath("ordem_compra_tabela_desconto.png")));
        },
        {[&](QDialog &d) {
             auto &dialogo = dynamic_cast<TF_OrdemCompraItens &>(d);
             digita(dialogo.DBEdit5, "NEL");
             digita(dialogo.DBEdit1, "2");
             dialogo.B_Grava->click();
             EXPECT_TRUE(dialogo.isVisible());
             dialogo.B_Sair->click();
         },
         item("2", "5")});
    EXPECT_EQ(caixas.shown().size(), 2u);
    }
    // The editor has cancelled its order edit by now, and the tables are still there: they were
    // stored with the item and not with the order.
    EXPECT_EQ(porEspecie(ordem), QString("2:%1").arg(tabelas(2)));
    // Changing that item's species swaps the tables; deleting it removes them.
    const int idItem = m_admin->scalar("SELECT id_item_ordem_compra_gado FROM xarvo_pec.item_ordem_compra_gado"
                                       " WHERE id_ordem_compra_gado = $1 AND id_especie_gado = 2", {ordem}).toInt();
    naAbaDescontos([&](TF_OrdemCompraDetalhe &editor, AbaTabelaDesconto &) {
                       // The order also has the species 1 item from novaOrdem, so the one added
                       // above must be selected before it is changed.
                       ASSERT_TRUE(editor.Q_Item_Ordem_Compra_Gado().locate("ID_ITEM_ORDEM_COMPRA_GADO", idItem));
                       editor.SpeedButton11->click();
                   },
                   {[&](QDialog &d) {
                       auto &dialogo = dynamic_cast<TF_OrdemCompraItens &>(d);
                       digita(dialogo.DBEdit1, "3");
                       dialogo.B_Grava->click();
                   }});
    // The whole string is compared, so tables of species 2 left behind would show up next to those
    // of species 3.
    EXPECT_EQ(porEspecie(ordem), QString("3:%1").arg(tabelas(3)));
    m_messages.answer(platform::ui::mrYes);
    naAbaDescontos([&](TF_OrdemCompraDetalhe &editor, AbaTabelaDesconto &aba) {
        ASSERT_TRUE(editor.Q_Item_Ordem_Compra_Gado().locate("ID_ITEM_ORDEM_COMPRA_GADO", idItem));
        editor.SpeedButton13->click();
        // The species 1 item is still in the order, yet no tables remain, neither in the open list
        // nor, as checked after this, in the database.
        EXPECT_EQ(aba.Q_TabelaDesconto().recordCount(), 0);
    });
    EXPECT_EQ(porEspecie(ordem), "");
}

// Opens the filter dialog twice and then the detail dialog on one order. The first run copies the
// company's tables, the second finds nothing left to copy, and the last step changes one copied
// percentage.
TEST_F(TabelasDeDesconto, the_filter_dialog_copies_in_one_go_and_a_changed_percentage_is_stamped)
{
    const int ordem = novaOrdem();
    ScriptedMessages caixas;
    // Yes confirms the number of records to be generated, and Ok closes the message of the second
    // run that there are none.
    caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
    naAbaDescontos([&](TF_OrdemCompraDetalhe &, AbaTabelaDesconto &aba) { aba.btnIncluirTabelaDesconto->click(); },
                   {[&](QDialog &d) {
                       auto &f = dynamic_cast<TF_OrdemCompraDetalheInsereTabelaDesconto &>(d);
                       EXPECT_EQ(f.windowTitle(), "Ordem Compra Inserir Tabela Desconto");
                       EXPECT_TRUE(f.txtEmpresa->text().startsWith("01 - ")) << f.txtEmpresa->text().toStdString();
                       // The classification search lists the species' classifications only.
                       f.nedtEspecie->setValue(2);
                       // Setting the value from code does not count as leaving the field, so the
                       // exit routine that looks up the species' name is called by hand.
                       f.saiFiltro(ChaveDesconto::Especie);
                       EXPECT_EQ(f.txtEspecie->text(), "Vaca Gorda");
                       // The search opens with species 2 in the filter and lists a single
                       // classification. The step below cancels it, so nothing is carried back
                       // into the form.
                       f.btnClassificacao->click();
                       f.nedtEspecie->setValue(0);
                       f.saiFiltro(ChaveDesconto::Especie);
                       EXPECT_EQ(f.txtEspecie->text(), "< Todas > ");
                       // Zero means no restriction, for the classification as for the species
                       // above, so the copy takes in the company's tables as a whole.
                       f.nedtClassificacao->setValue(0);
                       f.btnConfirma->click();
                       EXPECT_FALSE(f.isVisible());
                   },
                    [&](QDialog &) {
                        Query &lista = *m_buscaDialogo->Query;
                        EXPECT_EQ(lista.recordCount(), 1);
                        EXPECT_EQ(lista.fieldByName("Descrição").asString(), "Classificação Vaca Gorda");
                        m_buscaDialogo->B_Cancela->click();
                    }});
    // Counted in the source table, which the copy only reads, so it makes no difference that this
    // runs after the copy.
    const int todas = m_admin->scalar("SELECT count(*) FROM xarvo_pec.tabela_desconto WHERE codigo_empresa = 1").toInt();
    EXPECT_EQ(textos(caixas).first(), QString("Existem %1 registro(s) a ser(em) gerados. Deseja continuar?").arg(todas));
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_tabela_desconto WHERE id_ordem_compra_gado = $1",
                              {ordem}).toInt(),
              todas);
    // Again: nothing left to copy.
    naAbaDescontos([&](TF_OrdemCompraDetalhe &, AbaTabelaDesconto &aba) { aba.btnIncluirTabelaDesconto->click(); },
                   {[&](QDialog &d) {
                       auto &f = dynamic_cast<TF_OrdemCompraDetalheInsereTabelaDesconto &>(d);
                       f.btnConfirma->click();
                       // With nothing to generate the form stays open for another filter, so the
                       // step has to leave it by the exit button.
                       EXPECT_TRUE(f.isVisible());
                       f.B_Sair->click();
                   }});
    EXPECT_EQ(textos(caixas).last(), "Não existem registros a serem gerado(s).");
    // One percentage changed: stamped with the server's time and the database user.
    naAbaDescontos([&](TF_OrdemCompraDetalhe &, AbaTabelaDesconto &aba) {
                       ASSERT_TRUE(aba.Q_TabelaDesconto().locate("DESC_ESPECIE_GADO", "Novilha"));
                       aba.btnAlterarTabelaDesconto->click();
                   },
                   {[&](QDialog &d) {
                       auto &e = dynamic_cast<TF_TabelaDescontoDetalhe &>(d);
                       EXPECT_EQ(e.windowTitle(), "Tabela Desconto Detalhe");
                       // The species must not be editable here; a disabled field satisfies this
                       // and so does a read-only one.
                       EXPECT_FALSE(e.edtEspecie->isEnabled() && !e.edtEspecie->isReadOnly());
                       EXPECT_FALSE(e.btnEspecie->isEnabled());
                       // Typed with a decimal comma, and stored as 7.2500.
                       digita(e.edtDesconto, "7,25");
                       e.B_Grava->click();
                   }});
    // Rows without a change date are left out, so the leading 1 also shows that copying alone does
    // not stamp a row. The one-hour window leaves room for a slow run and still tells a current
    // time from an old one.
    EXPECT_EQ(m_admin->scalar("SELECT count(*) || '|' || min(percentual_desconto) || '|' || min(usuario_alteracao) || '|'"
                              " || bool_and(data_alteracao >= now() - interval '1 hour')"
                              "  FROM xarvo_pec.ordem_compra_tabela_desconto WHERE id_ordem_compra_gado = $1"
                              "   AND data_alteracao IS NOT NULL", {ordem}).toString(),
              "1|7.2500|COMPRADOR|true");
}

// The lot's billing release date decides: with a date both buttons are disabled, and once it is
// cleared they are enabled the next time the editor opens. The order itself is the same in both
// visits.
TEST_F(TabelasDeDesconto, the_first_lot_released_for_billing_closes_the_buttons)
{
    const int ordem = novaOrdem();
    m_admin->exec("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia,"
                  " data_liberacao_fat) VALUES (nextval('xarvo_pec.sq_lote_abate'), $1, 1, 1, current_date)", {ordem});
    naAbaDescontos([&](TF_OrdemCompraDetalhe &, AbaTabelaDesconto &aba) {
        EXPECT_FALSE(aba.btnIncluirTabelaDesconto->isEnabled());
        EXPECT_FALSE(aba.btnAlterarTabelaDesconto->isEnabled());
    });
    m_admin->exec("UPDATE xarvo_pec.lote_abate SET data_liberacao_fat = NULL WHERE id_ordem_compra_gado = $1", {ordem});
    naAbaDescontos([&](TF_OrdemCompraDetalhe &, AbaTabelaDesconto &aba) {
        EXPECT_TRUE(aba.btnIncluirTabelaDesconto->isEnabled());
        EXPECT_TRUE(aba.btnAlterarTabelaDesconto->isEnabled());
    });
}

// The table covers the joints of the wording. The "e" comes after the thousands when the rest is
// below a hundred (1050) or a round hundred (2300), but not in 1250.5, where the rest has its own
// "e". An exact million takes "de reais", zero takes the singular, and an amount below one real
// names the cents alone.
TEST(Extenso, amounts_in_portuguese_words)
{
    const std::pair<double, const char *> cases[] = {
        {0, "zero real"},
        {1, "um real"},
        {0.01, "um centavo"},
        {0.5, "cinquenta centavos"},
        {100, "cem reais"},
        {101.1, "cento e um reais e dez centavos"},
        {1000, "mil reais"},
        {1250.5, "mil duzentos e cinquenta reais e cinquenta centavos"},
        {1050, "mil e cinquenta reais"},
        {2300, "dois mil e trezentos reais"},
        {1000000, "um milhão de reais"},
        {2500017.99, "dois milhões quinhentos mil e dezessete reais e noventa e nove centavos"},
    };
    // The amount is added to a failure's message, as the two texts alone would not say which row
    // of the table it was.
    for (const auto &[valor, texto] : cases)
        EXPECT_EQ(Extenso(valor), QString::fromUtf8(texto)) << valor;
}

// The approval setting matters for AP: advances can be changed with 0 and are closed with 1. FE
// stays open even with 1, while RE and CA are closed with 0 already.
TEST(RegrasAdiantamento, the_buttons_follow_the_state_and_the_approval_setting)
{
    // state, approval setting -> enabled
    const std::tuple<const char *, int, bool> cases[] = {
        {"PE", 0, true}, {"AP", 0, true}, {"AP", 1, false}, {"FE", 1, true}, {"RE", 0, false}, {"CA", 0, false}};
    for (const auto &[situacao, aprovacao, habilitado] : cases)
        EXPECT_EQ(adiantamentosAlteraveis(situacao, aprovacao), habilitado) << situacao << aprovacao;
}

} // namespace
