/*
 * Runs Query against a live database through the session of the shared fixture. The tests count on
 * finding orders 1 to 3 in q_ordem, with two items in q_item for order 1, one for order 2 and none
 * for order 3. A query gets its text and parameters, is opened, and is then moved and edited
 * through Field objects. With cached updates, post() keeps a change in the data set,
 * applyUpdates() and commitUpdates() bring it to the database, and committed() is used to check
 * the outcome. Events and signals are recorded to verify what moving and editing set off, and in
 * what order.
 */
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include "querytestbase.h"


#include <string>
#include <vector>

using namespace platform::db;

namespace {

class QueryTest : public QueryTestBase {};

TEST_F(QueryTest, fields_are_found_without_regard_to_case_and_keep_label_and_mask_across_opens)
{
    Query q(*m_session);
    // The labels have spaces and accents, so finding them without regard to case must also fold
    // letters such as Ú and Ç. The SQL comments, one with a "#" and one with the word WHERE, must
    // not disturb the statement.
    q.sql() << QStringLiteral("/*PRG# 3356*/ SELECT id AS \"Número Ordem Compra\", nome AS \"Situação\", valor")
            << QStringLiteral("FROM q_ordem /* Clausula WHERE */ ORDER BY id");
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("número ordem compra")).asInteger(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("SITUAÇÃO")).asString(), QStringLiteral("Fazenda Boa Vista"));
    // The field reports the name of the column, not the spelling used to look it up.
    EXPECT_EQ(q.fieldByName(QStringLiteral("Valor")).fieldName(), QStringLiteral("valor"));
    EXPECT_FALSE(q.findField(QStringLiteral("nao_existe")).isValid());
    try {
        q.fieldByName(QStringLiteral("nao_existe"));
        // Reached only if nothing was thrown. findField gives an invalid field for an unknown
        // name, while fieldByName throws.
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::UnknownField);
    }

    // Mask and label are set before reopen() and read after it, through a field looked up again,
    // so they must be kept by the query across opens.
    q.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
    q.fieldByName(QStringLiteral("valor")).setDisplayLabel(QStringLiteral("Valor Arroba"));
    q.reopen();
    const Field valor = q.fieldByName(QStringLiteral("valor"));
    // The mask is written with a comma for thousands and a point for decimals, but the text comes
    // out as 1.234,50. The value itself stays 1234.5.
    EXPECT_EQ(valor.displayText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(valor.displayLabel(), QStringLiteral("Valor Arroba"));
    EXPECT_EQ(valor.asDouble(), 1234.5);
    // Row 2 is the third row; it is formatted while the cursor is on the first. The two zeros of
    // the mask keep the last digit of 0,10.
    EXPECT_EQ(q.displayTextAt(2, valor.index()), QStringLiteral("0,10"));
}

