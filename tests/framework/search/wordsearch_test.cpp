/*
 * Tests the search for one word in one column, from the text of the statement to the rows found.
 * wordCondition turns column, operator and word into a condition with bound values, and
 * withSearchCondition puts it into the statement that searchStatement built. The WordSearchText
 * tests compare generated text without a database, including the helpers of the older dialog. The
 * WordSearch tests run against the items table, where words with SQL in them may only match as
 * text. The last one covers checkStatement, which has to judge a statement without executing it.
 */
#include "framework/search/statementcheck.h"
#include "framework/search/wordsearch.h"
#include "framework/sqlmarkers.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include "searchtestdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace framework;
using platform::db::Query;
using platform::db::Session;

namespace {

class WordSearch : public searchtest::ItemsTest<WordSearch> {
public:
    static constexpr const char *DatabaseName = "wordsearch";

protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        m_query = std::make_unique<Query>(*m_session);
        // The select is wrapped as a subquery and sorted by codigo, so the code lists compare in a
        // fixed order.
        m_query->setSql(searchStatement(QString::fromLatin1(searchtest::ItemsSql), QStringLiteral("codigo")));
        m_query->open();
        m_columns = columnsOf(*m_query);
    }

    // Codes of the rows a search finds, in order of codigo.
    std::vector<int> search(const QString &column, const QString &op, const QString &word,
                            CaseMode mode = CaseMode::Upper)
    {
        // Built before the query is touched: a refused word throws here and leaves the previous
        // result open.
        const SqlCondition condition = wordCondition(m_columns, column, op, word, mode);
        m_query->close();
        // Takes the current text, earlier condition included. The new condition replaces the old
        // one, so several searches in one test do not narrow each other.
        m_query->setSql(withSearchCondition(m_query->sql(), condition.text));
        bindValues(*m_query, condition.values);
        m_query->open();
        std::vector<int> codes;
        for (int row = 0; row < m_query->recordCount(); ++row)
            codes.push_back(m_query->valueAt(row, 0).toInt());
        return codes;
    }

    std::unique_ptr<Query> m_query;
    QList<SearchColumn> m_columns;
};

using Codes = std::vector<int>;

} // namespace

TEST(WordSearchText, operator_lists_follow_each_dialog_family)
{
    EXPECT_EQ(operatorTexts(OperatorOrder::StartsFirst).at(2), "Contendo");
    EXPECT_EQ(operatorTexts(OperatorOrder::ContainsFirst).at(2), "Finalizado");
    // From index 3 on the lists agree, so the two families differ only within the first three
    // operators.
    EXPECT_EQ(operatorTexts(OperatorOrder::ContainsFirst).mid(3), operatorTexts(OperatorOrder::StartsFirst).mid(3));
}

TEST(WordSearchText, repeated_searches_and_title_clicks_leave_one_condition_and_one_order)
{
    // The closing semicolon has to go, because it would end the statement inside the parentheses.
    QStringList sql = searchStatement("SELECT 1 AS a;", "a");
    EXPECT_EQ(sql.first(), "SELECT * FROM (");
    EXPECT_EQ(sql.at(1), "SELECT 1 AS a");
    EXPECT_EQ(sql.at(2), ") X");
    EXPECT_EQ(sql.last(), "ORDER BY \"a\"");
    sql = withSearchCondition(sql, "c1");
    sql = withSearchCondition(sql, "c2");
    // This order must leave no trace once the next call sorts by another column.
    sql = withTitleOrder(sql, "b\"x");
    sql = withTitleOrder(sql, "a");
    auto starting = [&sql](const char *head) {
        return std::count_if(sql.begin(), sql.end(), [head](const QString &l) { return l.startsWith(head); });
    };
    EXPECT_EQ(starting("WHERE "), 1);
    EXPECT_EQ(starting("ORDER BY "), 1);
    EXPECT_EQ(sql.filter(WhereMarker).size(), 1);
    EXPECT_TRUE(sql.contains("WHERE c2"));
    EXPECT_EQ(sql.last(), "ORDER BY \"a\"");
}

