/*
 * Checks how Query carries cached changes to PostgreSQL and what remains when that fails. Edits,
 * inserts and deletions gather in the cache, applyUpdates sends them through the UpdateSql
 * statements, and commitUpdates, called once the transaction is committed, turns the rows into
 * plain ones again. Without an open transaction applyUpdates uses its own; otherwise it works
 * inside the caller's and leaves that one open. The first fixture supplies the three rows of
 * q_ordem, and the second builds on it with another session and a table of its own to test two
 * users saving the same row. Committed data is read apart from what the session sees, so that
 * early commits show up.
 */
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include "querytestbase.h"

#include <libpq-fe.h>

using namespace platform::db;

namespace {

// Gives each test a freshly opened caching query on q_ordem, ordered by id and standing on row 1.
class CachedUpdatesTest : public QueryTestBase {
protected:
    void SetUp() override
    {
        // Has to come first, because the query is built on the session of the base class.
        QueryTestBase::SetUp();
        m_query = std::make_unique<Query>(*m_session);
        m_query->setObjectName(QStringLiteral("Q_Ordem"));
        m_query->setSqlText(QStringLiteral("SELECT id, nome, valor, dia FROM q_ordem ORDER BY id"));
        m_query->setCachedUpdates(true);
        m_query->setUpdateSql(updateSql());
        m_query->open();
    }

    // Parameters are matched to fields by name. The OLD_ prefix takes the value as loaded, so a
    // row whose id was edited is still found by the id it has in the table.
    static UpdateSql updateSql()
    {
        UpdateSql u;
        u.insertSql << QStringLiteral("INSERT INTO q_ordem (id, nome, valor, dia)")
                    << QStringLiteral("VALUES (:ID, :NOME, :VALOR, :DIA)");
        u.modifySql << QStringLiteral("UPDATE q_ordem SET id = :ID, nome = :NOME, valor = :VALOR, dia = :DIA")
                    << QStringLiteral("WHERE id = :OLD_ID");
        u.deleteSql << QStringLiteral("DELETE FROM q_ordem WHERE id = :OLD_ID");
        return u;
    }

    // Modify row 1, insert row 4, delete row 3.
    void makeThreeChanges()
    {
        // The three kinds of change leave the count at 3: three rows, plus one, minus one. Row 4
        // gets no valor, which the state strings show as "-".
        Query &q = *m_query;
        ASSERT_TRUE(q.locate(QStringLiteral("id"), 1));
        q.edit();
        q.fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Fazenda Nova"));
        q.fieldByName(QStringLiteral("valor")).setDouble(99.99);
        q.post();
        q.append();
        q.fieldByName(QStringLiteral("id")).setInteger(4);
        q.fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Rancho"));
        q.fieldByName(QStringLiteral("dia")).setDate(QDate(2024, 7, 1));
        q.post();
        ASSERT_TRUE(q.locate(QStringLiteral("id"), 3));
        q.deleteRecord();
    }

    // Shows only committed rows. The coalesce calls are needed because joining text with null
    // gives null, and string_agg would then silently skip that row.
    QString tableState()
    {
        return committed(QStringLiteral(
                             "SELECT string_agg(id || ':' || coalesce(nome, '-') || ':' || coalesce(valor::text, '-'), ' ' ORDER BY id) FROM q_ordem"))
            .toString();
    }

    // The same text as tableState, but read through the test's own session, so uncommitted work in
    // its open transaction is included.
    QString sessionState()
    {
        return m_session
            ->scalar(QStringLiteral(
                "SELECT string_agg(id || ':' || coalesce(nome, '-') || ':' || coalesce(valor::text, '-'), ' ' ORDER BY id) FROM q_ordem"))
            .toString();
    }

