// The cost distribution tab, the cost-line editor and the instalment dialog
// of the title editor, driven as a user would on the real database.
#include "U_GerarParcelasContasPagar.h"
#include "U_Titulo_Pagar_Detalhe_Custo.h"
#include "dbtext.h"
#include "titulofixture.h"

#include "framework/NumEdit.h"

#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using payables::TF_Titulo_Pagar_Detalhe;
using platform::db::Query;

namespace {

// Drives the title editor as a dialog instead of calling the rules. A test logs in with entra, and
// abre loads one title and opens its editor; the test's steps then run while that dialog is up.
// Further dialogs opened from there need a ScriptedModalRunner of their own, and message boxes a
// ScriptedMessages with the answers queued, both set up before the click that needs them. Results
// are checked on the widgets and again in the database, whose rows outlast a single test.
class CustoTela : public TituloTest<CustoTela> {
public:
    static constexpr const char *DatabaseName = "payables_custotela";

protected:
    // Runs passo inside the title editor. The step is queued first, because B_AlteraClick opens
    // the editor modally and returns only once it is closed; the steps given here close it at
    // their end. If the title is not loaded, the ASSERT leaves only this helper and the test goes
    // on after it.
    void abre(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe &)> &passo)
    {
        lista->carregaTitulo(chave);
        ASSERT_EQ(titulos().recordCount(), 1) << chave;
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) { passo(editor()); });
        lista->B_AlteraClick();
    }
    // Same text form as in the rule tests, for instance "10/100=1500.00". The title's number is
    // put into the statement because guardado is given nothing but SQL.
    QString linhas(int titulo)
    {
        return guardado(QStringLiteral("SELECT COALESCE(string_agg(codigo_empenho || '/' || COALESCE(codigo_objeto_custo, 0)"
                                       " || '=' || valor, ' ' ORDER BY id_custo_titulo_pagar), '')"
                                       "  FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = %1")
                            .arg(titulo))
            .toString();
    }
    static QString pasta()
    {
        const QString p = QDir::tempPath() + QStringLiteral("/payables");
        QDir().mkpath(p);
        return p;
    }
    // Stands in for typing and leaving a field. setText alone does not emit editingFinished, so
    // the value is committed by hand through the field's data link; a field without one just gets
    // the text.
    static void digita(QLineEdit *e, const QString &texto)
    {
        e->setText(texto);
        if (auto *l = platform::ui::DataLink::of(e))
            l->commit();
    }
};