TEST(WordSearchText, older_dialog_value_takes_the_word_literally)
{
    // The outer blanks are trimmed, the word is put in upper case, and % and _ each get a
    // backslash. Only then are the outer wildcards added, so " 10%_a " becomes %10\%\_A%.
    EXPECT_EQ(wordSearchValue(" 10%_a ", PesquisaMode::Conteudo), "%10\\%\\_A%");
    EXPECT_EQ(wordSearchValue("boi", PesquisaMode::IniciadoPor), "BOI%");
    EXPECT_EQ(wordSearchValue("boi", PesquisaMode::FinalizadoPor), "%BOI");
}

TEST(WordSearchText, older_dialog_title_click_toggles_and_keeps_the_condition)
{
    const QString base = "select * from t where nome like :WordSearch";
    const QString first = toggledTitleOrder(base, "NOME");
    // The double blank before "where" is part of the exact text expected. The order goes behind
    // the condition, which keeps its parameter.
    EXPECT_EQ(first, "select * from t  where nome like :WordSearch order by \"NOME\" ASC /* ORDER ASC */");
    // No direction is passed in. Each call gets the previous result, whose order text tells that
    // descending comes next.
    const QString second = toggledTitleOrder(first, "NOME");
    EXPECT_TRUE(second.endsWith("order by \"NOME\" DESC /* ORDER DESC */")) << second.toStdString();
    EXPECT_TRUE(toggledTitleOrder(second, "NOME").endsWith("ASC /* ORDER ASC */"));
    // A column whose name holds "where" is no clause.
    EXPECT_EQ(toggledTitleOrder("select somewhere from t", "X"),
              "select somewhere from t order by \"X\" ASC /* ORDER ASC */");
}

TEST_F(WordSearch, text_columns_compare_by_case_mode)
{
    // Upper mode ignores case and finds both "Boi Gordo" and "boi magro"; Identical finds only the
    // second. Lower mode also ignores case, so "GORDO" still matches. The column name is accepted
    // in either case.
    EXPECT_EQ(search("NOME", "Iniciado", "boi"), (Codes{1, 2}));
    EXPECT_EQ(search("nome", "Iniciado", "boi", CaseMode::Identical), (Codes{2}));
    EXPECT_EQ(search("nome", "Finalizado", "GORDO", CaseMode::Lower), (Codes{1}));
    EXPECT_EQ(search("nome", "=", "boi gordo"), (Codes{1}));
    EXPECT_EQ(search("nome", "<>", "boi gordo").size(), 6u); // the null name is neither
}

