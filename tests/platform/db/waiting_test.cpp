// Bounded waits: a lock held by another session, a statement running too
// long, the busy hook, and values that cannot travel to the server.
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include "testdatabase.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

using namespace platform::db;

namespace {

// Short limits, with margins wide enough for a loaded machine.
Timeouts shortTimeouts()
{
    Timeouts t;
    // Must stay below statementMs. A blocked statement would otherwise reach the statement limit
    // first and be reported as cancelled, not as a lock held by someone else.
    t.lockMs = 400;
    t.statementMs = 800;
    t.graceMs = 2000;
    return t;
}

// m_library is the session under test, with the short limits. m_other plays the second user who
// holds the locks, and no limits are applied to it here.
class Waiting : public testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new xarvo::test::TestDatabase("platform_db_waiting"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        m_library = Session::open(s_db->dsn());
        // Runs before applyTimeouts(), so a slow machine cannot have the table setup cut off by
        // the 800 ms limit.
        m_library->execScript(QStringLiteral("DROP TABLE IF EXISTS w_item; "
                                             "CREATE TABLE w_item (id integer PRIMARY KEY, nome text, codigo integer); "
                                             "INSERT INTO w_item VALUES (1, 'um', 10), (2, 'dois', 20)"));
        m_library->applyTimeouts(shortTimeouts());
        m_other = Session::open(s_db->dsn());
    }

    QString nameInDatabase(int id)
    {
        // Reads over m_other, so a change made by m_library shows up once it is committed.
        return m_other->scalar(QStringLiteral("SELECT nome FROM w_item WHERE id = $1"), {id}).toString();
    }

    static xarvo::test::TestDatabase *s_db;
    std::unique_ptr<Session> m_library;
    std::unique_ptr<Session> m_other;
};

xarvo::test::TestDatabase *Waiting::s_db = nullptr;

TEST_F(Waiting, a_row_locked_by_another_session_is_reported_in_time_and_the_edits_stay)
{
    Query q(*m_library);
    q.setSqlText(QStringLiteral("SELECT id, nome FROM w_item ORDER BY id"));
    q.setCachedUpdates(true);
    q.setUpdateSql({{}, {QStringLiteral("UPDATE w_item SET nome = :NOME WHERE id = :OLD_ID")}, {}});
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("alterado"));
    q.post();

    m_other->begin();
    // The row lock lasts until m_other ends its transaction. It stops other writers but not plain
    // reads, so the save is what has to wait.
    m_other->exec(QStringLiteral("SELECT * FROM w_item WHERE id = 1 FOR UPDATE"));

    QElapsedTimer clock;
    clock.start();
    try {
        q.applyUpdates();
        FAIL() << "the update went through a locked row";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::LockNotAvailable);
        EXPECT_TRUE(e.isTimeout());
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Registro em uso por outro usuário"))) << e.message().toStdString();
        EXPECT_TRUE(e.technicalText().contains(QStringLiteral("lock timeout"))) << e.technicalText().toStdString();
    }
    EXPECT_LT(clock.elapsed(), 5000);
    // Frees the row for the second save, and takes m_other out of its transaction before
    // nameInDatabase() reads through it.
    m_other->rollback();

    EXPECT_EQ(nameInDatabase(1), QStringLiteral("um"));
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("alterado"));
    // A transaction left open by the failed save would be in the aborted state and refuse the
    // second attempt.
    EXPECT_FALSE(m_library->inTransaction());

    // Once the lock is gone the same edits are saved.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(nameInDatabase(1), QStringLiteral("alterado"));
}

TEST_F(Waiting, a_table_locked_by_another_session_ends_the_opening_in_time)
{
    m_other->begin();
    // ACCESS EXCLUSIVE is the lock mode that blocks even a plain SELECT, so opening the query has
    // to wait.
    m_other->exec(QStringLiteral("LOCK TABLE w_item IN ACCESS EXCLUSIVE MODE"));
    Query q(*m_library);
    q.setSqlText(QStringLiteral("SELECT id, nome FROM w_item"));
    QElapsedTimer clock;
    clock.start();
    try {
        q.open();
        FAIL() << "the query opened through an exclusive lock";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::LockNotAvailable);
    }
    EXPECT_LT(clock.elapsed(), 5000);
    // The failed open leaves the query closed, so the same object can be opened again once the
    // lock is gone.
    EXPECT_FALSE(q.isActive());
    m_other->rollback();
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
}