    std::unique_ptr<Query> m_query;
};

// The committed rows as tableState prints them before any change, with two decimals from the
// column.
const QString kInitial = QStringLiteral("1:Fazenda Boa Vista:1234.50 2:Sítio Alegre:10.00 3:Estância Sul:0.10");

TEST_F(CachedUpdatesTest, changes_stay_in_the_cache_until_applied_in_the_callers_transaction)
{
    makeThreeChanges();
    EXPECT_TRUE(m_query->updatesPending());
    // The deleted row is no longer counted although its deletion has not been sent yet.
    EXPECT_EQ(m_query->recordCount(), 3);
    EXPECT_EQ(tableState(), kInitial);

    m_session->begin();
    m_query->applyUpdates();
    EXPECT_TRUE(m_session->inTransaction());
    // Inside the transaction the session sees the three changes, while the committed state next to
    // it has not moved.
    EXPECT_EQ(sessionState(), QStringLiteral("1:Fazenda Nova:99.99 2:Sítio Alegre:10.00 4:Rancho:-"));
    EXPECT_EQ(tableState(), kInitial);  // nothing committed behind the caller's back
    m_session->rollback();
    EXPECT_EQ(tableState(), kInitial);
    EXPECT_TRUE(m_query->updatesPending());  // the cache survives a rolled-back apply

    Transaction tx(*m_session);
    m_query->applyUpdates();
    tx.commit();
    // Comes after the commit, because it drops the cached changes: if the commit failed, they
    // would still be there to apply again.
    m_query->commitUpdates();
    EXPECT_FALSE(m_query->updatesPending());
    EXPECT_EQ(tableState(), QStringLiteral("1:Fazenda Nova:99.99 2:Sítio Alegre:10.00 4:Rancho:-"));
    EXPECT_EQ(committed(QStringLiteral("SELECT dia FROM q_ordem WHERE id = 4")).toDate(), QDate(2024, 7, 1));

    // After commitUpdates the rows are plain rows again: a new change only applies itself.
    ASSERT_TRUE(m_query->locate(QStringLiteral("id"), 4));
    m_query->edit();
    m_query->fieldByName(QStringLiteral("id")).setInteger(40);
    m_query->post();
    // No transaction is open now, so applyUpdates commits by itself. Only the change from 4 to 40
    // is sent; had the insert of row 4 still been cached, it would have run a second time.
    m_query->applyUpdates();
    m_query->commitUpdates();
    EXPECT_EQ(tableState(), QStringLiteral("1:Fazenda Nova:99.99 2:Sítio Alegre:10.00 40:Rancho:-"));
}

TEST_F(CachedUpdatesTest, apply_runs_inside_a_transaction_the_host_began_on_its_own_connection)
{
    PGconn *host = s_db->connect();
    // An adopted session uses the connection without owning it.
    auto adopted = Session::adopt(host);
    Query q(*adopted);
    q.setSqlText(m_query->sqlText());
    q.setCachedUpdates(true);
    q.setUpdateSql(updateSql());
    q.open();
    // After open the query stands on its first row, the one with id 1.
    q.edit();
    q.fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Pelo host"));
    q.post();

    // Begun through libpq directly, so the session is not told. applyUpdates has to find the
    // transaction from the state of the connection, or it would begin or end one of its own.
    PQclear(PQexec(host, "BEGIN"));
    q.applyUpdates();
    EXPECT_EQ(PQtransactionStatus(host), PQTRANS_INTRANS);  // still the host's to end
    EXPECT_EQ(tableState(), kInitial);
    PQclear(PQexec(host, "COMMIT"));
    q.commitUpdates();
    EXPECT_EQ(committed(QStringLiteral("SELECT nome FROM q_ordem WHERE id = 1")).toString(), QStringLiteral("Pelo host"));
    // The session goes away while the connection stays open, and the host closes it with PQfinish.
    adopted.reset();
    EXPECT_EQ(PQstatus(host), CONNECTION_OK);
    PQfinish(host);
}

TEST_F(CachedUpdatesTest, cancel_updates_restores_every_row_as_loaded)
{
    makeThreeChanges();
    m_query->cancelUpdates();
    EXPECT_FALSE(m_query->updatesPending());
    QStringList rows;
    for (m_query->first(); !m_query->eof(); m_query->next())
        rows << m_query->fieldByName(QStringLiteral("id")).asString() + QLatin1Char(':')
                + m_query->fieldByName(QStringLiteral("nome")).asString() + QLatin1Char(':')
                + m_query->fieldByName(QStringLiteral("valor")).asString();
    // Fields give numbers without trailing zeros, so 1234.50 in the table reads as 1234.5 here.
    EXPECT_EQ(rows.join(QLatin1Char(' ')), QStringLiteral("1:Fazenda Boa Vista:1234.5 2:Sítio Alegre:10 3:Estância Sul:0.1"));
    // With the cache emptied, applying has nothing to send and the table stays as it was.
    m_query->applyUpdates();
    EXPECT_EQ(tableState(), kInitial);
}

TEST_F(CachedUpdatesTest, a_modify_that_touches_no_row_is_an_error_and_undoes_the_whole_apply)
{
    makeThreeChanges();
    // Another user removes the row we modified.
    auto other = Session::open(s_db->dsn());
    // The UPDATE for row 1 will now match no row. PostgreSQL does not treat that as an error, so
    // the zero count has to be turned into one by applyUpdates.
    other->exec(QStringLiteral("DELETE FROM q_ordem WHERE id = 1"));

    Transaction tx(*m_session);
    // Earlier work of the caller in the same transaction, which has to survive the failed apply.
    m_session->exec(QStringLiteral("UPDATE q_ordem SET nome = 'antes' WHERE id = 2"));
    try {
        m_query->applyUpdates();
        FAIL() << "a modify that touched no row was reported as success";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isRecordChanged());
        EXPECT_EQ(e.sqlState(), ErrorCode::RecordChanged);
        EXPECT_EQ(e.message(), QStringLiteral("O registro foi alterado ou excluído por outro usuário."));
        EXPECT_TRUE(e.statement().contains(QStringLiteral("UPDATE q_ordem")));
    }
    // The caller's transaction is still usable and keeps its own earlier work;
    // the insert and delete of this apply were undone with it.
    EXPECT_FALSE(m_session->transactionAborted());
    // Row 1 is gone through the other session, row 2 keeps the caller's 'antes', row 3 is back and
    // row 4 was never kept.
    EXPECT_EQ(sessionState(), QStringLiteral("2:antes:10.00 3:Estância Sul:0.10"));
    // The changes stay cached, so the user can still correct them and apply again.
    EXPECT_TRUE(m_query->updatesPending());
    tx.commit();
}

