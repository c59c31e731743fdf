/*
 * Runs the entry library against a PostgreSQL test database the way a host program would: it hands
 * over a connection with DBSync, opens planners, passes errors to the error window and ends with
 * LibExit. Modal dialogs go to a recording runner that returns at once, and message boxes to
 * scripted answers, so a test can compare exactly what the user would have seen. The library is
 * reached through one shared instance, so the fixture ends it after each test. The database is
 * created once for the suite, so whatever a test commits is still there for the next one.
 */
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "platform/ui/querygrid.h"
#include "U_OrdemCompra.h"
#include "U_OrdemCompraPesquisa.h"
#include "datamodule_library.h"
#include "library.h"

#include "database.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/slotguard.h"
#include "platform/db/session.h"
#include "platform/soap/typeregistry.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "testdatabase.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

#include <libpq-fe.h>

namespace {

// Replaces the modal loop, so that a dialog is noted as "objectName|windowTitle", for example
// "F_Erro|Mensagem", and then counts as closed with OK. A test that has to look inside the dialog
// sets inspect, which runs while the dialog would be on screen.
struct RecordingRunner : platform::ui::ModalRunner {
    QStringList shown;
    std::function<void(QDialog &)> inspect;
    int exec(QDialog &dialog) override
    {
        // The names are taken before inspect runs, because inspect may destroy the dialog, as the
        // LibExit test does. Nothing may touch the dialog after that call.
        shown << dialog.objectName() + "|" + dialog.windowTitle();
        if (inspect)
            inspect(dialog);
        return platform::ui::mrOk;
    }
};

// Accepts statements with and without a result set. It returns void because gtest's fatal
// assertions require that, and such a failure ends this helper only, not the calling test.
void exec(PGconn *conn, const char *sql)
{
    PGresult *r = PQexec(conn, sql);
    ASSERT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
        << PQresultErrorMessage(r);
    PQclear(r);
}

// Reads the first column of the first row as a number, so the query has to return a row, as
// count(*) does even on an empty table.
int count(PGconn *conn, const char *sql)
{
    PGresult *r = PQexec(conn, sql);
    const int n = atoi(PQgetvalue(r, 0, 0));
    PQclear(r);
    return n;
}

// Each test gets a fresh connection and runner on the suite's shared database.
class LibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new xarvo::test::TestDatabase("entry_library"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        // The connection belongs to the test, which plays the host: the library only borrows it
        // through DBSync, and TearDown closes it.
        m_conn = s_db->connect("comprador");
        platform::ui::ModalRunner::install(&m_runner);
    }
    void TearDown() override
    {
        // The library goes first, while the connection it adopted and the installed runner still
        // exist. Some tests have already called LibExit themselves, so a second call has to be
        // harmless.
        entry::Library::LibExit();
        platform::ui::ModalRunner::install(nullptr);
        PQfinish(m_conn);
    }

    static xarvo::test::TestDatabase *s_db;
    PGconn *m_conn = nullptr;
    uitest::ScriptedMessages m_messages;   // an unexpected message box fails the test
    RecordingRunner m_runner;
};

xarvo::test::TestDatabase *LibraryTest::s_db = nullptr;

TEST_F(LibraryTest, dbsync_adopts_the_session_reads_the_hand_over_once_and_applies_the_language)
{
    // The rows go in with n_value 2 before 1, so that insertion order differs from the order
    // expected below: USER NAME first, then LANGUAGE, each without its *BDE* prefix and with
    // c_value after the equals sign.
    exec(m_conn, "INSERT INTO xarvo.xarvo_session (name, c_value, n_value) VALUES "
                 "('*BDE*LANGUAGE', '3', 2), ('*BDE*USER NAME', 'abc', 1)");
    auto &library = entry::Library::instance();
    library.DBSync(m_conn);
    EXPECT_EQ(library.DataModule_Library().Params().text(), "USER NAME=abc\nLANGUAGE=3");
    EXPECT_EQ(platform::ui::LanguageDispatcher::instance().activeLanguage(), 3);
    // Reading the hand-over also deletes its rows, which is why the second DBSync below finds
    // none.
    EXPECT_EQ(count(m_conn, "SELECT count(*) FROM xarvo.xarvo_session"), 0);
    EXPECT_EQ(framework::DataBase().handle(), m_conn);

    // A second hand-over without rows clears the parameters and goes back to Portuguese.
    library.DBSync(m_conn);
    EXPECT_TRUE(library.DataModule_Library().Params().lines().isEmpty());
    EXPECT_EQ(platform::ui::LanguageDispatcher::instance().activeLanguage(), 1);

    // The host's connection survives the library.
    entry::Library::LibExit();
    EXPECT_EQ(PQstatus(m_conn), CONNECTION_OK);
    EXPECT_FALSE(framework::hasDataBase());
}

