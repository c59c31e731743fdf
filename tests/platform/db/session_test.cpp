/*
 * Exercises database sessions against a real PostgreSQL server: who closes the connection, how
 * transactions and savepoints nest, how errors are reported and how bound values travel. A test
 * gets its own m_session and an empty s_item table from SetUp, while the database behind s_db is
 * shared by the suite. Several tests open a raw libpq connection beside it and let a Session adopt
 * it; m_session then serves as an outside observer that sees just what was committed. Those raw
 * handles belong to the test, which must drop the adopting session before finishing them.
 */
#include "platform/db/dberror.h"
#include "platform/db/savepoint.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include "testdatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <libpq-fe.h>

using namespace platform::db;

namespace {

class SessionTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new xarvo::test::TestDatabase("platform_db_session"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        m_session = Session::open(s_db->dsn());
        m_session->execScript(QStringLiteral(
            "DROP TABLE IF EXISTS s_item; "
            "CREATE TABLE s_item (id integer PRIMARY KEY, nome text, valor numeric(14,2), "
            "dia date, momento timestamp, ativo boolean, dados bytea)"));
    }

    // The condition is pasted into the SQL as it stands, so pass literals from the test and no
    // outside text. It runs on m_session and therefore counts that session's own uncommitted rows
    // too.
    qint64 count(const QString &where = QStringLiteral("true"))
    {
        return m_session->scalar(QStringLiteral("SELECT count(*) FROM s_item WHERE ") + where).toLongLong();
    }

    static xarvo::test::TestDatabase *s_db;
    std::unique_ptr<Session> m_session;
};

xarvo::test::TestDatabase *SessionTest::s_db = nullptr;