// The user enters table 10, sees its name and confirms; the lines must show on screen and, after
// closing, stand in the database. The short-distribution case further below counts on these lines
// of title 4021.
TEST_F(CustoTela, an_apportionment_table_fills_the_distribution)
{
    entra("aprovador");
    abre(4021, [&](TF_Titulo_Pagar_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSheet2);
        e.Edit2->setText(QStringLiteral("10"));
        // Called directly, since setting the text moves no focus and so would not run an exit
        // handler.
        e.Edit2Exit();
        EXPECT_EQ(e.Label44->text(), QStringLiteral("Rateio compra e abate"));
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrYes);
        e.SpeedButton5->click();
        // An ASSERT inside a lambda returns from the lambda alone; here it keeps shown()[0] from
        // being read when no box came up.
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].text,
                  QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela Rateio compra e abate?"));
        EXPECT_EQ(e.Q_Custo_Titulo_Pagar().recordCount(), 3);
        // DBText12 shows what is still to be distributed, LabelDistribuido what already is.
        EXPECT_EQ(e.DBText12->text(), QStringLiteral("0,00"));
        EXPECT_EQ(e.LabelDistribuido->text(), QStringLiteral("1.000,00"));
        EXPECT_TRUE(e.grab().toImage().save(pasta() + QStringLiteral("/titulo_pagar_custo.png")));
        e.close();
    });
    EXPECT_EQ(linhas(4021), QStringLiteral("10/100=333.33 10/110=333.33 11/110=333.34"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Two modal dialogs are nested here: the title editor and, opened from it, the line editor. The
// refused save must leave the second one open, so that the same line can be corrected and saved.
TEST_F(CustoTela, a_line_is_added_in_the_line_editor_with_the_undistributed_value)
{
    entra("comprador");
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSheet2);
        uitest::ScriptedModalRunner janela;
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        janela.then([&](QDialog &d) {
            auto &c = static_cast<payables::TF_Titulo_Pagar_Detalhe_Custo &>(d);
            // Nothing of title 4001 is distributed yet, so the new line proposes the whole
            // 1500,00.
            EXPECT_EQ(c.DBEdit1->text(), QStringLiteral("1500,00"));
            // A revenue commitment is refused; the line stays in the editor.
            digita(c.DBEdit3, QStringLiteral("30"));
            digita(c.DBEdit2, QStringLiteral("100"));
            c.B_Grava->click();
            ASSERT_FALSE(caixas.shown().empty());
            EXPECT_EQ(caixas.shown().back().text,
                      QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !"));
            EXPECT_TRUE(linhas(4001).isEmpty());
            // Only the commitment is entered again; cost object 100 from the refused attempt is
            // still in the line, hence 10/100 at the end.
            digita(c.DBEdit3, QStringLiteral("10"));
            c.DBEdit3Exit();
            EXPECT_EQ(c.DBText2->text(), QStringLiteral("(10) Compra de gado para abate"));
            EXPECT_TRUE(c.grab().toImage().save(pasta() + QStringLiteral("/titulo_pagar_custo_linha.png")));
            c.B_Grava->click();
        });
        e.b_adiciona->click();
        EXPECT_EQ(e.Q_Custo_Titulo_Pagar().recordCount(), 1);
        EXPECT_EQ(e.DBText12->text(), QStringLiteral("0,00"));
        e.close();
    });
    EXPECT_EQ(linhas(4001), QStringLiteral("10/100=1500.00"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Each step must bring up its message and leave no trace in the database.
TEST_F(CustoTela, refused_steps_leave_the_database_unchanged)
{
    struct Caso {
        const char *nome, *usuario;
        int titulo;
        std::function<void(TF_Titulo_Pagar_Detalhe &)> passo;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"no right on approved titles", "comprador", 4011, [](TF_Titulo_Pagar_Detalhe &e) { e.b_adicionaClick(); },
         "Usuário não possui permissão para adicionar a Distribuição Financeira de Títulos Aprovados ou Vistados !"},
        {"deleting a line of a note's title", "aprovador", 4020, [](TF_Titulo_Pagar_Detalhe &e) { e.b_excluiClick(); },
         "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, "
         "é necessário ajustar a Distribuição Financeira da Nota!"},
        {"closing with a distribution short of the value", "aprovador", 4021,
         [](TF_Titulo_Pagar_Detalhe &e) {
             e.AtivaOuDesativa = 1;
             // One cent above the 1.000,00 that the apportionment test distributed on this title.
             // It stays an unsaved edit, which the loop cancels.
             e.MainTable->fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("1000.01"));
             e.distribuicaoCusto().Verifica_Rateio();
         },
         "O total do rateio custo ( 1.000,00 ) não confere com o \r\nvalor do título ( 1.000,01 ) !"},
        {"instalments of a title whose numbers are taken", "comprador", 4001,
         [](TF_Titulo_Pagar_Detalhe &e) {
             uitest::ScriptedModalRunner janela;
             janela.then([](QDialog &d) {
                 auto &p = static_cast<payables::TF_GerarParcelasContasPagar &>(d);
                 p.Edit1->setText(QStringLiteral("3"));
                 p.B_OK->click();
             });
             e.b_parcelaClick();
         },
         "Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e empresa!"},
    };
    for (const auto &c : casos) {
        entra(c.usuario);
        // Condenses titles and cost lines into one text to compare before and after. Counts and
        // sums show rows added, removed or changed in value; the highest id also shows a line
        // replaced by a new one of the same value.
        const auto retrato = [&] {
            return guardado(QStringLiteral(
                                "SELECT (SELECT count(*) || '/' || sum(valor) FROM xarvo_fin.titulo_pagar) || '|' ||"
                                " (SELECT count(*) || '/' || COALESCE(sum(valor), 0) || '/' || COALESCE(max(id_custo_titulo_pagar), 0)"
                                "    FROM xarvo_fin.custo_titulo_pagar)"))
                .toString();
        };
        const QString antes = retrato();
        abre(c.titulo, [&](TF_Titulo_Pagar_Detalhe &e) {
            e.PageControl1->setCurrentWidget(e.TabSheet2);
            uitest::ScriptedMessages caixas;
            caixas.answer(platform::ui::mrYes).answer(platform::ui::mrYes).answer(platform::ui::mrOk);
            // Steps that call a handler directly get its Abort here. Letting it through would skip
            // the cancel and close below and carry the exception out through the running dialog.
            try {
                c.passo(e);
            } catch (const platform::ui::Abort &) {
            }
            // Looked for in any position, since a step may ask a question before it is refused.
            bool achou = false;
            for (const auto &m : caixas.shown())
                achou = achou || m.text == QString::fromUtf8(c.mensagem);
            EXPECT_TRUE(achou) << c.nome;
            e.AtivaOuDesativa = 0;
            titulos().cancel();
            e.close();
        });
        EXPECT_EQ(retrato(), antes) << c.nome;
        // Ends this login so that the next case can enter as another user. The framework calls
        // TearDown once more after the test, so it has to bear being run twice in a row.
        TearDown();
    }
}

// Two instalments on fixed day 31 are written from title 4021, and the editor must end up on the
// second, RAT-3.
TEST_F(CustoTela, the_instalment_dialog_writes_them_and_moves_to_the_last)
{
    // The title's cost is distributed (as the apportionment test above leaves it), so
    // this test also runs on its own.
    guardado(QStringLiteral(
        "INSERT INTO xarvo_fin.custo_titulo_pagar"
        " (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor)"
        " SELECT nextval('xarvo_fin.sq_custo_titulo_pagar'), 4021, v.e, v.o, v.valor"
        "   FROM (VALUES (10, 100, 333.33), (10, 110, 333.33), (11, 110, 333.34)) v(e, o, valor)"
        "  WHERE NOT EXISTS (SELECT 1 FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = 4021)"
        " RETURNING 1"));
    entra("aprovador");
    abre(4021, [&](TF_Titulo_Pagar_Detalhe &e) {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &d) {
            auto &p = static_cast<payables::TF_GerarParcelasContasPagar &>(d);
            EXPECT_EQ(p.Edit1->text(), QStringLiteral("1"));
            EXPECT_EQ(p.Label7->text(), QStringLiteral("1.000,00"));
            p.Edit1->setText(QStringLiteral("2"));
            p.regras->button(1)->click();
            p.edtDiaFixo->setValue(31);
            EXPECT_TRUE(p.grab().toImage().save(pasta() + QStringLiteral("/gerar_parcelas.png")));
            p.B_OK->click();
            // Not zero once the instalments are written; the refusals tested below leave it at 0.
            EXPECT_NE(p.v_new_sequencial, 0);
            // No entry note: the value shown stays the title's.
            EXPECT_EQ(p.Label7->text(), QStringLiteral("1.000,00"));
        });
        e.b_parcelaClick();
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("RAT-3"));
        EXPECT_EQ(e.gerou_parcela, 1);
        ASSERT_FALSE(caixas.shown().empty());
        EXPECT_EQ(caixas.shown().back().text, QStringLiteral("Parcelas geradas com sucesso !"));
        e.AtivaOuDesativa = 0;
        titulos().cancel();
        e.close();
    });
    const QDate base = guardado(QStringLiteral("SELECT CAST(data_vencimento_original AS date) FROM xarvo_fin.titulo_pagar"
                                               " WHERE sequencial_titulo_pagar = 4021"))
                           .toDate();
    // The second instalment falls in the second month after the original due date, on day 31 or on
    // the last day of a shorter month. From 10 January that gives 31 March, from 10 February 30
    // April.
    const QDate segunda = payables::adicionaMeses(base, 2);
    EXPECT_EQ(guardado(QStringLiteral("SELECT CAST(data_vencimento AS date) FROM xarvo_fin.titulo_pagar"
                                      " WHERE numero_titulo = 'RAT-3'"))
                  .toDate(),
              QDate(segunda.year(), segunda.month(), segunda.daysInMonth()));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Title 4001 is worth 1500. Deleting its only line leaves 1500 to distribute; deleting the first