TEST_F(LibraryTest, loading_registers_the_soap_clients)
{
    // Creating the instance has to be enough for the look-up to succeed; no DBSync has happened at
    // this point.
    entry::Library::instance();
    EXPECT_NE(platform::soap::TypeRegistry::instance().find("urn:U_SDM", "NFeStruct"), nullptr);
}

TEST_F(LibraryTest, modal_planner_is_refused_when_the_clocks_differ_by_more_than_three_hours)
{
    auto &library = entry::Library::instance();
    library.DBSync(m_conn);

    // relogioLocal replaces the local clock. Four hours ahead is past the three-hour limit, and
    // since the function is called anew for each check, the test can change it between openings.
    library.relogioLocal = [] { return QDateTime::currentDateTime().addSecs(4 * 3600); };
    // The answer is queued before the call, because a box without one counts as unexpected and
    // fails the test.
    m_messages.answer(platform::ui::mrOk);
    library.Ex_F_OrdemCompra(true);
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text, "Data/hora do servidor é muito diferente do computador local.");
    EXPECT_EQ(m_messages.shown()[0].type, platform::ui::MessageType::Warning);
    // Refusal means that no dialog reached the runner and no planner was left behind.
    EXPECT_TRUE(m_runner.shown.isEmpty());
    EXPECT_EQ(library.F_OrdemCompra(), nullptr);

    library.relogioLocal = [] { return QDateTime::currentDateTime(); };
    library.Ex_F_OrdemCompra(true);
    EXPECT_EQ(m_runner.shown, QStringList{"F_OrdemCompra|Ordens de Compra de Matéria Prima"});
    EXPECT_EQ(library.F_OrdemCompra(), nullptr);   // freed after the modal show

    // Modeless: no clock check at all (a box now would fail the test).
    library.relogioLocal = [] { return QDateTime::currentDateTime().addDays(3); };
    library.Ex_F_OrdemCompra(false);
    ASSERT_NE(library.F_OrdemCompra(), nullptr);
    EXPECT_TRUE(library.F_OrdemCompra()->isVisible());
    EXPECT_EQ(library.F_OrdemCompra()->form, "O");
    // Still the one warning from the refused opening, so neither later opening added a box.
    EXPECT_EQ(m_messages.shown().size(), 1u);
}

TEST_F(LibraryTest, error_window_shows_the_users_text_and_keeps_the_raw_one)
{
    auto &library = entry::Library::instance();
    library.DBSync(m_conn);
    auto &erro = library.F_Erro();

    // The user gets a Portuguese sentence, while the server's text is kept unchanged for support;
    // informacoesTecnicas joins the two under their headings.
    erro.TranslateMessage("ERROR:  duplicate key value violates unique constraint \"empresa_pkey\"");
    EXPECT_EQ(erro.mensagemExibida(), "Registro já cadastrado (chave duplicada).");
    EXPECT_EQ(erro.sMensagemTecnica(), "ERROR:  duplicate key value violates unique constraint \"empresa_pkey\"");
    EXPECT_EQ(erro.informacoesTecnicas(),
              "****** Mensagem Exibida ******\nRegistro já cadastrado (chave duplicada).\n\n"
              "****** Mensagem Técnica ******\n"
              "ERROR:  duplicate key value violates unique constraint \"empresa_pkey\"");
    EXPECT_EQ(m_runner.shown.size(), 1);

    // Inside an aborted transaction the look-up still works.
    exec(m_conn, "BEGIN");
    // The division by zero puts the transaction into the aborted state, in which PostgreSQL
    // refuses further queries until a rollback. The raw PQexec is used because the exec helper
    // would report the intended error as a failure.
    PQclear(PQexec(m_conn, "SELECT 1/0"));
    erro.TranslateMessage("permission denied for table log_xarvo");
    EXPECT_EQ(erro.mensagemExibida(), "Usuário sem permissão para esta operação.");
    exec(m_conn, "ROLLBACK");

    // Unknown texts pass as they are.
    erro.TranslateMessage("algo inesperado");
    EXPECT_EQ(erro.mensagemExibida(), "algo inesperado");
}