TEST_F(SessionTest, adopted_connection_is_left_open_and_owned_one_is_closed)
{
    PGconn *raw = s_db->connect();
    {
        auto adopted = Session::adopt(raw);
        EXPECT_EQ(adopted->ownership(), Session::Ownership::Adopted);
        EXPECT_EQ(adopted->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }
    ASSERT_EQ(PQstatus(raw), CONNECTION_OK);
    PGresult *res = PQexec(raw, "SELECT 2");
    EXPECT_EQ(PQresultStatus(res), PGRES_TUPLES_OK);
    PQclear(res);

    // Noted while the raw connection is open, so that the last check can show its backend is still
    // there after the owned one has gone.
    const int backend = PQbackendPID(raw);
    {
        auto owned = Session::open(s_db->dsn());
        const int ownedPid = owned->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        owned.reset();
        // The owned connection's backend goes away once the session is destroyed.
        bool gone = false;
        // Closing a connection does not wait for its server process to exit, so the view is
        // polled: up to 50 tries with 20 ms between them, about one second in all.
        for (int attempt = 0; attempt < 50 && !gone; ++attempt) {
            gone = m_session->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1"),
                                     {ownedPid}).toInt() == 0;
            if (!gone)
                m_session->exec(QStringLiteral("SELECT pg_sleep(0.02)"));
        }
        EXPECT_TRUE(gone);
    }
    EXPECT_EQ(m_session->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1"), {backend}).toInt(), 1);
    PQfinish(raw);
}

TEST_F(SessionTest, in_transaction_sees_a_transaction_begun_by_the_host)
{
    PGconn *raw = s_db->connect();
    auto session = Session::adopt(raw);
    EXPECT_FALSE(session->inTransaction());
    // Sent straight through libpq, past the Session. A flag kept by begin() and commit() would
    // miss it, so the state has to come from the connection itself.
    PQclear(PQexec(raw, "BEGIN"));
    EXPECT_TRUE(session->inTransaction());
    {
        // Joins the host's transaction: neither commits nor rolls it back.
        Transaction tx(*session);
        EXPECT_FALSE(tx.ownsTransaction());
        session->exec(QStringLiteral("INSERT INTO s_item (id, nome) VALUES (1, 'host')"));
        // This commit leaves the host's transaction open, as the next check shows, and the
        // ROLLBACK below still removes the row.
        tx.commit();
    }
    EXPECT_TRUE(session->inTransaction());
    PQclear(PQexec(raw, "ROLLBACK"));
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(count(), 0);
    PQfinish(raw);
}

TEST_F(SessionTest, transaction_guard_rolls_back_unless_committed_and_nests_at_the_outermost_level)
{
    {
        Transaction tx(*m_session);
        EXPECT_TRUE(tx.ownsTransaction());
        m_session->exec(QStringLiteral("INSERT INTO s_item (id) VALUES (1)"));
    }
    // The guard's destructor ran at the brace without a commit, so the transaction is closed and
    // row 1 is gone.
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_EQ(count(), 0);

    {
        Transaction outer(*m_session);
        {
            Transaction inner(*m_session);
            EXPECT_FALSE(inner.ownsTransaction());
            m_session->exec(QStringLiteral("INSERT INTO s_item (id) VALUES (2)"));
            inner.commit();
        }
        EXPECT_TRUE(m_session->inTransaction());
        // The row is visible though not yet committed, because count() reads on the same
        // connection. Committing the inner guard ended nothing; the outer one decides.
        EXPECT_EQ(count(), 1);
        outer.commit();
    }
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_EQ(count(), 1);

    try {
        Transaction tx(*m_session);
        m_session->exec(QStringLiteral("INSERT INTO s_item (id) VALUES (3)"));
        // Leaves the block by unwinding, so the guard's destructor is what has to roll back row 3.
        throw std::runtime_error("abandoned");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(count(QStringLiteral("id = 3")), 0);
}

TEST_F(SessionTest, savepoint_keeps_the_transaction_usable_after_a_swallowed_error)
{
    Transaction tx(*m_session);
    m_session->exec(QStringLiteral("INSERT INTO s_item (id) VALUES (1)"));
    {
        // In PostgreSQL a failed statement aborts the whole transaction and later ones are
        // refused. The savepoint confines the damage: leaving the block goes back to the point
        // before the duplicate insert, and row 1 stays.
        Savepoint sp(*m_session);
        EXPECT_TRUE(sp.isActive());
        EXPECT_THROW(m_session->exec(QStringLiteral("INSERT INTO s_item (id) VALUES (1)")), DbError);
    }
    EXPECT_FALSE(m_session->transactionAborted());
    DbError error("", "");
    // Inserting id 1 again fails, yet id 2 goes in right after without a Savepoint in the test.
    // tryExec() therefore has to undo its own failure inside the open transaction. The final count
    // is 2, for ids 1 and 2.
    EXPECT_FALSE(m_session->tryExec(QStringLiteral("INSERT INTO s_item (id) VALUES ($1)"), {1}, &error));
    EXPECT_EQ(error.sqlState(), "23505");
    EXPECT_TRUE(m_session->tryExec(QStringLiteral("INSERT INTO s_item (id) VALUES ($1)"), {2}));
    tx.commit();
    EXPECT_EQ(count(), 2);
}

TEST_F(SessionTest, commit_of_an_aborted_transaction_is_reported_as_a_failure)
{
    m_session->begin();
    m_session->exec(QStringLiteral("INSERT INTO s_item (id) VALUES (1)"));
    EXPECT_THROW(m_session->exec(QStringLiteral("SELECT 1/0")), DbError);
    try {
        // PostgreSQL answers COMMIT in an aborted transaction with a plain rollback and no error.
        // Unless commit() checks for that, the caller would believe row 1 was saved.
        m_session->commit();
        FAIL() << "commit of an aborted transaction succeeded";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), "25P02");
    }
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_EQ(count(), 0);
}

TEST_F(SessionTest, errors_carry_sqlstate_message_detail_and_statement)
{
    m_session->exec(QStringLiteral("INSERT INTO s_item (id) VALUES (7)"));
    const QString sql = QStringLiteral("INSERT INTO s_item (id) VALUES ($1)");
    try {
        m_session->exec(sql, {7});
        FAIL() << "duplicate key accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_FALSE(e.message().isEmpty());
        // This part of the detail holds the column and value, which stay the same whatever
        // language the server writes its messages in.
        EXPECT_TRUE(e.detail().contains(QStringLiteral("(id)=(7)"))) << e.detail().toStdString();
        EXPECT_EQ(e.statement(), sql);
    }
    try {
        // RAISE EXCEPTION without a code gives P0001, and the server puts 12 in place of the
        // percent sign. The text must reach the user unchanged, with nothing added around it.
        m_session->exec(QStringLiteral("DO $$ BEGIN RAISE EXCEPTION 'Ordem % já aprovada', 12; END $$"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), "P0001");
        EXPECT_EQ(e.message(), QStringLiteral("Ordem 12 já aprovada"));
    }
}

