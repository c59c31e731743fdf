/*
 * Drives the payable-title editor against a PostgreSQL database and checks what saving, closing or
 * refusing leaves in the table, in the dataset and on screen. Tests log in with entra, and nearly
 * all of them load a title through the list and run a step while the modal editor is shown. The
 * editor and the test work on the same dataset, titulos(), while coluna reads the stored row back
 * so the two can be compared. Message boxes are answered from a queue filled beforehand, and
 * unexpected database errors are looked for in erros. Several tests change parameters, users or
 * titles with plain SQL and write the earlier values back at the end.
 */
#include "dbradiogroup.h"
#include "titulofixture.h"

#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using platform::db::Query;
using payables::TF_Titulo_Pagar_Detalhe;

namespace {

// Passing the class itself as the template argument lets the base reach static members such as
// DatabaseName without a virtual call.
class TituloPagarSalva : public TituloTest<TituloPagarSalva> {
public:
    static constexpr const char *DatabaseName = "payables_titulopagarsalva";

protected:
    // Reads one stored column of a title, whatever the dataset holds. The column name is pasted
    // into the SQL text, since a name cannot be a bound parameter, so pass literals only. Column
    // names can differ from field names: the field CODIGO_ESPECIE is checked through the column
    // sequencial_especie_titulo.
    QVariant coluna(int chave, const char *nome)
    {
        return guardado(QStringLiteral("SELECT %1 FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = %2")
                            .arg(QLatin1String(nome))
                            .arg(chave));
    }
    // Sets a field of the current record as typing would; nothing reaches the table until the
    // title is saved. The record must already be in edit or insert.
    void define(const char *campo, const QVariant &valor)
    {
        titulos().fieldByName(QLatin1String(campo)).setValue(valor);
    }
    // Opens title `chave` for change and runs `passo` while it is shown.
    void abre(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe &)> &passo)
    {
        lista->carregaTitulo(chave);
        // A failed ASSERT leaves only this helper. The calling test goes on, without its step
        // having run.
        ASSERT_EQ(titulos().recordCount(), 1) << chave;
        // The step has to be queued before the click, because the click opens the modal window in
        // which it runs.
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) { passo(editor()); });
        lista->B_AlteraClick();
    }
};

TEST_F(TituloPagarSalva, the_intermediate_save_commits_the_title_in_its_own_transaction_and_keeps_editing)
{
    entra("comprador");
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        int chamadas = 0;
        // The hook fires while the transaction is still open, so work hung on it belongs to the
        // same commit. That the session is out of the transaction after Gravar shows that Gravar
        // ended it itself.
        e.OnCommit = [&](int operacao) {
            EXPECT_EQ(operacao, 0);
            EXPECT_TRUE(m_session->inTransaction());
            ++chamadas;
        };
        define("OBSERVACAO", QStringLiteral("Salvo antes de abrir um filho"));
        e.Gravar(titulos());
        EXPECT_EQ(chamadas, 1);
        EXPECT_FALSE(m_session->inTransaction());
        // Nothing is pending any more, yet the record is still being edited: the save emptied the
        // cache without ending the edit.
        EXPECT_EQ(titulos().state(), Query::State::Edit);
        EXPECT_FALSE(titulos().updatesPending());
        EXPECT_EQ(coluna(4001, "observacao").toString(), QStringLiteral("Salvo antes de abrir um filho"));
        // The editor outlives this step while the first hook refers to the local chamadas, so the
        // hook is replaced before that variable goes away.
        e.OnCommit = [](int) {};
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TituloPagarSalva, adding_a_modality_to_a_new_title_stores_the_title_first)
{
    entra("comprador");
    lista->carregaTitulo(1);
    titulos().insert();
    // The key is read before any post, so the insert itself must already have supplied it.
    const qint64 chave = titulos().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asLargeInt();
    define("NUMERO_TITULO", QStringLiteral("MOD-1"));
    define("CODIGO_FORNECEDOR", 9304);
    define("RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Casa Agropecuária Central Ltda"));
    define("DATA_VENCIMENTO", QDateTime(QDate::currentDate().addDays(15), QTime(0, 0)));
    define("VALOR", 300);
    bool tituloGuardado = false;
    // Looks into the table at the very moment the modality is to be opened. This proves the order,
    // title first, and not merely that both things happened.
    editor().abreNovaModalidade = [&] {
        tituloGuardado = coluna(static_cast<int>(chave), "numero_titulo").toString() == QLatin1String("MOD-1");
    };
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) {
        editor().SpeedButton1->click();
        // Edit rather than Insert, since the title now exists in the table.
        EXPECT_EQ(titulos().state(), Query::State::Edit);
        EXPECT_TRUE(editor().Q_Titulo_Modalidade().isActive());
    });
    editor().AtivaOuDesativa = 1;
    // The editor is run directly because abre loads an existing title by its key, and this one is
    // only being inserted.
    platform::ui::ModalRunner::run(editor());
    // The hook refers to locals of this test, so it must not stay behind in the editor.
    editor().abreNovaModalidade = nullptr;
    EXPECT_TRUE(tituloGuardado);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TituloPagarSalva, closing_with_changes_asks_and_cancel_keeps_them_while_no_drops_them)
{
    entra("comprador");
    uitest::ScriptedMessages caixas;
    // The answers are used in order: Cancel for the first close, No for the second.
    caixas.answer(platform::ui::mrCancel).answer(platform::ui::mrNo);
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        define("NUMERO_TITULO", QStringLiteral("DUP-1001-A"));
        e.close();
        EXPECT_TRUE(e.isVisible());
        // Cancel keeps both the window and the typed number; after No the dataset is back at the
        // stored DUP-1001.
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("DUP-1001-A"));
        e.close();
        EXPECT_FALSE(e.isVisible());
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("DUP-1001"));
    });
    ASSERT_EQ(caixas.shown().size(), 2u);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    EXPECT_EQ(coluna(4001, "numero_titulo").toString(), QStringLiteral("DUP-1001"));
}