TEST_F(CachedUpdatesTest, a_failed_delete_reverts_only_the_deletion)
{
    ASSERT_TRUE(m_query->locate(QStringLiteral("id"), 2));
    m_query->edit();
    m_query->fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Sítio Revisto"));
    m_query->post();
    ASSERT_TRUE(m_query->locate(QStringLiteral("id"), 3));
    m_query->deleteRecord();
    auto other = Session::open(s_db->dsn());
    // Makes the cached deletion of row 3 match no row when it is applied.
    other->exec(QStringLiteral("DELETE FROM q_ordem WHERE id = 3"));

    EXPECT_THROW(m_query->applyUpdates(), DbError);
    EXPECT_FALSE(m_session->inTransaction());  // its own transaction, rolled back
    // Row 3 is missing because the other session deleted it; the edit of row 2 was rolled back
    // together with the failed deletion.
    EXPECT_EQ(tableState(), QStringLiteral("1:Fazenda Boa Vista:1234.50 2:Sítio Alegre:10.00"));

    // Brings the deleted row back as the current one and leaves the edit of row 2 pending.
    ASSERT_TRUE(m_query->revertDeletion());
    EXPECT_EQ(m_query->fieldByName(QStringLiteral("id")).asInteger(), 3);
    EXPECT_EQ(m_query->recordCount(), 3);
    EXPECT_EQ(m_query->updateStatus(), Query::UpdateStatus::Unmodified);
    ASSERT_TRUE(m_query->locate(QStringLiteral("id"), 2));
    EXPECT_EQ(m_query->updateStatus(), Query::UpdateStatus::Modified);
    // No deletion is left to take back, which is reported as false and not as an error.
    EXPECT_FALSE(m_query->revertDeletion());

    // Row 3 is in the dataset again but unmodified, so nothing is sent for it. Only the edit of
    // row 2 is stored, and now it succeeds.
    m_query->applyUpdates();
    m_query->commitUpdates();
    EXPECT_EQ(tableState(), QStringLiteral("1:Fazenda Boa Vista:1234.50 2:Sítio Revisto:10.00"));
}