TEST_F(SessionTest, bound_values_round_trip_with_their_types)
{
    const QDate day(2024, 2, 29);
    const QDateTime moment(QDate(2024, 3, 1), QTime(23, 59, 58, 250));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. The quote and the backslash would break a value pasted into the SQL text.
    const QByteArray bytes("\x00\x01\xfe'\\", 5);
    m_session->exec(QStringLiteral("INSERT INTO s_item VALUES ($1, $2, $3, $4, $5, $6, $7)"),
                    {1, QStringLiteral("Robert'); DROP TABLE s_item;--"), 1234.56, day, moment, true, bytes});
    m_session->exec(QStringLiteral("INSERT INTO s_item (id, nome) VALUES ($1, $2)"), {2, QStringLiteral("")});
    m_session->exec(QStringLiteral("INSERT INTO s_item (id, nome) VALUES ($1, $2)"), {3, QVariant()});

    Result r = m_session->exec(QStringLiteral("SELECT id, nome, valor, dia, momento, ativo, dados FROM s_item ORDER BY id"));
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.value(0, 1).toString(), QStringLiteral("Robert'); DROP TABLE s_item;--"));
    // Comparing doubles exactly works here because numeric(14,2) keeps 1234.56 as written, and
    // reading that text back gives the same double.
    EXPECT_EQ(r.value(0, 2).toDouble(), 1234.56);
    EXPECT_EQ(r.value(0, 3).toDate(), day);
    EXPECT_EQ(r.value(0, 4).toDateTime(), moment);
    EXPECT_EQ(r.value(0, 5).toBool(), true);
    EXPECT_EQ(r.value(0, 6).toByteArray(), bytes);
    EXPECT_FALSE(r.isNull(1, 1));
    // Qt treats a null and an empty QString as equal, so this line cannot tell them apart; the
    // isNull() checks around it do.
    EXPECT_EQ(r.value(1, 1).toString(), QString());
    EXPECT_TRUE(r.isNull(2, 1));
    EXPECT_EQ(m_session->scalar(QStringLiteral("SELECT count(*) FROM s_item WHERE nome = ''")).toInt(), 1);
    EXPECT_EQ(m_session->scalar(QStringLiteral("SELECT count(*) FROM s_item WHERE nome IS NULL")).toInt(), 1);
    // The result is the number of rows changed: ids 2 and 3.
    EXPECT_EQ(m_session->command(QStringLiteral("UPDATE s_item SET valor = $1 WHERE id > $2"), {0.1, 1}), 2);
}

TEST_F(SessionTest, side_connection_opens_with_the_adopted_connection_parameters)
{
    PGconn *raw = s_db->connect();
    auto adopted = Session::adopt(raw);
    const auto params = adopted->connectionParameters();
    EXPECT_EQ(params.at("dbname"), s_db->name());
    auto side = Session::open(adopted->connectionString());
    EXPECT_EQ(side->scalar(QStringLiteral("SELECT current_database()")).toString().toStdString(), s_db->name());
    EXPECT_EQ(side->user(), adopted->user());
    // A separate backend: work committed there is independent of the adopted one's transaction.
    adopted->begin();
    side->exec(QStringLiteral("INSERT INTO s_item (id) VALUES (9)"));
    adopted->rollback();
    EXPECT_EQ(count(QStringLiteral("id = 9")), 1);
    side.reset();
    adopted.reset();
    PQfinish(raw);
}

TEST_F(SessionTest, settings_problem_names_a_date_style_the_layer_cannot_read)
{
    EXPECT_TRUE(m_session->settingsProblem().isEmpty()) << m_session->settingsProblem().toStdString();
    // With this style 5 January 2024 arrives as 05/01/2024 instead of 2024-01-05. In the ISO
    // setting below, DMY affects just how input is read, so the output stays readable and no
    // problem is reported.
    m_session->exec(QStringLiteral("SET DateStyle = 'SQL, DMY'"));
    EXPECT_TRUE(m_session->settingsProblem().contains(QStringLiteral("DateStyle")));
    m_session->exec(QStringLiteral("SET DateStyle = 'ISO, DMY'"));
    EXPECT_TRUE(m_session->settingsProblem().isEmpty());
}

TEST_F(SessionTest, open_with_bad_parameters_throws_a_connection_error)
{
    try {
        // When a keyword is repeated in a libpq connection string the last one counts, so this
        // keeps the server and user and changes just the database.
        Session::open(s_db->dsn() + " dbname=no_such_database_here");
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::Connection);
        EXPECT_FALSE(e.message().isEmpty());
    }
}

} // namespace
