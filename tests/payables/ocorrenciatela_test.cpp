// Occurrences of a title: a kind that changes the title changes it in the
// database, the editor shows the stored row, and the changes are undone
// newest first. Every refused addition or deletion leaves the database as
// it was.
#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "ocorrencias.h"
#include "titulofixture.h"

#include "platform/ui/datalink.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using payables::TF_Titulo_Pagar_Detalhe;
using payables::TF_Titulo_Pagar_Detalhe_Ocorrencia;
using platform::db::Query;

namespace {

// Drives the real title editor and occurrence editor through scripted windows. The helpers nest:
// abre() opens a title and hands its editor to a step, adiciona() opens the occurrence editor from
// inside that step, and retrato() gives the stored state to compare before and after.
class OcorrenciaTela : public TituloTest<OcorrenciaTela> {
public:
    static constexpr const char *DatabaseName = "payables_ocorrenciatela";

protected:
    // Opens the title `chave` from the list and runs `passo` while the editor is modal. A failed
    // ASSERT inside `passo` leaves only that lambda, so the cancel and the close below still run
    // and the modal window ends.
    void abre(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe &)> &passo)
    {
        lista->carregaTitulo(chave);
        ASSERT_EQ(titulos().recordCount(), 1) << chave;
        uitest::ScriptedModalRunner janela;
        // The step is queued before the click that opens the window, because the click does not
        // return until the window closes.
        janela.then([&](QDialog &) {
            editor().PageControl1->setCurrentWidget(editor().TabSheet5);
            passo(editor());
            // Drops whatever is still pending in the title's form. What a test reads from the
            // database afterwards was therefore written by the occurrences, not by saving the
            // title.
            if (titulos().state() != Query::State::Browse)
                titulos().cancel();
            editor().close();
        });
        lista->B_AlteraClick();
        // Fails when the click opened no editor, in which case `passo` and its checks would have
        // been skipped silently.
        EXPECT_TRUE(janela.allRun());
    }
    // Puts text in a field as if typed. setText() does not raise the signals of a user's edit, so
    // the value is committed to the bound field by hand; a widget without a link just keeps its
    // text.
    static void digita(QLineEdit *e, const QString &texto)
    {
        e->setText(texto);
        if (auto *l = platform::ui::DataLink::of(e))
            l->commit();
    }
    // Fills the occurrence editor: kind, then complement (when given) and observation.
    static void preenche(TF_Titulo_Pagar_Detalhe_Ocorrencia &o, const QString &tipo, const std::optional<QString> &complemento,
                         const QString &observacao = {})
    {
        digita(o.DBEdit1, tipo);
        // Leaving the kind field comes before the complement is filled, since the kind itself sets
        // that field: kind 2 puts the title's number there and kind 5 puts ".". A complement typed
        // earlier could be replaced.
        platform::ui::guarded([&] { o.DBEdit1Exit(); });
        // No value and an empty value differ: std::nullopt keeps what the kind put in the field,
        // while "" clears it, which is how the test of a number change without a number gets its
        // empty complement.
        if (complemento)
            o.AdrockMaskEdit1->setText(*complemento);
        if (!observacao.isEmpty()) {
            o.DBMemo1->setPlainText(observacao);
            if (auto *l = platform::ui::DataLink::of(o.DBMemo1))
                l->commit();
        }
    }
    // Adds one occurrence through the tab's button and the occurrence editor.
    void adiciona(TF_Titulo_Pagar_Detalhe &e, const QString &tipo, const std::optional<QString> &complemento,
                  const QString &observacao = {}, const std::function<void(TF_Titulo_Pagar_Detalhe_Ocorrencia &)> &antes = {})
    {
        auto &o = e.F_Titulo_Pagar_Detalhe_Ocorrencia();
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) {
            preenche(o, tipo, complemento, observacao);
            // `antes` runs on the filled editor just before saving, so it can check what the kind
            // did to the fields or still change them, as the number change does with "DUP-1001-R".
            if (antes)
                antes(o);
            o.B_Grava->click();
            // A saved occurrence closes the editor, so one still visible was refused. It must be
            // closed here, or the modal window would never return to the test.
            if (o.isVisible()) {  // refused: the user gives up
                o.Cancela();
                o.close();
            }
        });
        e.b_add_ocorrencia->click();
        EXPECT_TRUE(janela.allRun());
    }
    static bool seleciona(TF_Titulo_Pagar_Detalhe &e, int id)
    {
        return e.Q_HistoricoOcorrencia().locate(QStringLiteral("ID_HISTORICO_OCORRENCIA"), id);
    }
    // The occurrences and the title fields they may change.
    QString retrato()
    {
        // One line of text for the whole state, so that a plain comparison shows any difference in
        // these columns. Occurrence 30 of title 4009, for example, begins "30:3:4009:BCO-1:" and
        // ends with the previous value, or "-" when that is null. The ORDER BY clauses keep two
        // snapshots of the same data equal. Without the outer COALESCE an empty history would be
        // null and would turn the whole text null.
        return guardado(QStringLiteral(
                            "SELECT (SELECT COALESCE(string_agg(id_historico_ocorrencia || ':' || id_ocorrencia_pagar || ':'"
                            "        || sequencial_titulo_pagar || ':' || COALESCE(complemento, '') || ':' || COALESCE(valor_anterior, '-'),"
                            "        ',' ORDER BY id_historico_ocorrencia), '') FROM xarvo_fin.historico_ocorrencia) || '|' ||"
                            "       (SELECT string_agg(sequencial_titulo_pagar || ':' || numero_titulo || ':' || numero_titulo_banco"
                            "        || ':' || abatimento || ':' || data_vencimento, ',' ORDER BY sequencial_titulo_pagar) FROM xarvo_fin.titulo_pagar)"))
            .toString();
    }
    static QString data(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
};