TEST_F(Waiting, a_statement_running_too_long_is_cancelled_with_a_portuguese_message)
{
    QElapsedTimer clock;
    clock.start();
    try {
        // No lock is involved, so the 400 ms limit plays no part and the server cancels the sleep
        // at 800 ms. That is well inside the grace period, and the connection therefore survives.
        m_library->exec(QStringLiteral("SELECT pg_sleep(30)"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::QueryCanceled);
        EXPECT_TRUE(e.message().contains(QStringLiteral("tempo limite"))) << e.message().toStdString();
        EXPECT_TRUE(e.technicalText().contains(QStringLiteral("statement timeout")));
        EXPECT_FALSE(e.isConnectionLost());
    }
    EXPECT_LT(clock.elapsed(), 10000);
    // The connection goes on.
    EXPECT_EQ(m_library->scalar(QStringLiteral("SELECT 7")).toInt(), 7);
}

TEST_F(Waiting, the_server_keeps_the_limits_and_an_adopted_connection_gets_the_hosts_back)
{
    EXPECT_EQ(m_library->scalar(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("400ms"));
    EXPECT_EQ(m_library->scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("800ms"));

    PGconn *host = s_db->connect();
    auto hostSession = Session::adopt(host);
    hostSession->exec(QStringLiteral("SET lock_timeout = '3s'"));
    {
        // A second Session on the same handle: the limits are changed in the one server session
        // both share. Destroying this one must put back the 3s the host had set, and the statement
        // limit it had left at 0.
        auto library = Session::adopt(host);
        library->applyTimeouts(shortTimeouts());
        EXPECT_EQ(library->scalar(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("400ms"));
    }
    EXPECT_EQ(hostSession->scalar(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("3s"));
    EXPECT_EQ(hostSession->scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("0"));
    hostSession.reset();
    PQfinish(host);
}

TEST_F(Waiting, the_busy_hook_is_on_while_statements_run_once_per_burst)
{
    std::vector<bool> calls;
    // The hook is shared by all sessions and captures calls by reference. The previous one is kept
    // so that it can be put back before calls goes out of scope.
    const BusyHook previous = Session::setBusyHook([&](bool busy) { calls.push_back(busy); });
    m_library->exec(QStringLiteral("SELECT 1"));
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    calls.clear();
    {
        // While this object lives, the statements inside it do not switch the hook again. The one
        // "off" comes when it is destroyed, so a run of short statements does not make the busy
        // sign flicker.
        Session::Busy burst;
        m_library->exec(QStringLiteral("SELECT 1"));
        m_library->exec(QStringLiteral("SELECT 2"));
        EXPECT_EQ(calls, std::vector<bool>{true});
    }
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    calls.clear();
    // An exception leaves exec() here, so "off" has to be sent on the way out as well.
    EXPECT_THROW(m_library->exec(QStringLiteral("SELECT pg_sleep(30)")), DbError);
    EXPECT_EQ(calls, (std::vector<bool>{true, false})) << "a failing statement ends the busy state too";
    Session::setBusyHook(previous);
}

TEST(Timeouts, come_from_the_environment_in_seconds_with_defaults_for_the_rest)
{
    struct Case {
        const char *lock;
        const char *statement;
        int lockMs;
        int statementMs;
    };
    const Timeouts defaults;
    // A null pointer stands for an unset variable. Seconds become milliseconds, so "0.5" gives
    // 500, and "0" stays 0, which PostgreSQL takes as no limit. Text that is not a number and
    // negative values fall back to the default.
    const Case cases[] = {
        {nullptr, nullptr, defaults.lockMs, defaults.statementMs},
        {"5", "90", 5000, 90000},
        {"0.5", "0", 500, 0},
        {"abc", "-3", defaults.lockMs, defaults.statementMs},
    };
    for (const Case &c : cases) {
        c.lock ? setenv("XARVO_LOCK_TIMEOUT", c.lock, 1) : unsetenv("XARVO_LOCK_TIMEOUT");
        c.statement ? setenv("XARVO_STATEMENT_TIMEOUT", c.statement, 1) : unsetenv("XARVO_STATEMENT_TIMEOUT");
        const Timeouts t = Timeouts::fromEnvironment();
        EXPECT_EQ(t.lockMs, c.lockMs) << (c.lock ? c.lock : "unset");
        EXPECT_EQ(t.statementMs, c.statementMs) << (c.statement ? c.statement : "unset");
    }
    // The environment belongs to the whole process, so values left behind would reach later tests
    // that read it.
    unsetenv("XARVO_LOCK_TIMEOUT");
    unsetenv("XARVO_STATEMENT_TIMEOUT");
}

TEST_F(Waiting, values_that_cannot_travel_are_refused_not_cut_or_sent_as_words)
{
    struct Case {
        QVariant value;
        const char *code;
    };
    // Text parameters in libpq end at the first NUL, so "um", NUL, "x" would arrive as "um".
    // Infinity and NaN have no digits and would travel as words. 99999999999 is a proper number
    // but exceeds 2147483647, the largest value the integer column takes, hence the different
    // code.
    const Case cases[] = {
        {QString(QStringLiteral("um") + QChar(u'\0') + QStringLiteral("x")), ErrorCode::InvalidValue},
        {std::numeric_limits<double>::infinity(), ErrorCode::InvalidValue},
        {std::nan(""), ErrorCode::InvalidValue},
        {QStringLiteral("99999999999"), ErrorCode::NumberOutOfRange},
    };
    for (const Case &c : cases) {
        try {
            m_library->exec(QStringLiteral("SELECT count(*) FROM w_item WHERE codigo = $1"), {c.value});
            ADD_FAILURE() << "accepted " << c.value.toString().toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.sqlState(), c.code) << e.message().toStdString();
            // "invalid input" is how the server complains about text it cannot convert; its
            // absence shows the user gets the layer's own wording.
            EXPECT_FALSE(e.message().contains(QStringLiteral("invalid input"))) << e.message().toStdString();
        }
    }
    try {
        // Row 1 is named "um", so a value cut at the NUL would quietly find it and return 1 in
        // place of an error.
        m_library->exec(QStringLiteral("SELECT count(*) FROM w_item WHERE nome = $1"),
                        {QString(QStringLiteral("um") + QChar(u'\0'))});
        ADD_FAILURE() << "a text with NUL was searched for its first part";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::InvalidValue);
        EXPECT_TRUE(e.message().contains(QStringLiteral("caractere nulo")));
    }
}

} // namespace
