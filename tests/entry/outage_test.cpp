// The planner open in a host while the database server goes away and comes
// back, on a cluster of the test's own: the user is told in Portuguese, the
// next action after the server's return works again under the same role and
// limits, and a frozen server ends a search in time.
#include "U_Erro.h"
#include "U_OrdemCompra.h"
#include "library.h"

#include "database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"

#include "privatecluster.h"

#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <csignal>
#include <cstdlib>

namespace {

// Notes only the object names, because these tests ask which dialog came up and read its text from
// the error window.
struct RecordingRunner : platform::ui::ModalRunner {
    QStringList shown;
    int exec(QDialog &dialog) override
    {
        shown << dialog.objectName();
        return platform::ui::mrOk;
    }
};

// Each test has a cluster of its own, since it stops the server or freezes one of its processes,
// which would disturb tests sharing a database.
class Outage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If an assertion fails here, gtest skips the test body but still runs TearDown, which is
        // why m_host starts as null and is tested before PQfinish.
        ASSERT_TRUE(m_cluster.ready()) << m_cluster.error();
        ASSERT_TRUE(m_cluster.loadSchema("xarvo")) << m_cluster.error();
        // The limits are in the environment before the library takes over the session. Two seconds
        // keep the frozen-server test short, and the restart test reads the same values back from
        // the server.
        setenv("XARVO_LOCK_TIMEOUT", "2", 1);
        setenv("XARVO_STATEMENT_TIMEOUT", "2", 1);
        setenv("XARVO_CONNECT_TIMEOUT", "5", 1);
        // The host's session: the buyer under the application role.
        m_host = PQconnectdb(m_cluster.dsn("xarvo", "comprador").c_str());
        ASSERT_EQ(PQstatus(m_host), CONNECTION_OK) << PQerrorMessage(m_host);
        // The role is set on the host's own connection, before the library sees it. It belongs to
        // the server session and is lost with it, so it has to be restored after a restart.
        PQclear(PQexec(m_host, "SET ROLE xarvo_user"));
        platform::ui::ModalRunner::install(&m_runner);
        auto &library = entry::Library::instance();
        library.DBSync(m_host);
        // Opened modeless, so the planner stays open and the test can go on clicking its search
        // button.
        library.Ex_F_OrdemCompra(false);
        ASSERT_NE(library.F_OrdemCompra(), nullptr);
        m_localiza = library.F_OrdemCompra()->findChild<QToolButton *>(QStringLiteral("B_Localiza"));
        ASSERT_NE(m_localiza, nullptr);
    }
    void TearDown() override
    {
        // The windows and the borrowed session go before the connection they use. The variables
        // are removed last, as they would otherwise reach later tests in the same process.
        entry::Library::LibExit();
        platform::ui::ModalRunner::install(nullptr);
        if (m_host)
            PQfinish(m_host);
        for (const char *name : {"XARVO_LOCK_TIMEOUT", "XARVO_STATEMENT_TIMEOUT", "XARVO_CONNECT_TIMEOUT"})
            unsetenv(name);
    }

    // The number of orders the last search left in the planner's table.
    int orders() { return entry::Library::instance().F_OrdemCompra()->MainTable->recordCount(); }
    entry::TF_Erro &erro() { return entry::Library::instance().F_Erro(); }
    platform::db::Session &session() { return framework::DataBase(); }

    xarvo::test::PrivateCluster m_cluster;
    PGconn *m_host = nullptr;
    RecordingRunner m_runner;
    QToolButton *m_localiza = nullptr;
};

