// Cost lines under the unified chart of accounts, typed in the cost-line
// editor as a user would and saved on the real database: the commitment is
// a ledger account, and the checks of the commitment and cost object
// allowed to the user and valid for each other ask the account's configured
// cost objects, not the commitment links.
#include "U_Titulo_Pagar_Detalhe_Custo.h"
#include "titulofixture.h"

#include "platform/ui/abort.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/datalink.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using payables::TF_Titulo_Pagar_Detalhe;
using payables::TF_Titulo_Pagar_Detalhe_Custo;

namespace {

// Types cost lines in the nested line editor and compares the rows in the database with what each
// case expects. All cases share one database, so each puts back what it changed before the next
// one starts.
class ContaUnificadaTela : public TituloTest<ContaUnificadaTela> {
public:
    static constexpr const char *DatabaseName = "payables_conta_unificada";

    // The demo switched to the unified chart.
    static void prepareDatabase(const xarvo::test::TestDatabase &db)
    {
        platform::db::Session::open(db.dsn())->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET plano_contas_unificado = 1"));
    }

protected:
    QString linhas(int titulo)
    {
        // Writes each line as account/object=value in the order of the ids, for example
        // "50/110=1500.00". A line without a cost object shows 0, and a title without lines gives
        // an empty text.
        return guardado(QStringLiteral("SELECT COALESCE(string_agg(codigo_empenho || '/' || COALESCE(codigo_objeto_custo, 0)"
                                       " || '=' || valor, ' ' ORDER BY id_custo_titulo_pagar), '')"
                                       "  FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = %1")
                            .arg(titulo))
            .toString();
    }
    // Runs in a session of its own, apart from the one the editor works with.
    void admin(const QString &sql) { platform::db::Session::open(s_db->dsn())->exec(sql); }
    static void digita(QLineEdit *e, const QString &texto)
    {
        e->setText(texto);
        // The text set above is only on the widget until commit passes it on through the link.
        if (auto *l = platform::ui::DataLink::of(e))
            l->commit();
    }
};

// One table drives both outcomes: a case with a message must leave the database as it was, and a
// case without one must store exactly the line given.
TEST_F(ContaUnificadaTela, the_user_checks_ask_the_ledger_account_and_a_refused_line_stays_on_screen)
{
    const QString contaDoUsuario = QStringLiteral("Conta Contábil Inexistente ou não permitida para o usuário!");
    const QString objetoDaConta = QStringLiteral(
        "Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, verifique no Plano "
        "de Contas Unificado, aba Objeto Custo!");
    const QString contaDoObjeto = QStringLiteral("Conta Contábil não cadastrada ou não permitida para o objeto de custo!");
    const QString objetoDoUsuario = QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!");
    // The buyer books on cost objects 100 and 110, the manager on 100, 110
    // and 120. Accounts (db/961): 50 takes 100, 110 and 120; 51 takes 120
    // and 130; 52 only 110; 53 has no cost centre. No commitment link exists.
    struct Caso {
        const char *nome, *usuario;
        int titulo;
        const char *empenho, *objeto;
        bool metodoC;
        QString mensagem;   // empty: the line is saved
        const char *salva;  // the line as stored
    };
    // The user's objects and the account's objects decide the message. Account 51 takes 120 and
    // 130: the buyer has neither, so the account itself is refused. The manager has 120, so the
    // account passes and object 130 is refused instead. Account 52 takes only 110, so a typed 100
    // is stored as 110, and account 53 has no cost centre, so a typed 120 is stored as none.
    const Caso casos[] = {
        {"A: an account of none of the user's cost objects", "comprador", 4001, "51", "130", false, contaDoUsuario, ""},
        {"B: a cost object of the account that is not the user's", "aprovador", 4021, "51", "130", false, objetoDaConta, ""},
        {"B: the user's cost object that the account does not take", "aprovador", 4021, "51", "100", false, objetoDaConta,
         ""},
        {"C: no cost object on an account of several", "aprovador", 4021, "50", "", false, contaDoObjeto, ""},
        {"C under METODO_C: a cost object the account does not take", "comprador", 4001, "51", "100", true, contaDoObjeto,
         ""},
        {"D under METODO_C: the account's cost object that is not the user's", "comprador", 4001, "50", "120", true,
         objetoDoUsuario, ""},
        {"the user's cost object of the account, without commitment links", "comprador", 4001, "50", "110", false, {},
         "50/110=1500.00"},
        {"under METODO_C the account's cost object of the user", "comprador", 4001, "50", "100", true, {},
         "50/100=1500.00"},
        {"an account of one cost object refuses nothing and books on it", "comprador", 4001, "52", "100", false, {},
         "52/110=1500.00"},
        {"an account without cost centre books on none", "aprovador", 4021, "53", "120", false, {}, "53/0=1000.00"},
    };
    for (const auto &c : casos) {
        // Written before the login, so that the user's whole session runs under the method of this
        // case.
        admin(QStringLiteral("UPDATE xarvo.config_xarvo SET calculo_faturamento = '%1'")
                  .arg(c.metodoC ? QStringLiteral("METODO_C") : QStringLiteral("METODO_A")));
        entra(c.usuario);
        // Joins the lines with the whole row of the title, so a refused line that had changed only
        // the title, such as a total, would show as well.
        const auto retrato = [&] {
            return linhas(c.titulo) + QLatin1Char('|')
                + guardado(QStringLiteral("SELECT row_to_json(t)::text FROM xarvo_fin.titulo_pagar t"
                                          " WHERE sequencial_titulo_pagar = %1")
                               .arg(c.titulo))
                      .toString();
        };
        // Holds the lines as they were before the editor opened, for the comparison after it has
        // closed.
        const QString antes = linhas(c.titulo);
        lista->carregaTitulo(c.titulo);
        ASSERT_EQ(titulos().recordCount(), 1) << c.nome;
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk).answer(platform::ui::mrNo);
        uitest::ScriptedModalRunner janelas;
        janelas.then([&](QDialog &) {
            TF_Titulo_Pagar_Detalhe &e = editor();
            e.PageControl1->setCurrentWidget(e.TabSheet2);
            // A function and not a value, because the caption is read twice: when the tab opens
            // and again after the line editor has closed.
            auto terceiraColuna = [&] { return e.DBGridCusto->model()->headerData(2, Qt::Horizontal).toString(); };
            EXPECT_EQ(terceiraColuna(), QStringLiteral("Conta Contábil")) << c.nome;
            EXPECT_TRUE(e.Panel12->isVisibleTo(&e)) << c.nome;
            // Registered inside the outer step because the click on b_adiciona opens the line
            // editor on top of the title editor.
            uitest::ScriptedModalRunner linha;
            linha.then([&](QDialog &d) {
                // The runner hands over a plain QDialog. The cast holds only because the window
                // opened by b_adiciona is the line editor.
                auto &l = static_cast<TF_Titulo_Pagar_Detalhe_Custo &>(d);
                EXPECT_EQ(l.Label3->text(), QStringLiteral("Conta Contábil")) << c.nome;
                // The title was saved before the line editor opened.
                const QString retratoAntes = retrato();
                digita(l.DBEdit3, QLatin1String(c.empenho));
                digita(l.DBEdit2, QLatin1String(c.objeto));
                l.B_Grava->click();
                // A saved line closes its editor by itself, so there is nothing left to close and
                // the refusal checks are skipped.
                if (c.mensagem.isEmpty()) {
                    EXPECT_FALSE(l.isVisible()) << c.nome;
                    return;
                }
                // Guards the back() calls that follow, which need at least one message.
                ASSERT_FALSE(caixas.shown().empty()) << c.nome;
                EXPECT_EQ(caixas.shown().back().text, c.mensagem) << c.nome;
                EXPECT_EQ(caixas.shown().back().type, platform::ui::MessageType::Warning) << c.nome;
                // Refused: nothing written, the typed line still in the editor.
                EXPECT_EQ(retrato(), retratoAntes) << c.nome;
                EXPECT_TRUE(l.isVisible()) << c.nome;
                EXPECT_EQ(l.DBEdit3->text(), QLatin1String(c.empenho)) << c.nome;
                EXPECT_EQ(l.DBEdit2->text(), QLatin1String(c.objeto)) << c.nome;
                // A refused line leaves its editor open, and it must be closed here for the click
                // on b_adiciona to return. The second queued answer, No, is there for a question
                // on the way out.
                d.close();
            });
            e.b_adiciona->click();
            EXPECT_TRUE(linha.allRun()) << c.nome;
            // The lines read again keep the caption.
            EXPECT_EQ(terceiraColuna(), QStringLiteral("Conta Contábil")) << c.nome;
            e.AtivaOuDesativa = 0;
            titulos().cancel();
            e.close();
        });
        lista->B_AlteraClick();
        EXPECT_TRUE(janelas.allRun()) << c.nome;
        if (c.mensagem.isEmpty()) {
            // The text after the comparison is built only when the check fails, that is when a
            // message exists, so front() is not asked of an empty list.
            EXPECT_EQ(caixas.shown().size(), 0u) << c.nome << ": " << caixas.shown().front().text.toStdString();
            EXPECT_EQ(linhas(c.titulo), QString::fromUtf8(c.salva)) << c.nome;
            // The expected texts hold a single line, so the saved one is removed before another
            // case uses the same title.
            admin(QStringLiteral("DELETE FROM xarvo_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar = %1").arg(c.titulo));
        } else {
            // Checked once more after the title was cancelled and the editor closed, to show that
            // nothing was written on the way out either.
            EXPECT_EQ(linhas(c.titulo), antes) << c.nome;
        }
        EXPECT_TRUE(erros.isEmpty()) << c.nome << ": " << erros.join(QLatin1Char('\n')).toStdString();
        // Ends the session of this case so that the next can log in as another user. The test
        // framework runs it again after the last case.
        TearDown();
    }
    // The method is a setting of the shared database, so it is put back after the last case.
    admin(QStringLiteral("UPDATE xarvo.config_xarvo SET calculo_faturamento = 'METODO_A'"));
}

} // namespace
