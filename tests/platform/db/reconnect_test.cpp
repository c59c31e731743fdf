// A connection that breaks and comes back, on a cluster of the test's own:
// the server stopped and started again, a server process frozen.
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include "privatecluster.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <libpq-fe.h>

#include <csignal>

using namespace platform::db;

namespace {

// Keeps two views of one connection: m_host is the raw handle the host owns, and m_session merely
// adopts it. The tests break the server under both and then check that the pair works again.
class Reconnect : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_cluster = new xarvo::test::PrivateCluster;
        // Without a running cluster there is nothing to connect to. The assertion in SetUp then
        // fails the test with the cluster's own error text.
        if (!s_cluster->ready())
            return;
        PGconn *admin = PQconnectdb(s_cluster->dsn().c_str());
        PQclear(PQexec(admin, "CREATE ROLE operador LOGIN; CREATE ROLE papel NOLOGIN; GRANT papel TO operador; "
                              "CREATE TABLE r_item (id integer PRIMARY KEY, nome text); "
                              "INSERT INTO r_item VALUES (1, 'um'), (2, 'dois'); GRANT ALL ON r_item TO papel"));
        PQfinish(admin);
    }
    static void TearDownTestSuite()
    {
        delete s_cluster;
        s_cluster = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_cluster->ready()) << s_cluster->error();
        // The host's connection, with its role and a setting of its own.
        m_host = PQconnectdb(s_cluster->dsn("postgres", "operador").c_str());
        ASSERT_EQ(PQstatus(m_host), CONNECTION_OK) << PQerrorMessage(m_host);
        // Both the role and the setting live in the server session, so a new one starts without
        // them. The login is operador, so a reconnect that forgot the role would show operador as
        // current_user.
        PQclear(PQexec(m_host, "SET ROLE papel; SELECT set_config('xarvo.empresa', '7', false)"));
        m_session = Session::adopt(m_host);
        Timeouts t;
        t.lockMs = 400;
        // Shorter than graceMs, so a server that still responds cancels the statement itself at
        // 600 ms. Giving up on the client side is left for one that stays silent.
        t.statementMs = 600;
        t.graceMs = 1500;
        t.connectMs = 5000;
        m_session->applyTimeouts(t);
        // Custom settings are named here to be restored. The role is not in the list, yet
        // expectSessionAsBefore() wants it back too.
        m_session->rememberSessionState({QStringLiteral("xarvo.empresa")});
    }
    void TearDown() override
    {
        // The session goes first because it works on m_host; finishing the handle earlier would
        // leave it with a freed connection.
        m_session.reset();
        if (m_host)
            PQfinish(m_host);
    }

    void expectSessionAsBefore()
    {
        // After a loss, this statement can itself be the action that brings the connection back;
        // the restart and frozen-process tests use it that way.
        const Result r = m_session->exec(QStringLiteral(
            "SELECT current_user::text, current_setting('xarvo.empresa'), current_setting('lock_timeout'), "
            "current_setting('statement_timeout')"));
        EXPECT_EQ(r.value(0, 0).toString(), QStringLiteral("papel"));
        EXPECT_EQ(r.value(0, 1).toString(), QStringLiteral("7"));
        EXPECT_EQ(r.value(0, 2).toString(), QStringLiteral("400ms"));
        EXPECT_EQ(r.value(0, 3).toString(), QStringLiteral("600ms"));
        // The host keeps its own pointer and finishes it in TearDown, so the reconnect must revive
        // this PGconn instead of putting another in its place.
        EXPECT_EQ(m_session->handle(), m_host) << "the host's handle stays the one in use";
    }

    static xarvo::test::PrivateCluster *s_cluster;
    PGconn *m_host = nullptr;
    std::unique_ptr<Session> m_session;
};

xarvo::test::PrivateCluster *Reconnect::s_cluster = nullptr;

// The two failures are told apart: the first statement finds a connection that had been good
// broken and reports the loss, while the second starts with the connection known to be gone and
// reports that there is none.
TEST_F(Reconnect, a_server_restart_is_reported_and_the_next_action_gets_the_session_back)
{
    ASSERT_TRUE(s_cluster->stop()) << s_cluster->error();
    try {
        m_session->exec(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "a statement ran on a stopped server";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionLost());
        EXPECT_TRUE(e.message().contains(QStringLiteral("conexão com o servidor do banco de dados foi perdida")))
            << e.message().toStdString();
        EXPECT_FALSE(e.technicalText().isEmpty());
    }
    // Still away: told plainly, nothing runs.
    try {
        m_session->exec(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "a statement ran on a stopped server";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionLost());
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Sem conexão"))) << e.message().toStdString();
    }
    ASSERT_TRUE(s_cluster->start()) << s_cluster->error();
    expectSessionAsBefore();
    EXPECT_EQ(PQstatus(m_host), CONNECTION_OK);
}