// of two leaves 1500 - 499.50 = 1000.50, written 1000,5 without thousands separator or trailing
// zero.
TEST_F(CustoTela, deleting_a_line_warns_of_what_is_left_as_plain_number_text)
{
    struct Caso {
        const char *nome;
        QStringList linhas;  // "objeto=valor", read in the grid's order
        const char *mensagem;
    };
    const Caso casos[] = {
        {"the only line", {QStringLiteral("100=1500.00")}, "Atenção! Faltam 1500 a serem distribuídos na apuração dos custos!!!"},
        {"one of two lines",
         {QStringLiteral("100=1000.50"), QStringLiteral("110=499.50")},
         "Atenção! Faltam 1000,5 a serem distribuídos na apuração dos custos!!!"},
    };
    for (const auto &c : casos) {
        {
            auto s = platform::db::Session::open(s_db->dsn());
            // Lines from earlier tests must go first, or the amount left would not be the expected
            // one.
            s->exec(QStringLiteral("DELETE FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = 4001"));
            // Inserted in list order, so the ids rise and the first entry is the row the grid
            // stands on when b_exclui is clicked.
            for (const auto &l : c.linhas)
                s->exec(QStringLiteral("INSERT INTO xarvo_fin.custo_titulo_pagar (id_custo_titulo_pagar,"
                                       " sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor)"
                                       " VALUES (nextval('xarvo_fin.sq_custo_titulo_pagar'), 4001, 10, $1, $2)"),
                        {l.section(QLatin1Char('='), 0, 0).toInt(), l.section(QLatin1Char('='), 1)});
        }
        entra("comprador");
        abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
            e.PageControl1->setCurrentWidget(e.TabSheet2);
            uitest::ScriptedMessages caixas;
            caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
            e.b_exclui->click();
            ASSERT_EQ(caixas.shown().size(), 2u) << c.nome;
            EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Deseja excluir registro?")) << c.nome;
            EXPECT_EQ(caixas.shown()[1].text, QString::fromUtf8(c.mensagem)) << c.nome;
            EXPECT_EQ(caixas.shown()[1].type, platform::ui::MessageType::Warning) << c.nome;
            EXPECT_EQ(e.Q_Custo_Titulo_Pagar().recordCount(), c.linhas.size() - 1) << c.nome;
            e.AtivaOuDesativa = 0;
            titulos().cancel();
            e.close();
        });
        // The deletion is written at once: cancelling the title's edit afterwards does not bring
        // the line back.
        EXPECT_EQ(guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.custo_titulo_pagar"
                                          " WHERE sequencial_titulo_pagar = 4001"))
                      .toInt(),
                  c.linhas.size() - 1)
            << c.nome;
        EXPECT_TRUE(erros.isEmpty()) << c.nome << erros.join(QLatin1Char('\n')).toStdString();
        TearDown();
    }
    // Leaves title 4001 without lines for the tests that follow.
    auto s = platform::db::Session::open(s_db->dsn());
    s->exec(QStringLiteral("DELETE FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = 4001"));
}