TEST_F(CachedUpdatesTest, revert_record_undoes_only_the_current_row)
{
    makeThreeChanges();
    ASSERT_TRUE(m_query->locate(QStringLiteral("id"), 1));
    m_query->revertRecord();
    EXPECT_EQ(m_query->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Fazenda Boa Vista"));
    EXPECT_EQ(m_query->updateStatus(), Query::UpdateStatus::Unmodified);
    ASSERT_TRUE(m_query->locate(QStringLiteral("id"), 4));
    // An inserted row has no loaded values to return to, so reverting removes it from the dataset.
    m_query->revertRecord();
    EXPECT_FALSE(m_query->locate(QStringLiteral("id"), 4));
    EXPECT_TRUE(m_query->updatesPending());  // the deletion of row 3 is still pending
    // Of the three changes only the deletion of row 3 is left, and it alone reaches the table.
    m_query->applyUpdates();
    EXPECT_EQ(tableState(), QStringLiteral("1:Fazenda Boa Vista:1234.50 2:Sítio Alegre:10.00"));
}

TEST_F(CachedUpdatesTest, a_modify_of_the_key_finds_the_row_by_its_old_value)
{
    ASSERT_TRUE(m_query->locate(QStringLiteral("id"), 2));
    m_query->edit();
    m_query->fieldByName(QStringLiteral("id")).setInteger(20);
    m_query->post();
    EXPECT_EQ(m_query->fieldByName(QStringLiteral("id")).oldValue().toInt(), 2);
    // A second edit before applying must not move the old value on to 20. It stays at 2, the id
    // still in the table, or the UPDATE would find no row.
    m_query->edit();
    m_query->fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Sítio 20"));
    m_query->post();
    EXPECT_EQ(m_query->fieldByName(QStringLiteral("id")).oldValue().toInt(), 2);
    m_query->applyUpdates();
    EXPECT_EQ(tableState(), QStringLiteral("1:Fazenda Boa Vista:1234.50 3:Estância Sul:0.10 20:Sítio 20:10.00"));
}

TEST_F(CachedUpdatesTest, a_key_freed_by_a_deletion_can_be_inserted_again)
{
    // The user adds the replacement row first (above the old one) and then
    // deletes the old row: the deletion must still reach the database first.
    m_query->first();
    m_query->insert();
    m_query->fieldByName(QStringLiteral("id")).setInteger(3);
    m_query->fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Substituta"));
    m_query->post();
    // Two rows now have id 3, so the name is needed to pick the old one.
    ASSERT_TRUE(m_query->locate(QStringList{QStringLiteral("id"), QStringLiteral("nome")},
                                {3, QStringLiteral("Estância Sul")}));
    m_query->deleteRecord();
    // Sent in the order typed, the insert of id 3 would meet the old row and break the key. With
    // deletions first, the id is free by then.
    m_query->applyUpdates();
    EXPECT_EQ(tableState(), QStringLiteral("1:Fazenda Boa Vista:1234.50 2:Sítio Alegre:10.00 3:Substituta:-"));
}

TEST_F(CachedUpdatesTest, update_objects_with_comments_only_store_nothing_and_missing_ones_refuse)
{
    Query memory(*m_session);
    // Yields columns but no rows and reads from no table, so the query serves as a list held in
    // memory only.
    memory.setSqlText(QStringLiteral("SELECT rpad(' ', 2) AS conector, rpad(' ', 30) AS campo WHERE 1 = 0"));
    memory.setCachedUpdates(true);
    // A statement made only of comments counts as present and is not executed, so applying
    // succeeds without storing anything.
    memory.setUpdateSql({{QStringLiteral("/* inserido para permitir inserir */")},
                         {QStringLiteral("/* inserido para permitir alterar */")},
                         {QStringLiteral("/* inserido para permitir excluir */")}});
    memory.open();
    memory.append();
    memory.fieldByName(QStringLiteral("campo")).setString(QStringLiteral("NOME"));
    memory.post();
    memory.applyUpdates();
    memory.commitUpdates();
    // The row outlives apply and commit although no table has it.
    EXPECT_EQ(memory.recordCount(), 1);
    EXPECT_EQ(memory.fieldByName(QStringLiteral("campo")).asString(), QStringLiteral("NOME"));

    // With no statements at all, applying is refused and the changes stay pending, so they cannot
    // be taken for saved.
    m_query->clearUpdateSql();
    makeThreeChanges();
    try {
        m_query->applyUpdates();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::NoUpdateObject);
    }
    EXPECT_TRUE(m_query->updatesPending());
}