TEST_F(Reconnect, a_frozen_server_process_is_given_up_in_time_and_replaced)
{
    const int pid = m_session->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    // Stopping the process leaves the socket open, so no network error arrives. Its
    // statement_timeout cannot fire either, because that timer runs inside the frozen process.
    ASSERT_TRUE(s_cluster->signal(pid, SIGSTOP));
    QElapsedTimer clock;
    clock.start();
    try {
        m_session->exec(QStringLiteral("SELECT 1"));
        // ADD_FAILURE lets the test go on to the SIGCONT below; FAIL would return here and leave
        // the process stopped.
        ADD_FAILURE() << "a frozen server answered";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::ServerNotResponding);
        EXPECT_TRUE(e.isConnectionLost());
        EXPECT_TRUE(e.message().contains(QStringLiteral("não respondeu"))) << e.message().toStdString();
    }
    const qint64 waited = clock.elapsed();
    s_cluster->signal(pid, SIGCONT);
    EXPECT_GE(waited, 1500);
    EXPECT_LT(waited, 15000);

    expectSessionAsBefore();
    EXPECT_NE(m_session->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid);
}

TEST_F(Reconnect, a_save_the_server_never_answers_ends_in_time_and_keeps_the_edits_for_the_next_try)
{
    // The server's own limit switched off and a trigger that stalls: the
    // save's pipeline waits on the connection by itself, and must give up
    // as a statement does.
    PGconn *admin = PQconnectdb(s_cluster->dsn().c_str());
    auto adminSession = Session::adopt(admin);
    adminSession->execScript(QStringLiteral(
        "CREATE FUNCTION r_stall() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN PERFORM pg_sleep(6); RETURN NEW; END $$; "
        "CREATE TRIGGER r_stall BEFORE UPDATE ON r_item FOR EACH ROW EXECUTE FUNCTION r_stall()"));
    m_session->exec(QStringLiteral("SET statement_timeout = 0"));

    Query q(*m_session);
    q.setSqlText(QStringLiteral("SELECT id, nome FROM r_item ORDER BY id"));
    q.setCachedUpdates(true);
    q.setUpdateSql({{}, {QStringLiteral("UPDATE r_item SET nome = :NOME WHERE id = :OLD_ID")}, {}});
    q.open();
    // The query stands on its first row, id 1 by the ORDER BY, which is the row read back by the
    // checks below.
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("alterado"));
    q.post();

    QElapsedTimer clock;
    clock.start();
    try {
        q.applyUpdates();
        ADD_FAILURE() << "the stalled save came back";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::ServerNotResponding) << e.message().toStdString();
    }
    // Below the trigger's 6 seconds, so a save that simply waited for the trigger to finish would
    // not pass.
    EXPECT_LT(clock.elapsed(), 5500);
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("alterado"));
    EXPECT_FALSE(m_session->inTransaction());

    // The next action starts a new server session; the old one ends once
    // its stalled statement does, and the trigger can go.
    EXPECT_EQ(m_session->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    // Dropping the trigger needs a lock on r_item that conflicts with the abandoned UPDATE, so
    // this waits for it to end. No limits were applied to adminSession, which leaves it free to
    // wait.
    adminSession->execScript(QStringLiteral("DROP TRIGGER r_stall ON r_item; DROP FUNCTION r_stall()"));
    EXPECT_EQ(adminSession->scalar(QStringLiteral("SELECT nome FROM r_item WHERE id = 1")).toString(),
              QStringLiteral("um"));

    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(adminSession->scalar(QStringLiteral("SELECT nome FROM r_item WHERE id = 1")).toString(),
              QStringLiteral("alterado"));
    // statement_timeout is expected at 600ms although the test had set it to 0: the reconnect puts
    // back the limits given to applyTimeouts(), not the last value set by hand.
    expectSessionAsBefore();
    // r_item is created once for the suite, so the row is put back for the tests that follow.
    adminSession->exec(QStringLiteral("UPDATE r_item SET nome = 'um' WHERE id = 1"));
    adminSession.reset();
    PQfinish(admin);
}

} // namespace