// Each refusal has its own kind of box, Error for the forecast without local company and Warning
// for the taken number. After both, the dialog reports no new title, the editor stays on 4001 and
// the count of titles is unchanged.
TEST_F(CustoTela, the_instalment_dialog_refuses_in_the_box_of_each_message_and_writes_nothing)
{
    struct Caso {
        const char *nome;
        bool previsaoSemLocal;
        const char *mensagem;
        platform::ui::MessageType tipo;
    };
    const Caso casos[] = {
        {"a forecast without local company", true, "É necessário informar a Empresa Local!  ",
         platform::ui::MessageType::Error},
        {"a number already taken", false,
         "Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e empresa!",
         platform::ui::MessageType::Warning},
    };
    for (const auto &c : casos) {
        entra("comprador");
        const QString titulosAntes = guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.titulo_pagar")).toString();
        abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
            uitest::ScriptedMessages caixas;
            caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
            uitest::ScriptedModalRunner janela;
            janela.then([&](QDialog &d) {
                auto &p = static_cast<payables::TF_GerarParcelasContasPagar &>(d);
                p.Edit1->setText(QStringLiteral("2"));
                if (c.previsaoSemLocal) {
                    p.origens->button(1)->click();
                    // isVisibleTo asks whether the panel would show along with the dialog, so the
                    // answer does not depend on the dialog being on screen.
                    EXPECT_TRUE(p.Panel2->isVisibleTo(&p)) << c.nome;
                    p.EditEmpresaLocal->clear();
                }
                p.B_OK->click();
                EXPECT_EQ(p.v_new_sequencial, 0) << c.nome;
            });
            e.b_parcelaClick();
            // Box 0 is the question answered with Yes; the refusal is expected right after it, as
            // box 1.
            ASSERT_GE(caixas.shown().size(), 2u) << c.nome;
            EXPECT_EQ(caixas.shown()[1].text, QString::fromUtf8(c.mensagem)) << c.nome;
            EXPECT_EQ(caixas.shown()[1].type, c.tipo) << c.nome;
            EXPECT_EQ(titulos().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value().toInt(), 4001) << c.nome;
            e.AtivaOuDesativa = 0;
            titulos().cancel();
            e.close();
        });
        EXPECT_EQ(guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.titulo_pagar")).toString(), titulosAntes) << c.nome;
        EXPECT_TRUE(erros.isEmpty()) << c.nome << erros.join(QLatin1Char('\n')).toStdString();
        TearDown();
    }
}