TEST_F(CachedUpdatesTest, a_parameter_that_names_no_field_is_refused_before_anything_runs)
{
    UpdateSql u = updateSql();
    // Only the modify statement is wrong; insert and delete are still valid. An unchanged table
    // therefore shows that they left nothing behind either.
    u.modifySql = QStringList{QStringLiteral("UPDATE q_ordem SET nome = :NOME_ERRADO WHERE id = :OLD_ID")};
    m_query->setUpdateSql(u);
    makeThreeChanges();
    try {
        m_query->applyUpdates();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::UnknownField);
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOME_ERRADO")));
    }
    EXPECT_EQ(tableState(), kInitial);
}

TEST_F(CachedUpdatesTest, database_errors_keep_the_cache_and_leave_no_partial_work)
{
    makeThreeChanges();
    m_query->append();
    // Row 2 already exists, so the insert fails on the server after the three valid changes were
    // cached with it.
    m_query->fieldByName(QStringLiteral("id")).setInteger(2);  // duplicate key
    m_query->post();
    try {
        m_query->applyUpdates();
        FAIL();
    } catch (const DbError &e) {
        // The SQLSTATE of a unique violation reaches the caller unchanged.
        EXPECT_EQ(e.sqlState(), "23505");
    }
    EXPECT_EQ(tableState(), kInitial);
    // The connection left pipeline mode cleanly and the prepared statements are gone.
    EXPECT_EQ(m_session->scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements")).toInt(), 0);
    // The failed row is still the current one. Dropping it from the cache is enough for the same
    // apply to go through with the other three.
    m_query->revertRecord();
    m_query->applyUpdates();
    EXPECT_EQ(tableState(), QStringLiteral("1:Fazenda Nova:99.99 2:Sítio Alegre:10.00 4:Rancho:-"));
    EXPECT_EQ(m_session->scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements")).toInt(), 0);
}

TEST_F(CachedUpdatesTest, many_rows_are_applied_across_batches)
{
    // The series runs from 100 to 2599, which makes 2500 rows.
    m_session->exec(QStringLiteral("INSERT INTO q_item SELECT g, 1, 'item ' || g FROM generate_series(100, 2599) g"));
    Query items(*m_session);
    items.setSqlText(QStringLiteral("SELECT id, descricao FROM q_item WHERE id >= 100 ORDER BY id"));
    items.setCachedUpdates(true);
    // Only modifications are made, so the insert and delete statements may stay empty. Parameter
    // names are matched regardless of case: :old_id works like :OLD_ID.
    items.setUpdateSql({{}, {QStringLiteral("UPDATE q_item SET descricao = :descricao WHERE id = :old_id")}, {}});
    items.open();
    ASSERT_EQ(items.recordCount(), 2500);
    for (items.first(); !items.eof(); items.next()) {
        items.edit();
        // The text contains the row's own id, so the count at the end also fails if values were
        // mixed up between rows.
        items.fieldByName(QStringLiteral("descricao")).setString(QStringLiteral("novo ") + items.fieldByName(QStringLiteral("id")).asString());
        items.post();
    }
    items.applyUpdates();
    items.commitUpdates();
    EXPECT_EQ(committed(QStringLiteral("SELECT count(*) FROM q_item WHERE descricao = 'novo ' || id")).toInt(), 2500);
}

TEST_F(CachedUpdatesTest, without_cached_updates_each_post_and_delete_is_stored_at_once)
{
    Query q(*m_session);
    q.setSqlText(QStringLiteral("SELECT id, nome, valor, dia FROM q_ordem ORDER BY id"));
    // Caching is not switched on, so post and deleteRecord run these statements at once.
    q.setUpdateSql(updateSql());
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Direto"));
    q.post();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(committed(QStringLiteral("SELECT nome FROM q_ordem WHERE id = 1")).toString(), QStringLiteral("Direto"));

    q.last();
    auto other = Session::open(s_db->dsn());
    other->exec(QStringLiteral("DELETE FROM q_ordem WHERE id = 3"));
    q.edit();
    q.fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Perdido"));
    // The other session has deleted row 3, so the UPDATE matches nothing and post throws.
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(q.state(), Query::State::Edit);  // the user can still correct or cancel
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Perdido"));
    q.cancel();
    q.first();
    q.deleteRecord();
    // Of three rows, the other session removed row 3 and this query row 1, so one is left.
    EXPECT_EQ(committed(QStringLiteral("SELECT count(*) FROM q_ordem")).toInt(), 1);
}

TEST_F(CachedUpdatesTest, refresh_replaces_the_row_without_marking_it_changed)
{
    auto other = Session::open(s_db->dsn());
    other->exec(QStringLiteral("UPDATE q_ordem SET nome = 'Renomeada', valor = 5 WHERE id = 1"));
    Query fresh(*m_session);
    // The original query is wrapped so that a condition on id can be added without touching its
    // text.
    fresh.setSqlText(QStringLiteral("SELECT * FROM (SELECT id, nome, valor, dia FROM q_ordem) x WHERE id = :id"));
    fresh.setParam(QStringLiteral("id"), 1);
    fresh.open();
    ASSERT_TRUE(m_query->locate(QStringLiteral("id"), 1));
    // Copies the row that fresh stands on into the current row of m_query, so both must be on the
    // same record.
    m_query->refreshCurrentRowFrom(fresh);
    EXPECT_EQ(m_query->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Renomeada"));
    EXPECT_EQ(m_query->fieldByName(QStringLiteral("valor")).asDouble(), 5.0);
    // The new values also become the values read, so the row does not count as changed.
    EXPECT_FALSE(m_query->updatesPending());
}

// Two users on the same rows: each save writes only what its user changed,
// and only over the values that user read.
class ConcurrentModifyTest : public CachedUpdatesTest {
protected:
    void SetUp() override
    {
        CachedUpdatesTest::SetUp();
        m_other = Session::open(s_db->dsn());
        // The values are chosen to be awkward to compare: microseconds in a timestamp, six
        // decimals in a number, and a null that the query below reads as 0.
        m_session->execScript(QStringLiteral(
            "DROP TABLE IF EXISTS q_abate;"
            "CREATE TABLE q_abate (id integer PRIMARY KEY, situacao text, cabecas integer, abate timestamp,"
            " peso numeric(18,6), rastreado integer, obs text);"
            "INSERT INTO q_abate VALUES (1, 'PE', 40, '2024-03-04 07:15:30.123456', 512.123456, NULL, 'lote 1'),"
            " (2, 'PE', 20, '2024-03-05 00:00:00', 450, 1, NULL);"));
        m_abate = std::make_unique<Query>(*m_session);
        m_abate->setObjectName(QStringLiteral("Q_Abate"));
        m_abate->setSqlText(QStringLiteral(
            "SELECT id, situacao, cabecas, abate, peso, COALESCE(rastreado, 0) AS rastreado, obs FROM q_abate ORDER BY id"));
        m_abate->setCachedUpdates(true);
        UpdateSql u;
        // The statement names every column except the key, though a save must write only the
        // changed ones. It also ends in a SQL comment, which would swallow anything added on the
        // same line.
        u.modifySql << QStringLiteral("UPDATE q_abate SET")
                    << QStringLiteral("  situacao = :SITUACAO, cabecas = :CABECAS, abate = :ABATE,")
                    << QStringLiteral("  peso = :PESO, rastreado = :RASTREADO, obs = :OBS")
                    << QStringLiteral("WHERE id = :OLD_ID  -- the key");
        // The field is read as COALESCE(rastreado, 0), so the check must use the same expression.
        // Compared with the bare column, a stored null would never equal the 0 that was read.
        u.comparedAs.insert(QStringLiteral("RASTREADO"), QStringLiteral("COALESCE(rastreado, 0)"));
        m_abate->setUpdateSql(u);
        m_abate->open();
    }

    // The committed row as one text with a "-" for null. The numeric(18,6) column prints six
    // decimals, so 450 appears as 450.000000.
    QString row(int id)
    {
        return committed(QStringLiteral("SELECT situacao || '|' || cabecas || '|' || abate || '|' || peso || '|'"
                                        " || coalesce(rastreado::text, '-') || '|' || coalesce(obs, '-')"
                                        " FROM q_abate WHERE id = %1")
                             .arg(id))
            .toString();
    }

    // Applies in one transaction and clears the cache only after the commit. If applyUpdates
    // throws, tx ends the transaction on the way out and commitUpdates is not reached, so the
    // edits remain pending.
    void save()
    {
        Transaction tx(*m_session);
        m_abate->applyUpdates();
        tx.commit();
        m_abate->commitUpdates();
    }

    // Posts one field change to the cache; the table sees it only on save. It also makes row id
    // the current one.
    void set(int id, const char *field, const QVariant &value)
    {
        ASSERT_TRUE(m_abate->locate(QStringLiteral("id"), id));
        m_abate->edit();
        m_abate->fieldByName(QString::fromLatin1(field)).setValue(value);
        m_abate->post();
    }

    std::unique_ptr<Session> m_other;
    std::unique_ptr<Query> m_abate;
};

TEST_F(ConcurrentModifyTest, a_save_keeps_what_another_session_changed_in_other_columns)
{
    // The other user changes the head count and the notes after we read the row.
    m_other->exec(QStringLiteral("UPDATE q_abate SET cabecas = 42, obs = 'conferido' WHERE id = 1"));
    set(1, "abate", QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    save();
    // Only abate comes from our save. Writing back what was read would have returned the head
    // count from 42 to 40 and the notes to 'lote 1'.
    EXPECT_EQ(row(1), QStringLiteral("PE|42|2024-03-06 00:00:00|512.123456|-|conferido"));
}

TEST_F(ConcurrentModifyTest, a_column_changed_by_another_session_refuses_the_whole_save)
{
    // The state was read as PE and is now AP, so storing FE over it must be refused. The head
    // count of row 1 and the notes of row 2 conflict with nobody but are held back as well.
    m_other->exec(QStringLiteral("UPDATE q_abate SET situacao = 'AP' WHERE id = 1"));
    set(2, "obs", QStringLiteral("nosso"));
    set(1, "situacao", QStringLiteral("FE"));
    set(1, "cabecas", 41);
    // Taken after the other session's change, so before1 already contains its AP.
    const QString before1 = row(1), before2 = row(2);
    try {
        save();
        FAIL() << "a save over another user's change was stored";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isRecordChanged());
        EXPECT_EQ(e.message(), QStringLiteral("O registro foi alterado ou excluído por outro usuário."));
    }
    EXPECT_EQ(row(1), before1);  // nothing of this save was stored, the other row neither
    EXPECT_EQ(row(2), before2);
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_TRUE(m_abate->updatesPending());  // our edits are kept for the user
    ASSERT_TRUE(m_abate->locate(QStringLiteral("id"), 1));
    EXPECT_EQ(m_abate->fieldByName(QStringLiteral("cabecas")).asInteger(), 41);
}

TEST_F(ConcurrentModifyTest, values_read_through_rounding_or_an_expression_compare_as_read)
{
    // Microseconds and long decimals are read rounded; a null read as 0.
    set(1, "abate", QDateTime(QDate(2024, 3, 8), QTime(6, 0)));
    set(1, "peso", 600.5);
    set(1, "rastreado", 1);
    save();
    // Row 1 held microseconds and a null rastreado, and still the save was not refused: the stored
    // values count as equal to what was read from them.
    EXPECT_EQ(row(1), QStringLiteral("PE|40|2024-03-08 06:00:00|600.500000|1|lote 1"));

    // The same columns changed by another session are still caught.
    m_abate->reopen();
    m_other->exec(QStringLiteral("UPDATE q_abate SET rastreado = NULL WHERE id = 2"));
    set(2, "rastreado", 0);  // read as 1: the other user's null is a change
    EXPECT_THROW(save(), DbError);
    // Drops the refused rastreado edit, so that the next save is judged on peso alone.
    m_abate->cancelUpdates();
    // Differs from the 450 that was read only in the sixth decimal. Rounding on reading must not
    // hide even that.
    m_other->exec(QStringLiteral("UPDATE q_abate SET peso = 450.000001 WHERE id = 2"));
    set(2, "peso", 451);
    EXPECT_THROW(save(), DbError);
}

TEST_F(ConcurrentModifyTest, a_row_refreshed_after_a_routine_saves_on_top_of_it)
{
    // A routine of our own session moves the state; the form then writes the
    // state again. Without refreshing the values read, the save is refused.
    ASSERT_TRUE(m_abate->locate(QStringLiteral("id"), 1));
    m_abate->edit();
    m_abate->fieldByName(QStringLiteral("obs")).setString(QStringLiteral("editada"));
    m_abate->post();
    // Runs in the same session but past the query, which still believes the state to be PE.
    m_session->exec(QStringLiteral("UPDATE q_abate SET situacao = 'FE', cabecas = 44 WHERE id = 1"));
    set(1, "situacao", QStringLiteral("AP"));
    // Refused although no other user is involved: what counts is that PE was read and FE is
    // stored.
    EXPECT_THROW(save(), DbError);

    Query fresh(*m_session);
    // The select list stays the same, so the fields of both queries match; only the ordering gives
    // way to the condition.
    fresh.setSqlText(m_abate->sqlText().replace(QStringLiteral("ORDER BY id"), QStringLiteral("WHERE id = 1")));
    fresh.open();
    ASSERT_TRUE(m_abate->locate(QStringLiteral("id"), 1));
    // Gives the row new values to compare with. The state now counts as read as FE, so saving AP
    // over it is accepted, and cabecas, which was not edited, moves from 40 to 44.
    m_abate->refreshCurrentRowFrom(fresh);
    // Our edits stay, the routine's other change shows.
    EXPECT_EQ(m_abate->fieldByName(QStringLiteral("situacao")).asString(), QStringLiteral("AP"));
    EXPECT_EQ(m_abate->fieldByName(QStringLiteral("obs")).asString(), QStringLiteral("editada"));
    EXPECT_EQ(m_abate->fieldByName(QStringLiteral("cabecas")).asInteger(), 44);
    save();
    // State and notes come from our edits, 44 from the routine, and the untouched timestamp keeps
    // its microseconds.
    EXPECT_EQ(row(1), QStringLiteral("AP|44|2024-03-04 07:15:30.123456|512.123456|-|editada"));
}

TEST_F(ConcurrentModifyTest, a_row_in_edit_refreshed_after_a_routine_keeps_the_typing_and_saves_on_top)
{
    // The row is open for editing when a routine of our session changes it:
    // what was typed stays, the rest takes the routine's values, and the
    // save neither is refused nor writes the old values back.
    ASSERT_TRUE(m_abate->locate(QStringLiteral("id"), 1));
    m_abate->edit();
    // Not posted yet, so at the refresh this text exists only in the open edit.
    m_abate->fieldByName(QStringLiteral("obs")).setString(QStringLiteral("digitada"));
    m_session->exec(QStringLiteral("UPDATE q_abate SET situacao = 'FE', cabecas = 44 WHERE id = 1"));

    Query fresh(*m_session);
    fresh.setSqlText(m_abate->sqlText().replace(QStringLiteral("ORDER BY id"), QStringLiteral("WHERE id = 1")));
    fresh.open();
    m_abate->refreshCurrentRowFrom(fresh);
    // The refresh neither posts nor cancels the open edit.
    EXPECT_EQ(m_abate->state(), Query::State::Edit);
    EXPECT_EQ(m_abate->fieldByName(QStringLiteral("obs")).asString(), QStringLiteral("digitada"));
    EXPECT_EQ(m_abate->fieldByName(QStringLiteral("situacao")).asString(), QStringLiteral("FE"));
    EXPECT_EQ(m_abate->fieldByName(QStringLiteral("cabecas")).asInteger(), 44);
    // Typed over the refreshed FE, so the save compares with FE and finds no conflict.
    m_abate->fieldByName(QStringLiteral("situacao")).setString(QStringLiteral("AP"));
    m_abate->post();
    save();
    EXPECT_EQ(row(1), QStringLiteral("AP|44|2024-03-04 07:15:30.123456|512.123456|-|digitada"));

    // A new row being inserted has nothing to read again.
    m_abate->insert();
    // The refusal is an exception, and the insert has to be cancelled separately.
    EXPECT_THROW(m_abate->refreshCurrentRowFrom(fresh), DbError);
    m_abate->cancel();
}

TEST_F(ConcurrentModifyTest, a_row_set_back_to_its_values_writes_nothing)
{
    m_other->exec(QStringLiteral("UPDATE q_abate SET obs = 'do outro' WHERE id = 2"));
    set(2, "cabecas", 21);
    set(2, "cabecas", 20);
    // The head count went from 20 to 21 and back to 20, so no column differs from what was read.
    // Nothing is written, and the other user's note neither causes a conflict nor gets lost.
    save();
    EXPECT_EQ(row(2), QStringLiteral("PE|20|2024-03-05 00:00:00|450.000000|1|do outro"));
}

} // namespace