TEST_F(WordSearch, hostile_words_are_searched_literally_and_run_nothing)
{
    struct Case {
        const char *op;
        const char *word;
        Codes expected;
    };
    // "a_b" finds A_B but not AxB, since the underscore is literal. The DROP text with a leading
    // quote matches nothing, while without the quote it is part of row 7's name. A lone backslash
    // has to be escaped too, and no name contains one.
    const std::vector<Case> cases{
        {"Contendo", "%", {4}},
        {"Contendo", "_", {5}},
        {"Iniciado", "a_b", {5}},
        {"Contendo", "o'b", {3}},
        {"=", "O'Brien", {3}},
        {"Contendo", "'; DROP TABLE public.sentinela; --", {}},
        {"Contendo", "; DROP TABLE public.sentinela; --", {7}},
        {"Contendo", "\\", {}},
        {"Contendo", "*/ OR 1=1 /*", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(search("nome", c.op, c.word), c.expected) << c.op << " " << c.word;
    EXPECT_EQ(sentinelRows(), 3);
}

TEST_F(WordSearch, numbers_and_dates_compare_typed)
{
    // Numbers are read with a decimal comma, so "1.234,50" equals 1234.50 and "6,5" lies above
    // 5.00 and 6.00.
    EXPECT_EQ(search("valor", ">=", "100"), (Codes{1, 4}));
    EXPECT_EQ(search("valor", "=", "1.234,50"), (Codes{1}));
    EXPECT_EQ(search("valor", "<", "6,5"), (Codes{5, 6}));
    // Iniciado works on the digits as text; of the codes 1 to 8 only 1 starts with "1".
    EXPECT_EQ(search("codigo", "Iniciado", "1"), (Codes{1}));
    EXPECT_EQ(search("data", "<=", "31/01/2024"), (Codes{1, 2}));
    // Row 2 holds 23:59 of that day, so equality with a date has to cover the whole day and not
    // just midnight.
    EXPECT_EQ(search("momento", "=", "31/01/2024"), (Codes{2}));
    // Contendo sees the date as day/month/year text, so "/02/" finds the two February rows.
    EXPECT_EQ(search("data", "Contendo", "/02/"), (Codes{3, 4}));
}

TEST_F(WordSearch, a_word_that_does_not_fit_the_column_is_refused_before_the_server)
{
    struct Case {
        const char *column;
        const char *op;
        const char *word;
    };
    // "2024-01-01" is a real date but not in day/month/year form. LIKE is valid SQL but not one of
    // the operator texts offered, so it is refused as well.
    const std::vector<Case> cases{
        {"valor", "=", "abc"},
        {"valor", ">", "1; DELETE FROM public.sentinela"},
        {"data", "=", "31/02/2024"},
        {"momento", "<", "2024-01-01"},
        {"nome\"; DROP TABLE public.sentinela; --", "=", "x"},
        {"nome", "= '' OR 1=1 --", "x"},
        {"nome", "LIKE", "x"},
    };
    for (const Case &c : cases)
        EXPECT_THROW(wordCondition(m_columns, c.column, c.op, c.word, CaseMode::Upper), SearchInputError)
            << c.column << " " << c.op << " " << c.word;
    // A NUL would cut the word where libpq reads it: refused, not searched for its first part.
    const QString withNul = QStringLiteral("Boi") + QChar(u'\0') + QStringLiteral("Gordo");
    // A numeric column is tried too, and the check on the message makes sure that the NUL was the
    // reason and not a failed number conversion.
    for (const char *column : {"nome", "valor"}) {
        try {
            wordCondition(m_columns, column, "Contendo", withNul, CaseMode::Upper);
            ADD_FAILURE() << "accepted a NUL in " << column;
        } catch (const SearchInputError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("caractere nulo"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(sentinelRows(), 3);
}

TEST_F(WordSearch, statements_are_checked_by_preparing_them_without_running)
{
    // No value is set for :c, and preparing needs none.
    EXPECT_FALSE(checkStatement(*m_session, "SELECT * FROM public.busca_item WHERE codigo = :c"));
    const auto bad = checkStatement(*m_session, "SELECT * FROM public.busca_item WHERE nada = 1");
    // Stops the test when there is no error, since the next line dereferences it.
    ASSERT_TRUE(bad);
    // The SQLSTATE for an undefined column, so the server really looked the names up.
    EXPECT_EQ(bad->sqlState(), "42703");
    // Prepared, never run: the delete touches nothing.
    auto admin = Session::open(s_db->dsn());
    // The test data grants comprador only SELECT, so the delete is checked through a separate
    // session. The count below is read by the buyer's session, where a committed delete would
    // show.
    EXPECT_FALSE(checkStatement(*admin, "DELETE FROM public.sentinela"));
    EXPECT_EQ(sentinelRows(), 3);
    // Inside the caller's transaction a refused statement spoils nothing.
    m_session->begin();
    EXPECT_TRUE(checkStatement(*m_session, "SELECT FROM nowhere_at_all"));
    // PostgreSQL rejects further queries in a transaction after an error until it is rolled back.
    // This count works only if checkStatement keeps the failure from the caller's transaction.
    EXPECT_EQ(m_session->scalar("SELECT count(*) FROM public.sentinela").toInt(), 3);
    m_session->rollback();
}