// The currency of title 4010 gets a mask of three decimals. Labels that kept the two decimals seen
// in the other tests would not match, so a match shows that the mask comes from the title's
// currency.
TEST_F(CustoTela, the_distribution_totals_take_the_mask_of_the_titles_currency)
{
    auto admin = platform::db::Session::open(s_db->dsn());
    // Kept to be written back at the end, as the table is shared with the other tests.
    const QVariant antes = admin->scalar(QStringLiteral("SELECT mascara FROM xarvo_fin.indice WHERE codigo_indice = 2"));
    admin->exec(QStringLiteral("UPDATE xarvo_fin.indice SET mascara = ',0.000' WHERE codigo_indice = 2"));
    admin->exec(QStringLiteral("INSERT INTO xarvo_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar,"
                               " codigo_empenho, codigo_objeto_custo, valor)"
                               " VALUES (nextval('xarvo_fin.sq_custo_titulo_pagar'), 4010, 10, 100, 1000)"));
    entra("comprador");
    abre(4010, [&](TF_Titulo_Pagar_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSheet2);
        // A title of 2.500 dollars with 1.000 distributed.
        EXPECT_EQ(e.LabelDistribuido->text(), QStringLiteral("1.000,000"));
        // 2.500 less the 1.000 distributed, with the mask's separators turned into Portuguese
        // ones.
        EXPECT_EQ(e.DBText12->text(), QStringLiteral("1.500,000"));
        e.AtivaOuDesativa = 0;
        titulos().cancel();
        e.close();
    });
    admin->exec(QStringLiteral("DELETE FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = 4010"));
    admin->exec(QStringLiteral("UPDATE xarvo_fin.indice SET mascara = $1 WHERE codigo_indice = 2"), {antes});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// With the unified chart on, the commitment field is labelled as a ledger account, and the cost