TEST_F(TituloPagarSalva, a_due_time_under_the_minimum_keeps_the_editor_open_unless_the_title_comes_from_a_conversion)
{
    // Both settings are made before the login, so they hold at whatever point the application
    // reads them.
    s_db->exec("UPDATE xarvo_fin.parametros SET dias_minimo_vencimento = 10;"
               "UPDATE xarvo.usuario SET no_update = 1 WHERE usuario = 'COMPRADOR'");
    entra("comprador");
    // The same change is made to both titles: a term of 3 days against a minimum of 10. Title 4001
    // is refused with one message, 4006 closes without any.
    for (const auto &[chave, recusa] : {std::pair{4001, true}, std::pair{4006, false}}) {
        SCOPED_TRACE(chave);
        uitest::ScriptedMessages caixas;
        if (recusa)
            caixas.answer(platform::ui::mrOk);
        abre(chave, [&](TF_Titulo_Pagar_Detalhe &e) {
            // A change already posted to the cache but not stored (a user
            // without the update right is not asked to save it).
            const QDate emissao = titulos().fieldByName(QStringLiteral("DATA_EMISSAO")).asDate();
            // Counting from the issue date and not from today keeps the term at 3 days whenever
            // the test runs.
            define("DATA_VENCIMENTO", QDateTime(emissao.addDays(3), QTime(0, 0)));
            titulos().post();
            // Leaves the first tab on purpose, so that the refusal bringing the user back to it
            // can be seen.
            e.PageControl1->setCurrentWidget(e.tbFavorecido);
            e.close();
            EXPECT_EQ(e.isVisible(), recusa);
            if (recusa) {
                EXPECT_EQ(e.PageControl1->currentWidget(), e.TabSheet1);
            }
        });
        if (recusa) {
            // An ASSERT here would leave the test before the parameter and the user right are
            // restored. The count is therefore only expected, and the text is read only if there
            // is one.
            EXPECT_EQ(caixas.shown().size(), 1u);
            if (!caixas.shown().empty()) {
                EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("O prazo de vencimento deve ser maior que 10 dias!"));
            }
        }
        // The posted change still sits in the cache and has to go before the next title is loaded.
        titulos().cancelUpdates();
    }
    s_db->exec("UPDATE xarvo_fin.parametros SET dias_minimo_vencimento = 0;"
               "UPDATE xarvo.usuario SET no_update = 0 WHERE usuario = 'COMPRADOR'");
}