TEST_F(QueryTest, navigates_like_a_cursor_and_locates_rows)
{
    Query q(*m_session);
    q.setSqlText(QStringLiteral("SELECT id, nome FROM q_ordem ORDER BY id"));
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    std::vector<int> ids;
    // Reaching the last row does not set eof; the next() that finds no further row does. That is
    // why the loop still visits id 3 and leaves the cursor on row 2.
    for (q.first(); !q.eof(); q.next())
        ids.push_back(q.fieldByName(QStringLiteral("id")).asInteger());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.currentRow(), 2);
    // The cursor is still on the last row after the loop, so one step back gives id 2, not 3.
    q.prior();
    EXPECT_EQ(q.fieldByName(QStringLiteral("id")).asInteger(), 2);
    q.first();
    q.prior();
    EXPECT_TRUE(q.bof());
    q.last();
    // last() sets eof at once, unlike arriving at the last row with next().
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("id")).asInteger(), 3);

    // With both options on, "sítio" finds "Sítio Alegre" despite the capital letter and the
    // missing rest. Without them the same text finds nothing, and the cursor stays where it was.
    EXPECT_TRUE(q.locate(QStringLiteral("NOME"), QStringLiteral("sítio"), {true, true}));
    EXPECT_EQ(q.fieldByName(QStringLiteral("id")).asInteger(), 2);
    EXPECT_FALSE(q.locate(QStringLiteral("nome"), QStringLiteral("sítio")));
    EXPECT_EQ(q.currentRow(), 1);
    // Both columns must match, and the text "3" matches the integer id.
    EXPECT_TRUE(q.locate(QStringList{QStringLiteral("id"), QStringLiteral("nome")},
                         {QStringLiteral("3"), QStringLiteral("Estância Sul")}));
    EXPECT_EQ(q.currentRow(), 2);
    // lookup() reads from another row without moving the cursor, which the next check confirms.
    EXPECT_EQ(q.lookup(QStringLiteral("id"), 1, QStringLiteral("nome")).toString(), QStringLiteral("Fazenda Boa Vista"));
    EXPECT_EQ(q.currentRow(), 2);

    Query empty(*m_session);
    empty.setSqlText(QStringLiteral("SELECT id FROM q_ordem WHERE false"));
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.eof() && empty.bof());
    // Without rows the fields still exist and read as null, so callers need not test for an empty
    // result first.
    EXPECT_TRUE(empty.fieldByName(QStringLiteral("id")).isNull());
}

TEST_F(QueryTest, parameters_are_bound_and_kept_by_name_when_the_text_changes)
{
    Query q(*m_session);
    q.sql() << QStringLiteral("SELECT id FROM q_ordem WHERE nome <> :Nome");
    // The quotes are part of the value and not of the statement. No order has this name, so the <>
    // condition keeps all three rows.
    q.paramByName(QStringLiteral("nome")).setString(QStringLiteral("x' OR '1'='1"));
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    q.close();

    // The comment marks surround the condition without disabling it, so :minimo is a real
    // parameter. Names are listed in order of appearance with their spelling in the SQL, though
    // they are looked up without regard to case.
    q.sql() << QStringLiteral("/*BLOCO(I)*/ AND id >= :minimo /*BLOCO(F)*/") << QStringLiteral("ORDER BY id");
    EXPECT_EQ(q.paramNames(), (QStringList{QStringLiteral("Nome"), QStringLiteral("minimo")}));
    try {
        // A parameter that was never set stops the open with an error; it is not sent as null.
        q.open();
        FAIL() << "opened with an unbound parameter";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), ErrorCode::MissingParameter);
    }
    q.setParam(QStringLiteral("MINIMO"), 2);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.open();  // same text: stays as it is
    EXPECT_EQ(q.recordCount(), 2);
    // With minimo at 2 the condition becomes id >= 3, which leaves one row. A count of 2 would
    // mean the old result was kept.
    q.sql()[1] = QStringLiteral("/*BLOCO(I)*/ AND id >= :minimo + 1 /*BLOCO(F)*/");
    q.open();  // text changed in place while open: runs the new text
    EXPECT_EQ(q.recordCount(), 1);
    q.close();

    // Deactivated block: its parameter is no longer one, the other keeps its value.
    q.sql()[1] = QStringLiteral("/*BLOCO(R) AND id >= ::minimo BLOCO(R)*/");
    EXPECT_EQ(q.paramNames(), QStringList{QStringLiteral("Nome")});
    EXPECT_EQ(q.findParam(QStringLiteral("minimo")), nullptr);
    EXPECT_THROW(q.paramByName(QStringLiteral("minimo")), DbError);
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    q.close();
    // The value 2 given to minimo earlier is used again, although the parameter was absent from
    // the text in between.
    q.sql()[1] = QStringLiteral("/*BLOCO(I)*/ AND id >= :minimo /*BLOCO(F)*/");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);

    Query typed(*m_session);
    // The name appears twice but is a single parameter, set once.
    typed.setSqlText(QStringLiteral("SELECT count(*) AS n FROM q_ordem WHERE dia = :dia OR (:dia IS NULL AND dia IS NULL)"));
    typed.paramByName(QStringLiteral("dia")).setType(ParamType::Date);
    // A cleared parameter with a type goes out as a typed null and counts as set, so the open
    // succeeds. The one row found is the order without a date.
    typed.paramByName(QStringLiteral("dia")).clear();
    typed.open();
    EXPECT_EQ(typed.fieldByName(QStringLiteral("n")).asInteger(), 1);
    typed.close();
    typed.paramByName(QStringLiteral("dia")).setDate(QDate(2024, 1, 6));
    typed.open();
    EXPECT_EQ(typed.fieldByName(QStringLiteral("n")).asInteger(), 1);

    Query exec(*m_session);
    // A name may be made of digits only. Orders 2 and 3 match id > 1, and execSql returns that
    // number of affected rows.
    exec.setSqlText(QStringLiteral("UPDATE q_ordem SET obs = :obs WHERE id > :1"));
    exec.setParam(QStringLiteral("obs"), QStringLiteral("revisada"));
    exec.setParam(QStringLiteral("1"), 1);
    EXPECT_EQ(exec.execSql(), 2);
}