// objects configured for that account decide about the object field: a single one fills and locks
// it, two free it. An object outside the account's list is refused on save, and nothing is
// written.
TEST_F(CustoTela, under_the_unified_chart_the_line_editor_follows_the_ledger_account)
{
    {
        // Set up and closed before entra, so that the screens start with the chart already
        // unified.
        auto admin = platform::db::Session::open(s_db->dsn());
        admin->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET plano_contas_unificado = 1"));
        admin->exec(QStringLiteral(
            "INSERT INTO xarvo_fis.conta_contabil (conta_contabil, descricao, codigo_empresa, conta, possui_centro_custo)"
            " VALUES ('9.10', 'Compra de gado', 1, 10, 1), ('9.20', 'Perdas de abate', 1, 20, 1)"));
        // One object for 9.10, two for 9.20. Object 120 is in neither list, which is what the
        // refusal below needs.
        admin->exec(QStringLiteral("INSERT INTO xarvo_fis.conta_contabil_objeto_custo (conta_contabil, codigo_objeto_custo)"
                                   " VALUES ('9.10', 100), ('9.20', 100), ('9.20', 110)"));
    }
    entra("aprovador");
    const QString antes = linhas(4021);
    abre(4021, [&](TF_Titulo_Pagar_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSheet2);
        uitest::ScriptedModalRunner janela;
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk).answer(platform::ui::mrNo);
        janela.then([&](QDialog &d) {
            auto &c = static_cast<payables::TF_Titulo_Pagar_Detalhe_Custo &>(d);
            EXPECT_EQ(c.Label3->text(), QStringLiteral("Conta Contábil"));
            // An account with a single cost object fills it and locks the field.
            digita(c.DBEdit3, QStringLiteral("10"));
            c.DBEdit3Exit();
            EXPECT_EQ(c.DBEdit2->text(), QStringLiteral("100"));
            EXPECT_TRUE(c.DBEdit2->isReadOnly());
            EXPECT_FALSE(c.b_objeto->isEnabled());
            // An account of two cost objects frees the field; one it does not
            // take is refused on save and the entries stay on screen.
            digita(c.DBEdit3, QStringLiteral("20"));
            c.DBEdit3Exit();
            EXPECT_FALSE(c.DBEdit2->isReadOnly());
            EXPECT_TRUE(c.b_objeto->isEnabled());
            digita(c.DBEdit2, QStringLiteral("120"));
            c.B_Grava->click();
            ASSERT_FALSE(caixas.shown().empty());
            EXPECT_EQ(caixas.shown().back().text,
                      QStringLiteral("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a "
                                     "conta, verifique no Plano de Contas Unificado, aba Objeto Custo!"));
            EXPECT_EQ(linhas(4021), antes);
            EXPECT_TRUE(c.isVisible());
            EXPECT_EQ(c.DBEdit3->text(), QStringLiteral("20"));
            EXPECT_EQ(c.DBEdit2->text(), QStringLiteral("120"));
            // The refused save leaves the line editor open and modal, so it has to be closed for
            // the click on b_adiciona to return.
            d.close();
        });
        e.b_adiciona->click();
        titulos().cancel();
        e.close();
    });
    EXPECT_EQ(linhas(4021), antes);
    // The other tests expect the commitment chart. The accounts inserted above stay, but that
    // chart does not ask for them.
    platform::db::Session::open(s_db->dsn())->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET plano_contas_unificado = 0"));
}