// Works through title 4001 in a single editor session: the due date goes from today + 20 days to
// today + 40, the number from DUP-1001 to DUP-1001-R, and a kind 5 occurrence changes nothing in
// the title. Then the two changes are deleted in reverse order.
TEST_F(OcorrenciaTela, title_changing_occurrences_change_the_stored_title_and_are_undone_newest_first)
{
    entra("comprador");
    // Today comes from the database, whose current_date the stored dates are compared with, and
    // not from the clock of the machine running the test.
    const QDate hoje = guardado(QStringLiteral("SELECT current_date")).toDate();
    const QDate novoVencimento = hoje.addDays(40);
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        EXPECT_EQ(e.Q_HistoricoOcorrencia().recordCount(), 0);
        // A due-date extension: typed as a date, kept as its digits.
        adiciona(e, QStringLiteral("4"), data(novoVencimento), QStringLiteral("Pedido do fornecedor por telefone"),
                 [&](TF_Titulo_Pagar_Detalhe_Ocorrencia &o) {
                     EXPECT_TRUE(o.AdrockMaskEdit1->isEnabled());
                     EXPECT_EQ(o.DBText1->text(), QStringLiteral("Prorrogação de vencimento"));
                     // The occurrence's own date is filled with today and cannot be edited.
                     EXPECT_FALSE(o.DBDateEdit1->isEnabled());
                     EXPECT_EQ(o.DBDateEdit1->date(), hoje);
                     EXPECT_TRUE(o.grab().toImage().save(QDir::tempPath() + QStringLiteral("/payables/ocorrencia_editor.png")));
                 });
        ASSERT_EQ(e.Q_HistoricoOcorrencia().recordCount(), 1);
        // The open editor must already show the new due date, without being closed and opened
        // again. The title stays in edit state, but its due date box is locked.
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDate(), novoVencimento);
        EXPECT_FALSE(e.DBDateEdit3->isEnabled());
        EXPECT_EQ(titulos().state(), Query::State::Edit);
        // The complement keeps the eight digits only: 05/03/2030 would be stored as "05032030".
        EXPECT_EQ(e.Q_HistoricoOcorrencia().fieldByName(QStringLiteral("COMPLEMENTO")).asString(),
                  novoVencimento.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(e.Q_HistoricoOcorrencia().fieldByName(QStringLiteral("USUARIO")).asString(), QStringLiteral("COMPRADOR"));

        // A number change starts from the title's number.
        adiciona(e, QStringLiteral("2"), std::nullopt, {}, [&](TF_Titulo_Pagar_Detalhe_Ocorrencia &o) {
            // With std::nullopt passed as complement, this text can only have come from choosing
            // kind 2.
            EXPECT_EQ(o.AdrockMaskEdit1->text(), QStringLiteral("DUP-1001"));
            o.AdrockMaskEdit1->setText(QStringLiteral("DUP-1001-R"));
        });
        ASSERT_EQ(e.Q_HistoricoOcorrencia().recordCount(), 2);
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("DUP-1001-R"));
        // A kind without complement stores "." and locks the field.
        adiciona(e, QStringLiteral("5"), std::nullopt, QStringLiteral("Conferido"), [&](TF_Titulo_Pagar_Detalhe_Ocorrencia &o) {
            EXPECT_FALSE(o.AdrockMaskEdit1->isEnabled());
            EXPECT_EQ(o.AdrockMaskEdit1->text(), QStringLiteral("."));
        });
        ASSERT_EQ(e.Q_HistoricoOcorrencia().recordCount(), 3);
        EXPECT_TRUE(e.grab().toImage().save(QDir::tempPath() + QStringLiteral("/payables/ocorrencias.png")));
        // The description cell shows the observation; a row without one opens nothing.
        {
            uitest::ScriptedModalRunner visor;
            visor.then([&](QDialog &d) {
                auto *memo = d.findChild<QPlainTextEdit *>(QStringLiteral("mObservacao"));
                ASSERT_NE(memo, nullptr);
                EXPECT_EQ(memo->toPlainText(), QStringLiteral("Pedido do fornecedor por telefone"));
                EXPECT_TRUE(memo->isReadOnly());
                d.close();
            });
            // The first row is the due-date extension, the one with an observation that the viewer
            // step expects.
            e.Q_HistoricoOcorrencia().first();
            e.DBGrid4CellClick(4);
            e.DBGrid4CellClick(5);  // another column
            ASSERT_TRUE(e.Q_HistoricoOcorrencia().locate(QStringLiteral("ID_OCORRENCIA_PAGAR"), 2));
            e.DBGrid4CellClick(4);
            // Three clicks, one window: column 5 opens nothing, and neither does column 4 on the
            // number change, which was added without an observation.
            EXPECT_EQ(visor.ran().size(), 1u);
        }

        // The ids are given out when the rows are stored, so they are looked up by kind. The title
        // started with no occurrences, hence each kind matches one row.
        const int prorrogacao = guardado(QStringLiteral("SELECT id_historico_ocorrencia FROM xarvo_fin.historico_ocorrencia"
                                                        " WHERE sequencial_titulo_pagar = 4001 AND id_ocorrencia_pagar = 4")).toInt();
        const int numero = guardado(QStringLiteral("SELECT id_historico_ocorrencia FROM xarvo_fin.historico_ocorrencia"
                                                   " WHERE sequencial_titulo_pagar = 4001 AND id_ocorrencia_pagar = 2")).toInt();
        // The older title-changing one first: refused, nothing changes.
        const QString antes = retrato();
        {
            uitest::ScriptedMessages caixas;
            caixas.answer(platform::ui::mrOk);
            ASSERT_TRUE(seleciona(e, prorrogacao));
            e.b_del_ocorrencia->click();
            // A single box means the refusal came in place of the question whether to delete. The
            // ASSERT also protects the access to shown()[0].
            ASSERT_EQ(caixas.shown().size(), 1u);
            EXPECT_TRUE(caixas.shown()[0].text.startsWith(QStringLiteral("Exclusão Não Permitida!")));
        }
        EXPECT_EQ(retrato(), antes);
        // The newer one gives the number back, then the older one the due date.
        for (const int id : {numero, prorrogacao}) {
            uitest::ScriptedMessages caixas;
            caixas.answer(platform::ui::mrYes);
            ASSERT_TRUE(seleciona(e, id));
            e.b_del_ocorrencia->click();
            EXPECT_EQ(caixas.shown().size(), 1u);
        }
        // Only the kind 5 occurrence is left, and the title is back to the number and due date it
        // had when opened.
        EXPECT_EQ(e.Q_HistoricoOcorrencia().recordCount(), 1);
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("DUP-1001"));
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDate(), hoje.addDays(20));
    });
    // Read again after the editor was closed with its pending edit cancelled, so the restored
    // values are in the database and not just on the screen.
    EXPECT_EQ(guardado(QStringLiteral("SELECT numero_titulo || ' ' || CAST(data_vencimento AS date) FROM xarvo_fin.titulo_pagar"
                                      " WHERE sequencial_titulo_pagar = 4001")).toString(),
              QStringLiteral("DUP-1001 ") + hoje.addDays(20).toString(Qt::ISODate));
    EXPECT_EQ(guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.historico_ocorrencia WHERE sequencial_titulo_pagar = 4001"))
                  .toInt(),
              1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Each case prepares its obstacle, tries the deletion on the screen, compares the snapshots and
// removes the obstacle again before the next one.
TEST_F(OcorrenciaTela, a_refused_deletion_leaves_the_database_unchanged)
{
    // Preparation runs in a session of its own, apart from the one the screen uses under the
    // user's login.
    auto admin = platform::db::Session::open(s_db->dsn());
    // These two statements set up the fixed-day case: title 4007 is tied to an entry note, and its
    // occurrence 20 carries an observation starting with "(CVF)".
    admin->exec(QStringLiteral("UPDATE xarvo_fin.titulo_pagar SET sequencial_nota_entrada = 9501 WHERE sequencial_titulo_pagar = 4007"));
    admin->exec(QStringLiteral("INSERT INTO xarvo_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar,"
                               " id_ocorrencia_pagar, data, complemento, observacao)"
                               " VALUES (20, 4007, 5, current_date, '.', '(CVF) Vencimento em dia fixo')"));
    struct Caso {
        const char *nome;
        const char *usuario;
        int titulo;
        int ocorrencia;
        // `preparo` and `desfaz` are run by the admin session around the case; nullptr means that
        // there is nothing to run.
        const char *preparo;
        int respostas;  // boxes shown
        const char *mensagem;
        const char *desfaz;
    };
    // The first two cases use the same occurrence, 901, and differ only in what bars the user. The
    // permission therefore has to be given back before the second one, which expects a different
    // message.
    const Caso casos[] = {
        {"employee may not delete", "comprador", 4003, 901,
         "UPDATE xarvo_rh.funcionario SET permite_excluir_ocorrencia = 0 WHERE usuario = 'COMPRADOR'", 1,
         "Usuário não possui permissão para excluir a Ocorrência !",
         "UPDATE xarvo_rh.funcionario SET permite_excluir_ocorrencia = 1 WHERE usuario = 'COMPRADOR'"},
        {"kind barred for the user", "comprador", 4003, 901,
         "INSERT INTO xarvo_fin.ocorrencia_pagar_bloqueio VALUES (5, 'COMPRADOR')", 1,
         "Operação não permitida! Usuário: \"COMPRADOR\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!",
         "DELETE FROM xarvo_fin.ocorrencia_pagar_bloqueio"},
        {"logistics occurrence", "comprador", 4003, 903, nullptr, 1,
         "Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (77). Por favor, efetue a exclusão pela"
         " tela de Ocorrência de Logística.", nullptr},
        {"fixed-day rule of an advance of an entry note", "comprador", 4007, 20, nullptr, 1,
         "Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento em dias Fixo."
         " Por favor verifique.", nullptr},
        {"the user says no", "comprador", 4003, 902, nullptr, 1, "Deseja excluir registro?", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.preparo)
            admin->exec(QString::fromUtf8(c.preparo));
        const QString antes = retrato();
        entra(c.usuario);
        abre(c.titulo, [&](TF_Titulo_Pagar_Detalhe &e) {
            uitest::ScriptedMessages caixas;
            // The confirmation is answered with No, so nothing may be deleted; the other boxes
            // only inform and get an OK. The two are told apart by the expected text starting with
            // "Deseja".
            caixas.answer(QString::fromUtf8(c.mensagem).startsWith(QLatin1String("Deseja")) ? platform::ui::mrNo
                                                                                              : platform::ui::mrOk);
            ASSERT_TRUE(seleciona(e, c.ocorrencia));
            e.b_del_ocorrencia->click();
            ASSERT_EQ(int(caixas.shown().size()), c.respostas);
            EXPECT_EQ(caixas.shown()[0].text, QString::fromUtf8(c.mensagem));
        });
        EXPECT_EQ(retrato(), antes);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        // Closes this case's screen so that the next entra() starts afresh. Google Test calls
        // TearDown() once more after the test, so it must bear being called repeatedly.
        TearDown();
        if (c.desfaz)
            admin->exec(QString::fromUtf8(c.desfaz));
    }
}

// Here each case tries to add an occurrence to title 4001, and both the grid and the stored state
// must stay as they were.
TEST_F(OcorrenciaTela, a_refused_addition_leaves_the_database_unchanged)
{
    auto admin = platform::db::Session::open(s_db->dsn());
    struct Caso {
        const char *nome;
        const char *tipo;
        const char *complemento;  // nullptr: as the kind leaves it
        const char *preparo;
        const char *mensagem;
    };
    // The date case shows that the check works on the bare digits: "31/02/2030" is typed and the
    // message quotes "31022030". The rebate case quotes the text as typed.
    const Caso casos[] = {
        {"number change without the number", "2", "", nullptr, "Por Favor informe o Complemento!"},
        {"kind barred for the user", "6", "x", "INSERT INTO xarvo_fin.ocorrencia_pagar_bloqueio VALUES (6, 'COMPRADOR')",
         "Operação não permitida! Usuário: \"COMPRADOR\", não tem permissão na oocorrencia a pagar: \"Protesto sustado\"."
         "  Por favor, verifique!"},
        {"a date that does not exist", "4", "31/02/2030", nullptr, "Complemento \"31022030\" não é uma data válida!"},
        {"a rebate that is no amount", "1", "doze reais", nullptr, "Complemento \"doze reais\" não é um valor válido!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.preparo)
            admin->exec(QString::fromUtf8(c.preparo));
        entra("comprador");
        const QString antes = retrato();
        abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
            const int linhas = e.Q_HistoricoOcorrencia().recordCount();
            uitest::ScriptedMessages caixas;
            // Two answers are queued because a refusal may take more than one box; how many appear
            // is not checked here.
            caixas.answer(platform::ui::mrOk).answer(platform::ui::mrOk);
            std::optional<QString> complemento;
            if (c.complemento)
                complemento = QString::fromUtf8(c.complemento);
            adiciona(e, QString::fromUtf8(c.tipo), complemento);
            // A refusal can reach the user as a message box or end up in `erros`, so both are put
            // together before the expected text is searched for.
            const QStringList textos = [&] {
                QStringList t;
                for (const auto &m : caixas.shown())
                    t << m.text;
                return t;
            }() + erros;
            EXPECT_TRUE(textos.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.mensagem)))
                << textos.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(e.Q_HistoricoOcorrencia().recordCount(), linhas) << textos.join(QLatin1Char('\n')).toStdString();
        });
        EXPECT_EQ(retrato(), antes);
        // The errors of this case were expected and must not count in the next one.
        erros.clear();
        TearDown();
        // Runs after every case, though only one adds a bar; left in place, it would still stand
        // for the cases that follow.
        admin->exec(QStringLiteral("DELETE FROM xarvo_fin.ocorrencia_pagar_bloqueio"));
    }
}