TEST_F(QueryTest, null_and_empty_text_stay_distinct_from_read_to_write)
{
    Query q(*m_session);
    q.setSqlText(QStringLiteral("SELECT id, obs FROM q_ordem ORDER BY id"));
    q.setCachedUpdates(true);
    // The first of the three lists holds the statements for inserted rows, the only kind of change
    // made here.
    q.setUpdateSql({{QStringLiteral("INSERT INTO q_ordem (id, obs) VALUES (:id, :obs)")}, {}, {}});
    q.open();
    // The field follows the cursor and is not a copy of a value: it reads null on the first row,
    // empty text on the second, and later writes to the appended row.
    const Field obs = q.fieldByName(QStringLiteral("obs"));
    EXPECT_TRUE(obs.isNull());
    EXPECT_EQ(obs.asString(), QString());
    q.next();
    EXPECT_FALSE(obs.isNull());
    EXPECT_EQ(obs.asString(), QString());

    q.append();
    q.fieldByName(QStringLiteral("id")).setInteger(8);
    // On a text column even a null QString is stored as empty text. Row 9 below leaves obs alone,
    // and that is what makes it null.
    obs.setString(QString());
    q.post();
    q.append();
    q.fieldByName(QStringLiteral("id")).setInteger(9);
    q.post();
    // Both posted rows have waited in the cache until now. They must be applied and committed
    // before committed() can find them.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(committed(QStringLiteral("SELECT count(*) FROM q_ordem WHERE id = 8 AND obs = ''")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("SELECT count(*) FROM q_ordem WHERE id = 9 AND obs IS NULL")).toInt(), 1);
}

TEST_F(QueryTest, values_are_converted_to_the_field_type_in_the_c_locale)
{
    Query q(*m_session);
    q.setSqlText(QStringLiteral("SELECT id, valor, dia FROM q_ordem ORDER BY id"));
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("valor")).setString(QStringLiteral("12.75"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("valor")).asDouble(), 12.75);
    // A decimal comma is refused with an error, so "12,75" can't be misread as another number.
    EXPECT_THROW(q.fieldByName(QStringLiteral("valor")).setString(QStringLiteral("12,75")), DbError);
    // On a numeric field empty text means null, unlike on a text field.
    q.fieldByName(QStringLiteral("valor")).setString(QString());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("valor")).isNull());
    // The column is a date, so the time is dropped. oldValue() still gives the day read when the
    // query was opened.
    q.fieldByName(QStringLiteral("dia")).setDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    EXPECT_EQ(q.fieldByName(QStringLiteral("dia")).asDate(), QDate(2024, 5, 1));
    EXPECT_EQ(q.fieldByName(QStringLiteral("dia")).oldValue().toDate(), QDate(2024, 1, 5));
    q.cancel();
    // cancel() brings back the whole row: valor had been changed and then emptied, and is 1234.5
    // again.
    EXPECT_EQ(q.fieldByName(QStringLiteral("valor")).asDouble(), 1234.5);
    EXPECT_THROW(q.fieldByName(QStringLiteral("valor")).setDouble(1), DbError);  // browse state
}