TEST_F(Outage, a_server_restart_under_the_planner_is_told_and_the_next_search_works)
{
    m_localiza->click();
    ASSERT_TRUE(m_runner.shown.isEmpty()) << m_runner.shown.join(',').toStdString();
    // Must be above zero, or the comparison after the restart would also hold for a search that
    // found nothing.
    const int before = orders();
    ASSERT_GT(before, 0);

    ASSERT_TRUE(m_cluster.stop()) << m_cluster.error();
    // The library still holds a connection that looked good until now, so this click reports a
    // lost connection. The next click starts without one and gets a different text.
    m_localiza->click();
    ASSERT_EQ(m_runner.shown, QStringList{"F_Erro"});
    EXPECT_TRUE(erro().mensagemExibida().startsWith(
        QStringLiteral("A conexão com o servidor do banco de dados foi perdida")))
        << erro().mensagemExibida().toStdString();
    EXPECT_FALSE(erro().sMensagemTecnica().isEmpty());
    EXPECT_NE(erro().sMensagemTecnica(), erro().mensagemExibida());
    // Saves a picture of the error window only when the variable is set; normal runs skip it.
    if (!qEnvironmentVariableIsEmpty("XARVO_KEEP_TEST_FILES")) {
        erro().show();
        erro().grab().save(QStringLiteral("/tmp/tf_erro_conexao.png"));
        erro().hide();
    }

    // Still away: said plainly again.
    m_localiza->click();
    ASSERT_EQ(m_runner.shown.size(), 2);
    EXPECT_TRUE(erro().mensagemExibida().startsWith(QStringLiteral("Sem conexão com o servidor")))
        << erro().mensagemExibida().toStdString();

    ASSERT_TRUE(m_cluster.start()) << m_cluster.error();
    m_localiza->click();
    // The count stays at two, so this search opened no further error window.
    EXPECT_EQ(m_runner.shown.size(), 2) << "the search after the server's return failed: "
                                        << erro().mensagemExibida().toStdString();
    EXPECT_EQ(orders(), before);
    // The same host handle, under the same role and limits.
    EXPECT_EQ(session().handle(), m_host);
    EXPECT_EQ(PQstatus(m_host), CONNECTION_OK);
    // A new server process starts with its default role and settings, so these three values show
    // that they were applied again after reconnecting, not merely kept.
    const platform::db::Result r = session().exec(QStringLiteral(
        "SELECT current_user::text, current_setting('lock_timeout'), current_setting('statement_timeout')"));
    EXPECT_EQ(r.value(0, 0).toString(), QStringLiteral("xarvo_user"));
    EXPECT_EQ(r.value(0, 1).toString(), QStringLiteral("2s"));
    EXPECT_EQ(r.value(0, 2).toString(), QStringLiteral("2s"));
}

TEST_F(Outage, a_frozen_server_ends_the_search_in_time_with_the_wait_cursor_meanwhile)
{
    bool waitCursor = false;
    // setBusyHook returns the hook it replaces, so an empty one is installed briefly to get hold
    // of the interface's own. The wrapper calls that one first, so the cursor is already set when
    // it is examined. The original is put back at the end, because the wrapper refers to a local
    // variable.
    const platform::db::BusyHook ui = platform::db::Session::setBusyHook({});
    platform::db::Session::setBusyHook([&](bool busy) {
        ui(busy);
        if (busy)
            waitCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    m_localiza->click();
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const int before = orders();

    // Asked for while the server process still runs, since it cannot answer once it is stopped.
    const int pid = session().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    // A stopped process cannot enforce its own statement_timeout either, so the wait has to be
    // ended on the client's side.
    ASSERT_TRUE(m_cluster.signal(pid, SIGSTOP));
    QElapsedTimer clock;
    clock.start();
    m_localiza->click();
    const qint64 waited = clock.elapsed();
    // The process is resumed before any assertion, so that a failed one does not leave it stopped.
    m_cluster.signal(pid, SIGCONT);
    ASSERT_EQ(m_runner.shown, QStringList{"F_Erro"});
    EXPECT_TRUE(erro().mensagemExibida().contains(QStringLiteral("não respondeu"))) << erro().mensagemExibida().toStdString();
    // Giving up before the two-second statement limit would cut off searches the server still
    // allows. The upper bound is loose, to leave room for slow machines.
    EXPECT_GE(waited, 2000);
    EXPECT_LT(waited, 20000);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    m_localiza->click();
    EXPECT_EQ(m_runner.shown.size(), 1) << erro().mensagemExibida().toStdString();
    EXPECT_EQ(orders(), before);
    platform::db::Session::setBusyHook(ui);
}

} // namespace