TEST_F(TituloPagarSalva, a_save_keeps_what_another_session_changed_and_refuses_when_both_changed_the_same_column)
{
    entra("comprador");
    uitest::ScriptedMessages caixas;
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        // Comes after the title was read and touches a column this user leaves alone, so both
        // changes must survive the save.
        s_db->exec("UPDATE xarvo_fin.titulo_pagar SET observacao_pagfor = 'Escrito por outra sessão'"
                   " WHERE sequencial_titulo_pagar = 4001");
        define("NUMERO_TITULO", QStringLiteral("DUP-1001-B"));
        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(coluna(4001, "numero_titulo").toString(), QStringLiteral("DUP-1001-B"));
    EXPECT_EQ(coluna(4001, "observacao_pagfor").toString(), QStringLiteral("Escrito por outra sessão"));

    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        // The number was read as DUP-1001-B, and the table now holds DUP-OUTRA. Saving DUP-MINHA
        // would overwrite a value this user never saw, so it is refused and the editor stays open
        // in edit.
        s_db->exec("UPDATE xarvo_fin.titulo_pagar SET numero_titulo = 'DUP-OUTRA' WHERE sequencial_titulo_pagar = 4001");
        define("NUMERO_TITULO", QStringLiteral("DUP-MINHA"));
        e.B_Grava->click();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(titulos().state(), Query::State::Edit);
    });
    // erros was empty after the first round, so this single entry belongs to the refused save.
    EXPECT_EQ(erros.size(), 1);
    EXPECT_EQ(coluna(4001, "numero_titulo").toString(), QStringLiteral("DUP-OUTRA"));
    s_db->exec("UPDATE xarvo_fin.titulo_pagar SET numero_titulo = 'DUP-1001', observacao_pagfor = NULL"
               " WHERE sequencial_titulo_pagar = 4001");
}

TEST_F(TituloPagarSalva, an_approval_made_elsewhere_shows_when_editing_begins)
{
    entra("comprador");
    lista->carregaTitulo(4001);
    // Happens after the list has loaded the title, so the dataset is out of date until edit()
    // reads the row again.
    s_db->exec("UPDATE xarvo_fin.titulo_pagar SET situacao_aprovacao = 'V', data_vencimento = current_date + 25"
               " WHERE sequencial_titulo_pagar = 4001");
    titulos().edit();
    EXPECT_EQ(titulos().fieldByName(QStringLiteral("SITUACAO")).asString(), QStringLiteral("Vistado"));
    EXPECT_EQ(titulos().fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDate(), QDate::currentDate().addDays(25));
    // Taking over values from the table does not count as a change by the user.
    EXPECT_FALSE(titulos().isModified());
    // Saving now neither takes the refreshed values for a conflict nor undoes them.
    define("OBSERVACAO", QStringLiteral("Depois do visto"));
    editor().Gravar(titulos());
    EXPECT_EQ(coluna(4001, "observacao").toString(), QStringLiteral("Depois do visto"));
    EXPECT_EQ(coluna(4001, "situacao_aprovacao").toString(), QStringLiteral("V"));
    // Compared in SQL so that both dates come from the server's current_date.
    EXPECT_EQ(guardado(QStringLiteral("SELECT data_vencimento::date = current_date + 25 FROM xarvo_fin.titulo_pagar"
                                      " WHERE sequencial_titulo_pagar = 4001"))
                  .toBool(),
              true);
    // Gravar leaves the record in edit, so the edit is ended here.
    titulos().cancel();
    s_db->exec("UPDATE xarvo_fin.titulo_pagar SET situacao_aprovacao = 'N', data_vencimento = current_date + 20,"
               " observacao = 'Material de escritório' WHERE sequencial_titulo_pagar = 4001");
}