TEST_F(QueryTest, detail_reopens_with_the_master_row_when_the_master_moves)
{
    Query master(*m_session);
    master.setSqlText(QStringLiteral("SELECT id, nome FROM q_ordem ORDER BY id"));
    Query detail(*m_session);
    // The value of :ID is not set here; it comes from the master's field of that name, without
    // regard to case.
    detail.setSqlText(QStringLiteral("SELECT id, descricao FROM q_item WHERE ordem_id = :ID ORDER BY id"));
    detail.setMaster(&master);
    master.open();
    detail.open();
    EXPECT_EQ(detail.recordCount(), 2);
    int reopened = 0;
    // Set after the first open, so the counter covers only the reopening caused by the master. One
    // move must cause exactly one.
    detail.events().afterOpen = [&](Query &) { ++reopened; };
    master.next();
    EXPECT_EQ(reopened, 1);
    ASSERT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("Novilha"));
    master.next();
    // Order 3 has no items: the detail stays open and is empty, and it fills again when the master
    // returns to order 1.
    EXPECT_TRUE(detail.isEmpty());
    EXPECT_TRUE(master.locate(QStringLiteral("id"), 1));
    EXPECT_EQ(detail.recordCount(), 2);

    Query closedDetail(*m_session);
    closedDetail.setSqlText(detail.sqlText());
    closedDetail.setMaster(&master);
    master.next();
    EXPECT_FALSE(closedDetail.isActive());  // a closed detail stays closed
    // When opened by hand it takes the row the master is on now, order 2 with its single item.
    closedDetail.open();
    EXPECT_EQ(closedDetail.recordCount(), 1);

    master.close();
    // Details depend on the master's current row, so closing the master closes each open detail.
    EXPECT_FALSE(detail.isActive());
    EXPECT_FALSE(closedDetail.isActive());
}