TEST_F(OcorrenciaTela, the_database_refuses_what_the_editor_refuses)
{
    // An operator's own statements meet the same rules.
    auto admin = platform::db::Session::open(s_db->dsn());
    // Nothing but the history is written here, yet the title's bank number and rebate change with
    // it: the database itself applies an occurrence to its title. The complement '150,50' arrives
    // in the title as 150.50.
    admin->exec(QStringLiteral("INSERT INTO xarvo_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar,"
                               " id_ocorrencia_pagar, data, complemento) VALUES (30, 4009, 3, current_date, 'BCO-1'),"
                               " (31, 4009, 1, current_date, '150,50')"));
    EXPECT_EQ(guardado(QStringLiteral("SELECT numero_titulo_banco || ' ' || abatimento FROM xarvo_fin.titulo_pagar"
                                      " WHERE sequencial_titulo_pagar = 4009")).toString(),
              QStringLiteral("BCO-1 150.50"));
    const QString antes = retrato();
    // Occurrence 31 is refused to "financeiro" but can be deleted by "comprador" at the end of the
    // test. Occurrence 30 is refused while the newer 31 exists, 903 is the logistics occurrence,
    // and the last case tries to edit a stored complement.
    const std::pair<const char *, const char *> casos[] = {
        {"financeiro", "DELETE FROM xarvo_fin.historico_ocorrencia WHERE id_historico_ocorrencia = 31"},
        {"comprador", "DELETE FROM xarvo_fin.historico_ocorrencia WHERE id_historico_ocorrencia = 30"},
        {"comprador", "DELETE FROM xarvo_fin.historico_ocorrencia WHERE id_historico_ocorrencia = 903"},
        {"comprador", "UPDATE xarvo_fin.historico_ocorrencia SET complemento = 'X' WHERE id_historico_ocorrencia = 31"},
    };
    for (const auto &[usuario, sql] : casos) {
        auto s = platform::db::Session::open(s_db->dsn(usuario));
        // From here on the statements run with the rights of xarvo_user, while the session still
        // belongs to the login it was opened with.
        s->exec(QStringLiteral("SET ROLE xarvo_user"));
        EXPECT_FALSE(s->tryExec(QString::fromUtf8(sql))) << usuario << ": " << sql;
        EXPECT_EQ(retrato(), antes) << sql;
    }
    // A user without an employee row may delete nothing.
    admin->exec(QStringLiteral("UPDATE xarvo_rh.funcionario SET usuario = 'COMPRADOR_ANTIGO' WHERE usuario = 'COMPRADOR'"));
    auto s = platform::db::Session::open(s_db->dsn("comprador"));
    s->exec(QStringLiteral("SET ROLE xarvo_user"));
    // The check the program makes and the rule in the database are tried on the same row, as the
    // two must agree.
    const auto recusa = payables::recusaPermissaoExclusao(*s, 31);
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->mensagem, QStringLiteral("Usuário não possui permissão para excluir a Ocorrência !"));
    EXPECT_FALSE(s->tryExec(QStringLiteral("DELETE FROM xarvo_fin.historico_ocorrencia WHERE id_historico_ocorrencia = 31")));
    admin->exec(QStringLiteral("UPDATE xarvo_rh.funcionario SET usuario = 'COMPRADOR' WHERE usuario = 'COMPRADOR_ANTIGO'"));
    // With the employee's name restored, the same open session is allowed again, so the answer
    // follows the stored row and not the moment of login.
    EXPECT_FALSE(payables::recusaPermissaoExclusao(*s, 31).has_value());
    EXPECT_EQ(retrato(), antes);
    // Newest first again: 31 gives the rebate back, and only then may 30 give back the bank
    // number.
    s->exec(QStringLiteral("DELETE FROM xarvo_fin.historico_ocorrencia WHERE id_historico_ocorrencia = 31"));
    s->exec(QStringLiteral("DELETE FROM xarvo_fin.historico_ocorrencia WHERE id_historico_ocorrencia = 30"));
    EXPECT_EQ(guardado(QStringLiteral("SELECT numero_titulo_banco || ' ' || abatimento FROM xarvo_fin.titulo_pagar"
                                      " WHERE sequencial_titulo_pagar = 4009")).toString(),
              QStringLiteral(". 0.00"));
}

} // namespace