TEST_F(TituloPagarSalva, leaving_other_expenses_for_a_forecast_unlinks_the_entry_note_at_once_when_confirmed)
{
    entra("comprador");
    for (const auto &[resposta, desvinculada] :
         {std::pair{platform::ui::mrNo, false}, std::pair{platform::ui::mrYes, true}}) {
        // Set again in each round, so that both start from a linked note whatever the round before
        // did.
        s_db->exec("UPDATE xarvo_fin.titulo_pagar SET sequencial_nota_entrada = 77 WHERE sequencial_titulo_pagar = 4001");
        uitest::ScriptedMessages caixas;
        caixas.answer(resposta);
        abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
            // The button is found by its stored value, so the order of the options does not
            // matter.
            e.RG_Origem->button(e.RG_Origem->indexOf(QStringLiteral("P")))->click();
            EXPECT_EQ(titulos().fieldByName(QStringLiteral("ORIGEM")).asString(),
                      desvinculada ? QStringLiteral("P") : QStringLiteral("D"));
            // Read from the table with no save in between: after Yes the link is already gone
            // there, after No both link and origin stay.
            EXPECT_EQ(coluna(4001, "sequencial_nota_entrada").isNull(), desvinculada);
        });
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].text,
                  QStringLiteral("As notas relacionadas ao título serão excluidas!\rConfirma a exclusão?"));
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TituloPagarSalva, the_payee_tab_names_and_masks_the_taxpayer_number_by_person_type)
{
    s_db->exec("UPDATE xarvo_fin.titulo_pagar SET codigo_favorecido = 101 WHERE sequencial_titulo_pagar = 4001");
    entra("comprador");
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.tbFavorecido);
        EXPECT_EQ(e.lblCNPJ->text(), QStringLiteral("CPF"));
        EXPECT_EQ(e.DBEdtCGCFavorecido->text(), QStringLiteral("526.018.159-06"));
        e.close();
    });
    s_db->exec("UPDATE xarvo_fin.titulo_pagar SET codigo_favorecido = NULL WHERE sequencial_titulo_pagar = 4001");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TituloPagarSalva, controls_keep_the_state_the_previous_opening_left_where_no_step_decides)
{
    // The manager may change distributions: opening a vistoed title of
    // company 2 records it. Without his employee row the next opening of an
    // approved title of company 1 (a view) leaves the cost buttons as they were.
    entra("aprovador");
    abre(4012, [&](TF_Titulo_Pagar_Detalhe &e) {
        EXPECT_TRUE(e.altera_distribuicao);
        e.close();
    });
    // Renaming the user detaches the employee row without deleting it, and the last statement of
    // the test undoes this by the same name.
    s_db->exec("UPDATE xarvo_rh.funcionario SET usuario = 'NINGUEM' WHERE usuario = 'APROVADOR'");
    bool custoLigado = false;
    abre(4011, [&](TF_Titulo_Pagar_Detalhe &e) {
        custoLigado = e.b_adiciona->isEnabled();
        e.close();
    });
    EXPECT_TRUE(custoLigado);
    // A fresh editor on the same title has no such history.
    TearDown();
    entra("aprovador");
    abre(4011, [&](TF_Titulo_Pagar_Detalhe &e) {
        custoLigado = e.b_adiciona->isEnabled();
        e.close();
    });
    EXPECT_FALSE(custoLigado);
    s_db->exec("UPDATE xarvo_rh.funcionario SET usuario = 'APROVADOR' WHERE usuario = 'NINGUEM'");
}

TEST_F(TituloPagarSalva, closing_after_instalments_searches_the_list_again_for_the_number)
{
    entra("aprovador");
    abre(4012, [&](TF_Titulo_Pagar_Detalhe &e) {
        // Both members are set by hand, as if instalments had been generated; closing then
        // searches with numero. The lower-case "dup-" must still find the upper-case numbers.
        e.gerou_parcela = 1;
        e.numero = QStringLiteral("dup-");
        e.close();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    QStringList numeros;
    for (int i = 0; i < titulos().recordCount(); ++i)
        numeros << titulos().valueAt(i, titulos().fieldIndex(QStringLiteral("NUMERO_TITULO"))).toString();
    // Sorted so that the order of the list does not matter. The expected set needs title 4001 to
    // be called DUP-1001, which is why a test that renames it writes that number back.
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("DUP-1001"), QStringLiteral("DUP-1002"), QStringLiteral("DUP-2040")}));
}

TEST_F(TituloPagarSalva, with_replicated_data_the_company_of_a_title_never_changes_in_the_editor)
{
    s_db->exec("UPDATE xarvo.config_xarvo SET utiliza_replicacao_dados = 1");
    entra("comprador");
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        // Either a disabled or a read-only field will do; only one that is enabled and writable
        // fails.
        EXPECT_FALSE(e.DBEdit20->isEnabled() && !e.DBEdit20->isReadOnly());
        EXPECT_FALSE(e.b_Empresa->isEnabled());
        define("OBSERVACAO", QStringLiteral("Replicado"));
        // The editor stays open after this save, so the checks below show that saving does not
        // unlock the company.
        e.Gravar(titulos());
        EXPECT_TRUE(e.DBEdit20->isReadOnly());
        EXPECT_FALSE(e.b_Empresa->isEnabled());
        e.close();
    });
    s_db->exec("UPDATE xarvo.config_xarvo SET utiliza_replicacao_dados = 0");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TituloPagarSalva, an_empty_species_is_refused_before_any_check_of_the_record)
{
    entra("comprador");
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrOk);
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        define("CODIGO_ESPECIE", QVariant());
        define("RAZAO_SOCIAL_FORNECEDOR", QVariant());  // would be refused by the record's checks
        e.B_Grava->click();
        EXPECT_TRUE(e.isVisible());
    });
    // One box only: the species check stops the save before the empty supplier name can raise a
    // message of its own.
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"));
    EXPECT_EQ(coluna(4001, "sequencial_especie_titulo").toInt(), 1);
}

} // namespace