TEST_F(QueryTest, events_run_in_order_and_a_refusing_before_post_keeps_the_edit)
{
    Query q(*m_session);
    q.setObjectName(QStringLiteral("MainTable"));
    q.setSqlText(QStringLiteral("SELECT id, nome FROM q_ordem ORDER BY id"));
    q.setCachedUpdates(true);
    std::vector<std::string> log;
    // Makes a handler that logs one event name. It keeps the pointer, not a copy, which is fine
    // for string literals because they last as long as the program.
    auto record = [&](const char *name) { return [&log, name](Query &) { log.emplace_back(name); }; };
    Query::Events &e = q.events();
    e.beforeOpen = record("beforeOpen");
    e.afterOpen = record("afterOpen");
    e.beforeInsert = record("beforeInsert");
    e.newRecord = record("newRecord");
    e.afterInsert = [&](Query &query) {
        log.emplace_back("afterInsert");
        query.fieldByName(QStringLiteral("id")).setInteger(50);  // defaults of a new row
    };
    e.beforeEdit = record("beforeEdit");
    e.afterEdit = record("afterEdit");
    e.afterPost = record("afterPost");
    e.beforeCancel = record("beforeCancel");
    e.afterCancel = record("afterCancel");
    e.beforeDelete = record("beforeDelete");
    e.afterDelete = record("afterDelete");
    e.beforeScroll = record("beforeScroll");
    e.afterScroll = record("afterScroll");
    e.fieldChanged = [&](Query &, const Field &f) { log.push_back("fieldChanged:" + f.fieldName().toStdString()); };
    // An exception from this handler is how a post is refused. It reaches the caller of post(),
    // and the row stays in its Insert or Edit state with the values typed so far.
    e.beforePost = [&](Query &query) {
        log.emplace_back("beforePost");
        if (query.fieldByName(QStringLiteral("nome")).asString().isEmpty())
            throw std::runtime_error("Nome obrigatório");
    };

    q.open();
    q.append();
    // nome is still empty on the new row, so the post is refused. The id of 50 set in afterInsert
    // must survive the refusal.
    EXPECT_THROW(q.post(), std::runtime_error);
    EXPECT_EQ(q.state(), Query::State::Insert);
    EXPECT_EQ(q.fieldByName(QStringLiteral("id")).asInteger(), 50);
    q.fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Nova"));
    q.post();
    q.first();
    q.edit();
    q.fieldByName(QStringLiteral("nome")).setString(QString());
    EXPECT_THROW(q.post(), std::runtime_error);
    EXPECT_EQ(q.state(), Query::State::Edit);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("nome")).asString().isEmpty());
    q.cancel();
    q.deleteRecord();

    // Opening logs afterScroll without beforeScroll. The default set in afterInsert shows up as
    // fieldChanged before the afterScroll of the insert. The refused posts have no afterPost after
    // them.
    const std::vector<std::string> expected{
        "beforeOpen", "afterOpen", "afterScroll",
        "beforeInsert", "beforeScroll", "newRecord", "afterInsert", "fieldChanged:id", "afterScroll",
        "beforePost",  // refused
        "fieldChanged:nome", "beforePost", "afterPost",
        "beforeScroll", "afterScroll",
        "beforeEdit", "afterEdit", "fieldChanged:nome", "beforePost",  // refused
        "beforeCancel", "afterCancel",
        "beforeDelete", "beforeScroll", "afterDelete", "afterScroll"};
    EXPECT_EQ(log, expected);
    // Three rows plus the new one less the deleted one. The cursor takes the row that followed the
    // deleted first one, Sítio Alegre.
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Sítio Alegre"));
    EXPECT_TRUE(q.updatesPending());
}

TEST_F(QueryTest, moving_posts_a_modified_edit_and_drops_an_untouched_one)
{
    Query q(*m_session);
    q.setSqlText(QStringLiteral("SELECT id, nome FROM q_ordem ORDER BY id"));
    q.setCachedUpdates(true);
    int posts = 0;
    q.events().beforePost = [&](Query &) { ++posts; };
    q.open();
    q.edit();
    // Nothing was changed in the edit, so moving ends it without a post and beforePost does not
    // run.
    q.next();
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(q.state(), Query::State::Browse);
    q.insert();
    q.next();
    EXPECT_EQ(q.recordCount(), 3);  // the untouched new row is gone
    EXPECT_FALSE(q.updatesPending());
    q.edit();
    q.fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Trocada"));
    // Kept because first() moves the cursor away, and the row is checked afterwards by its number.
    const int edited = q.currentRow();
    // The edit has a change, so moving posts it first. It then waits in the cache as Modified.
    q.first();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(q.updateStatusAt(edited), Query::UpdateStatus::Modified);
    EXPECT_EQ(q.valueAt(edited, q.fieldIndex(QStringLiteral("NOME"))).toString(), QStringLiteral("Trocada"));
}

TEST_F(QueryTest, a_refused_delete_deletes_nothing)
{
    Query q(*m_session);
    q.setSqlText(QStringLiteral("SELECT id FROM q_ordem ORDER BY id"));
    q.setCachedUpdates(true);
    // The exception passes through deleteRecord() to the caller before the row is touched, so
    // nothing is left pending either.
    q.events().beforeDelete = [](Query &) { throw std::runtime_error("não pode"); };
    q.open();
    EXPECT_THROW(q.deleteRecord(), std::runtime_error);
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_FALSE(q.updatesPending());
}