TEST_F(LibraryTest, an_online_accounting_error_lists_the_sessions_inconsistencies_and_clears_them)
{
    auto &library = entry::Library::instance();
    library.DBSync(m_conn);
    // A second session with the same user. Its row must neither be listed for the first session
    // nor be deleted by it.
    auto other = s_db->connect("comprador");
    exec(other, "INSERT INTO xarvo_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, "
                "descricao_erro) VALUES (2, now(), 'X', 'NF', '9', 'de outra sessão')");

    // Nothing recorded: the error itself is shown, nothing is left.
    library.F_Erro().TranslateMessage("ORA-20001: CTB_ONLINE falhou");
    EXPECT_EQ(m_runner.shown, QStringList{"F_Erro|Mensagem"});
    EXPECT_EQ(library.F_Erro().sMensagemTecnica(), "ORA-20001: CTB_ONLINE falhou");
    // Cleared so that the next comparison sees only the dialogs opened from here on.
    m_runner.shown.clear();

    exec(m_conn, "INSERT INTO xarvo_fis.inconsistencia_pendente (codigo_empresa, data, chave, especie, documento, "
                 "descricao_erro) VALUES (1, now(), '10', 'NF', '123', 'Conta contábil não encontrada'),"
                 " (1, now(), '11', 'DUP', '77', 'Centro de custo inativo')");
    // Starts at -1, a value no record count gives, so a list that never opened cannot pass for an
    // empty one.
    int linhas = -1;
    QString total;
    // The list has to be read while it is open, because its rows are gone from the tables once
    // TranslateMessage returns. The static_cast relies on this being the only dialog opened while
    // the hook is set.
    m_runner.inspect = [&](QDialog &dialog) {
        auto &lista = static_cast<entry::TF_ProcessarContabilizacaoInconsistencia &>(dialog);
        linhas = lista.Q_Inconsistencia().recordCount();
        total = lista.Grid().footerText("codigo_empresa");
        // Nothing is printed here, so the handler that fills the report's company label is called
        // by hand.
        lista.RelatorioBeforePrint();
        EXPECT_EQ(lista.Relatorio().element("pplbEmpresa")->text(), "FRIGORÍFICO VALE DO BOI LTDA");
    };
    library.F_Erro().TranslateMessage("Erro: CTB_ONLINE - lançamento não gerado");
    EXPECT_EQ(m_runner.shown, QStringList{"F_ProcessarContabilizacaoInconsistencia|Inconsistências Contábeis"});
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(total, "Total:2");
    // Both tables are empty for this session after the list closes, although the rows were
    // inserted only into inconsistencia_pendente.
    EXPECT_EQ(count(m_conn, "SELECT count(*) FROM xarvo_fis.inconsistencia_contabilizacao"), 0);
    EXPECT_EQ(count(m_conn, "SELECT count(*) FROM xarvo_fis.inconsistencia_pendente"), 0);
    // Another session's rows are its own.
    EXPECT_EQ(count(other, "SELECT count(*) FROM xarvo_fis.inconsistencia_contabilizacao"), 1);
    PQfinish(other);
}