TEST_F(QueryTest, calculated_and_lookup_fields_follow_their_row)
{
    // The lookup below reads from this query. It is declared before q and so is destroyed after
    // it.
    Query names(*m_session);
    names.setSqlText(QStringLiteral("SELECT id, nome FROM q_ordem"));
    names.open();

    Query q(*m_session);
    q.setSqlText(QStringLiteral("SELECT id, ordem_id, descricao FROM q_item ORDER BY id"));
    q.addCalculatedField(QStringLiteral("rotulo"), [](const Query &query) {
        return QVariant(query.fieldByName(QStringLiteral("descricao")).asString() + QStringLiteral(" #")
                        + query.fieldByName(QStringLiteral("id")).asString());
    });
    // Without a function of its own, this field gets its value from the calcFields event, which
    // may write to it although the query is only browsing.
    q.addCalculatedField(QStringLiteral("dobro"));
    q.events().calcFields = [](Query &query) {
        query.fieldByName(QStringLiteral("dobro")).setInteger(query.fieldByName(QStringLiteral("id")).asInteger() * 2);
    };
    // The ordem_id of the row is searched for in the id column of names, and the nome found there
    // becomes the value.
    q.addLookupField(QStringLiteral("produtor"), QStringLiteral("ordem_id"), &names, QStringLiteral("id"),
                     QStringLiteral("nome"));
    q.setCachedUpdates(true);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("ROTULO")).asString(), QStringLiteral("Boi #11"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("dobro")).asInteger(), 22);
    EXPECT_EQ(q.fieldByName(QStringLiteral("produtor")).asString(), QStringLiteral("Fazenda Boa Vista"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("produtor")).kind(), FieldKind::Lookup);
    q.last();
    EXPECT_EQ(q.fieldByName(QStringLiteral("rotulo")).asString(), QStringLiteral("Novilha #21"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("produtor")).asString(), QStringLiteral("Sítio Alegre"));
    // The cursor is on the last row, yet row 0 gives its own result, 11 * 2 = 22. Calculated
    // values belong to the row asked for, not to the current one.
    EXPECT_EQ(q.valueAt(0, q.fieldIndex(QStringLiteral("dobro"))).toInt(), 22);
    q.edit();
    // The lookup follows the new key at once, before any post.
    q.fieldByName(QStringLiteral("ordem_id")).setInteger(3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("produtor")).asString(), QStringLiteral("Estância Sul"));
    // A calculated field refuses values even while the row is being edited.
    EXPECT_THROW(q.fieldByName(QStringLiteral("rotulo")).setString(QStringLiteral("x")), DbError);
}

TEST_F(QueryTest, signals_tell_views_what_changed)
{
    Query q(*m_session);
    q.setSqlText(QStringLiteral("SELECT id, nome FROM q_ordem ORDER BY id"));
    q.setCachedUpdates(true);
    int resets = 0;
    std::vector<int> inserted, removed, changed;
    QObject::connect(&q, &Query::reset, [&] { ++resets; });
    QObject::connect(&q, &Query::rowInserted, [&](int row) { inserted.push_back(row); });
    QObject::connect(&q, &Query::rowRemoved, [&](int row) { removed.push_back(row); });
    QObject::connect(&q, &Query::rowChanged, [&](int row) { changed.push_back(row); });
    q.open();
    EXPECT_EQ(resets, 1);
    q.setCurrentRow(1);
    // The new row goes in at the current position, so views hear of row 1. Cancelling it reports
    // the same row as removed.
    q.insert();
    EXPECT_EQ(inserted, std::vector<int>{1});
    q.cancel();
    EXPECT_EQ(removed, std::vector<int>{1});
    q.setCurrentRow(2);
    q.edit();
    q.fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Outro"));
    // Checked with ASSERT because back() on an empty vector is undefined. The number of signals is
    // left open; only the last one must name the edited row.
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back(), 2);
}

} // namespace