TEST_F(LibraryTest, an_accounting_error_of_a_failed_statement_still_lists_what_it_found)
{
    // An accounting routine records two inconsistencies, then fails: the
    // failed statement takes back every row it wrote.
    auto admin = s_db->connect();
    // Both branches end in the same CTB_ONLINE error; p_falhar decides only whether two findings
    // are registered before it. The UPDATE is there as a witness: if 'contabilizada' is still
    // found afterwards, the statement was not rolled back.
    exec(admin, "CREATE FUNCTION xarvo_fis.contabiliza_ordem(p_falhar boolean) RETURNS void LANGUAGE plpgsql AS $$ "
                "BEGIN "
                "  UPDATE xarvo_pec.ordem_compra_gado SET observacao = 'contabilizada'; "
                "  IF p_falhar THEN "
                "    PERFORM xarvo_fis.pkg_inconsistencia_contabil_registra(1, '10', 'NF', '123', 'Conta contábil não encontrada'); "
                "    PERFORM xarvo_fis.pkg_inconsistencia_contabil_registra(1, '11', 'DUP', '77', 'Centro de custo inativo'); "
                "  END IF; "
                "  PERFORM xarvo_fis.pkg_inconsistencia_contabil_erro_online('lançamento não gerado'); "
                "END $$");
    PQfinish(admin);
    auto &library = entry::Library::instance();
    library.DBSync(m_conn);
    auto contabiliza = [](bool falhar) {
        // As a form runs a routine: in a transaction, the error going to the library's handler.
        EXPECT_FALSE(platform::ui::guarded([&] {
            platform::db::Transaction transacao(framework::DataBase());
            framework::DataBase().exec("SELECT xarvo_fis.contabiliza_ordem($1)", {falhar});
            transacao.commit();
        }));
    };

    QStringList linhas;
    m_runner.inspect = [&](QDialog &dialog) {
        // The hook stays set for the later error windows too, so the cast has to be checked here
        // and other dialogs are passed over.
        if (auto *lista = qobject_cast<entry::TF_ProcessarContabilizacaoInconsistencia *>(&dialog)) {
            auto &q = lista->Q_Inconsistencia();
            for (q.first(); !q.eof(); q.next())
                linhas << q.fieldByName("chave").asString() + ":" + q.fieldByName("descricao").asString();
        }
    };
    contabiliza(true);
    EXPECT_EQ(m_runner.shown, QStringList{"F_ProcessarContabilizacaoInconsistencia|Inconsistências Contábeis"});
    // Finding 11 comes first although it was registered second, because its kind DUP sorts before
    // NF. Both are listed even though the rollback removed the rows the routine wrote.
    EXPECT_EQ(linhas, (QStringList{"11:Centro de custo inativo", "10:Conta contábil não encontrada"}));  // by date, then kind
    EXPECT_EQ(count(m_conn, "SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE observacao = 'contabilizada'"), 0);
    EXPECT_EQ(count(m_conn, "SELECT count(*) FROM xarvo_fis.inconsistencia_contabilizacao"), 0);
    EXPECT_EQ(count(m_conn, "SELECT count(*) FROM xarvo_fis.inconsistencia_pendente"), 0);

    // The same error with nothing found: the error window tells the user.
    m_runner.shown.clear();
    // Without findings an empty list would tell the user nothing, so the error text itself has to
    // appear.
    contabiliza(false);
    EXPECT_EQ(m_runner.shown, QStringList{"F_Erro|Mensagem"});
    EXPECT_TRUE(library.F_Erro().mensagemExibida().contains("CTB_ONLINE: lançamento não gerado"));

    // Recording impossible (the host's transaction is aborted): the error window again.
    m_runner.shown.clear();
    exec(m_conn, "BEGIN");
    PQclear(PQexec(m_conn, "SELECT 1/0"));
    // The third argument carries a finding as a JSON array. In the aborted transaction it cannot
    // be written to the tables, so the list has nothing to show. The technical text is the message
    // alone, without the SQLSTATE or the JSON.
    library.F_Erro().Translate(std::make_exception_ptr(platform::db::DbError(
        "P0001", "CTB_ONLINE: lote sem conta", "[{\"chave\": \"1\", \"codigo_empresa\": 1}]")));
    exec(m_conn, "ROLLBACK");
    EXPECT_EQ(m_runner.shown, QStringList{"F_Erro|Mensagem"});
    EXPECT_EQ(library.F_Erro().sMensagemTecnica(), "CTB_ONLINE: lote sem conta");
}

TEST_F(LibraryTest, libexit_releases_every_window_the_library_opened)
{
    auto &library = entry::Library::instance();
    library.DBSync(m_conn);
    // A QPointer turns null when its object is deleted, so the list can be checked after the
    // windows are gone without touching freed memory.
    std::vector<QPointer<QWidget>> janelas;
    // Three modeless planners, one with its search dialog shown.
    for (int i = 0; i < 3; ++i) {
        library.Ex_F_OrdemCompra(false);
        // F_OrdemCompra() gives the planner just opened, so each one is noted before the next call
        // replaces it.
        janelas.emplace_back(library.F_OrdemCompra());
    }
    library.F_OrdemCompra()->F_OrdemCompraPesquisa().show();
    janelas.emplace_back(&library.F_OrdemCompra()->F_OrdemCompraPesquisa());
    // And a modal one, while the host ends the library from inside its show.
    m_runner.inspect = [&](QDialog &dialog) {
        // The dialog is noted first, since LibExit deletes it while the runner is still inside
        // exec. Control then returns into Ex_F_OrdemCompra with the library already gone.
        janelas.emplace_back(&dialog);
        entry::Library::LibExit();
    };
    library.Ex_F_OrdemCompra(true);
    // Three planners, one search dialog and one modal planner make five. With fewer, the loop
    // below could pass without having checked the modal case.
    ASSERT_EQ(janelas.size(), 5u);
    for (size_t i = 0; i < janelas.size(); ++i)
        EXPECT_TRUE(janelas[i].isNull()) << i;
    EXPECT_FALSE(entry::Library::exists());
    EXPECT_EQ(PQstatus(m_conn), CONNECTION_OK);
}

} // namespace
