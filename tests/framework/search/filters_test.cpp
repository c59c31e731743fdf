/*
 * Feeds user-made search filters through the library and compares the codigo values the database
 * returns with the expected rows. SetUp opens a list query and reads its columns, and that column
 * list then goes to the builders, which check names and types against it. Criteria rows pass
 * through criteriaSql and replaceCriteria into the open list, while condition text passes through
 * buildFilterCommand into a new query. Both paths check the statement first, then bind the values
 * and open it. Unusable input has to end in a SearchInputError, and the sentinel table has to keep
 * its three rows.
 */
#include "framework/search/conditiongrammar.h"
#include "framework/search/criteriafilter.h"
#include "framework/search/filtercommand.h"
#include "framework/search/statementcheck.h"
#include "framework/sqlmarkers.h"

#include "platform/db/query.h"
#include "platform/db/session.h"

#include "searchtestdata.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace framework;
using platform::db::Query;
using platform::db::Session;

namespace {

using Codes = std::vector<int>;

class Filters : public searchtest::ItemsTest<Filters> {
public:
    static constexpr const char *DatabaseName = "filters";

protected:
    void SetUp() override
    {
        // The base opens m_session, which the Query below needs, so it has to run first.
        ItemsTest::SetUp();
        m_list = std::make_unique<Query>(*m_session);
        // The fixed condition sits inside the subquery, so the criteria can bring a WHERE of their
        // own to the outer select. The final ORDER BY stands after its marker, which lets it
        // outlive every change of filter and gives the code lists a fixed order.
        m_list->setSql({"SELECT * FROM (SELECT codigo, nome, valor, data, momento, ativo FROM public.busca_item",
                        "WHERE codigo <> :excluido) L", WhereMarker, OrderByMarker, "ORDER BY codigo"});
        // No item has code 99, so this excludes nothing. It is set only here, and filterList
        // depends on the value outliving setSql: a null would make codigo <> :excluido true for no
        // row.
        m_list->setParam("excluido", 99);
        m_list->open();
        // Read after open, because the columns are taken from the opened query.
        m_columns = columnsOf(*m_list);
    }

    Codes codes(Query &q)
    {
        // Column 0 is codigo in both statements used here. Row order is kept, so the comparisons
        // also test the sorting.
        Codes out;
        for (int row = 0; row < q.recordCount(); ++row)
            out.push_back(q.valueAt(row, 0).toInt());
        return out;
    }

    // The list re-opened with the criteria, as the criteria dialog does it.
    Codes filterList(const QList<Criterio> &rows)
    {
        // The rewrite starts from the list's current text, so a second call meets the filter left
        // by the first and has to replace it, not add to it.
        const CriteriaSql criteria = criteriaSql(m_columns, rows);
        const CriteriaRewrite rewrite = replaceCriteria(m_list->sql(), criteria.lines);
        // An empty result from checkStatement means the statement was accepted.
        EXPECT_FALSE(checkStatement(*m_session, rewrite.statement().join('\n')));
        m_list->close();
        m_list->setSql(rewrite.statement());
        // Values are bound after setSql, because their parameters exist only in the new text.
        bindValues(*m_list, criteria.values);
        m_list->open();
        return codes(*m_list);
    }

    // The statement of the condition dialog, run with its parameters.
    Codes filterCommand(const QString &memo, const QString &extra = {}, const QStringList &order = {})
    {
        // Works on a fresh query, so excluido has to be set again. command.values covers both the
        // memo and the extra condition, so one bindValues call serves the two.
        const FilterCommand command = buildFilterCommand(
            "SELECT codigo, nome, valor, data, momento, ativo FROM public.busca_item WHERE codigo <> :excluido",
            m_columns, memo, extra, order);
        EXPECT_FALSE(checkStatement(*m_session, command.command)) << command.command.toStdString();
        Query q(*m_session);
        q.setSqlText(command.command);
        q.setParam("excluido", 99);
        bindValues(q, command.values);
        q.open();
        return codes(q);
    }

    std::unique_ptr<Query> m_list;
    // Taken once from the unfiltered list. Later rewrites change only conditions and order, so it
    // stays valid for the whole test.
    QList<SearchColumn> m_columns;
};

Criterio row(const char *conector, const char *campo, const char *operador, const char *v1 = "",
             const char *v2 = "")
{
    // The order follows the members of Criterio. Operators such as NULO need no value, and DENTRO
    // takes its whole list in the first.
    return {conector, campo, operador, v1, v2};
}

} // namespace

TEST_F(Filters, criteria_rows_become_typed_bound_conditions)
{
    struct Case {
        QList<Criterio> rows;
        Codes expected;
    };
    // Limits are inclusive: ENTRE keeps 1 February and 1 March but not row 7 of 2 March, and
    // 100.00 passes MAIOR IGUAL while 99.90 does not. Wildcards count as plain characters, so "A_"
    // finds A_B and not AxB, and "%" finds only "100% puro".
    const std::vector<Case> cases{
        {{row("E", "valor", "MAIOR IGUAL", "100")}, {1, 4}},
        {{row("E", "data", "ENTRE", "01/02/2024", "01/03/2024")}, {3, 4, 5}},
        {{row("E", "codigo", "DENTRO", "2, 5,7")}, {2, 5, 7}},
        {{row("E", "nome", "NULO")}, {8}},
        {{row("E", "nome", "CONTENDO", "%")}, {4}},
        {{row("E", "nome", "INICIADO", "A_")}, {5}},
        {{row("E", "nome", "IGUAL", "O'Brien")}, {3}},
        {{row("E", "nome", "FINALIZADO", "; --")}, {7}},
        // The first connector is ignored; "OU" gives OR, "E" AND.
        {{row("OU", "codigo", "IGUAL", "1"), row("OU", "codigo", "IGUAL", "2"), row("E", "ativo", "IGUAL", "1")},
         {1, 2}},
        {{row("E", "nome", "IGUAL", "x' OR '1'='1")}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filterList(c.rows), c.expected) << criteriaSql(m_columns, c.rows).lines.join(" ").toStdString();
    EXPECT_EQ(sentinelRows(), 3);
}

TEST_F(Filters, an_empty_criteria_list_removes_the_earlier_filter_and_keeps_the_order)
{
    // The result is ignored; the call only leaves a filter in m_list for the next one to remove.
    filterList({row("E", "codigo", "IGUAL", "3")});
    EXPECT_EQ(filterList({}), (Codes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(m_list->sql().last(), "ORDER BY codigo");
    EXPECT_EQ(m_list->sql().filter(WhereMarker).size(), 0);
}

TEST_F(Filters, criteria_that_cannot_be_used_are_refused_with_a_message)
{
    struct Case {
        Criterio criterio;
        const char *message;
    };
    // A null message means that any SearchInputError will do. 31/02/2024 has the right shape but
    // is no calendar day, and " , " holds no item once the blanks are gone.
    const std::vector<Case> cases{
        {row("E", "data", "IGUAL", "31/02/2024"), "Data Inválida!\nFormato válido : DD/MM/AAAA"},
        {row("E", "valor", "IGUAL", "1; DELETE FROM public.sentinela"), nullptr},
        {row("E", "nome\" IS NULL OR \"x", "IGUAL", "a"), nullptr},
        {row("E", "nome", "IGUAL') OR (1=1", "a"), nullptr},
        {row("E", "codigo", "DENTRO", " , "), nullptr},
    };
    for (const Case &c : cases) {
        try {
            criteriaSql(m_columns, {c.criterio});
            // Reached only when criteriaSql did not throw.
            ADD_FAILURE() << "accepted: " << c.criterio.campo.toStdString() << " " << c.criterio.operador.toStdString();
        } catch (const SearchInputError &e) {
            if (c.message) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            }
        }
    }
    Criterio nul = row("E", "nome", "IGUAL", "a");
    // Built from parts because a plain C string would end at the NUL and the value would arrive as
    // "Boi".
    nul.valor1 = QStringLiteral("Boi") + QChar(u'\0') + QStringLiteral("Gordo");
    EXPECT_THROW(criteriaSql(m_columns, {nul}), SearchInputError);
}

TEST_F(Filters, the_condition_language_is_rebuilt_with_bound_values)
{
    struct Case {
        const char *memo;
        Codes expected;
    };
    // Column names match in either case, quoted or not, and so does the date mask. The escaped
    // underscore is literal, so the fourth case finds A_B and the null name. In the last case row
    // 2 falls out by valor, 3 and 5 by ativo, 6 by its null date and 8 by its null name, leaving
    // 1, 4 and 7.
    const std::vector<Case> cases{
        {"\"NOME\" = 'O''Brien'", {3}},
        {" \"valor\" >= 100 AND ( \"ativo\" = 1 )", {1, 4}},
        {"\"data\" BETWEEN to_date('01-02-2024','DD-MM-YYYY') AND to_date('01-03-2024','dd-mm-yyyy')", {3, 4, 5}},
        {"nome like '%\\_%' or nome IS NULL", {5, 8}},
        {"\"codigo\" IN (1, '2', 3) AND NOT \"codigo\" = 2", {1, 3}},
        {"\"data\" = '31/01/2024'", {2}},
        {"\"valor\" <> 10 AND \"ativo\" != 0 AND \"nome\" IS NOT NULL AND \"data\" IS NOT NULL", {1, 4, 7}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filterCommand(QString::fromUtf8(c.memo)), c.expected) << c.memo;
}

TEST_F(Filters, free_sql_in_the_condition_never_reaches_the_server)
{
    // Besides second statements, comments and subqueries, the list has plain mistakes: an unknown
    // column, an open quote, a dangling OR, a value that does not fit its column and a date mask
    // in another order.
    const std::vector<const char *> hostile{
        "\"codigo\" = 1; DELETE FROM public.sentinela",
        "\"codigo\" = 1 -- comment",
        "\"codigo\" = 1 /* c */",
        "1 = 1",
        "\"codigo\" = (SELECT max(n) FROM public.sentinela)",
        "pg_sleep(1) IS NULL",
        "\"nada\" = 1",
        "\"nome\" = 'abc",
        "\"codigo\" = 1 OR",
        "\"nome\" = upper('a')",
        "\"valor\" = 'muito'",
        "\"data\" = to_date('31-02-2024','DD-MM-YYYY')",
        "\"data\" = to_date('01-02-2024','YYYY-MM-DD')",
        "\"codigo\" = 1 UNION SELECT 1",
        "\"codigo\" == 1",
    };
    // parseCondition is given no session, so the refusal comes from reading the text alone.
    for (const char *memo : hostile)
        EXPECT_THROW(parseCondition(QString::fromUtf8(memo), m_columns, "Criterio_"), SearchInputError) << memo;
    EXPECT_EQ(sentinelRows(), 3);
}

TEST_F(Filters, condition_and_extra_condition_join_each_in_parentheses_and_order_follows_the_list)
{
    // The memo alone would find rows 1 and 3; row 3 has ativo 0, so the extra condition drops it.
    EXPECT_EQ(filterCommand("\"codigo\" = 1 OR \"codigo\" = 3", "ativo = 1"), (Codes{1}));
    EXPECT_EQ(filterCommand("", "", {"\"valor\" desc"}), (Codes{1, 4, 3, 2, 8, 7, 6, 5}));
    // A blank memo counts as no condition. The test command still gets a condition that is never
    // true, so running it would return no rows.
    const FilterCommand none = buildFilterCommand("SELECT 1 AS a", {{"a", 23}}, " ", "", {});
    EXPECT_FALSE(none.command.contains("where"));
    EXPECT_TRUE(none.testCommand.contains("where 1 = 0"));
    const FilterCommand both = buildFilterCommand("SELECT 1 AS a", {{"a", 23}}, "a = 1", "a = 2", {"\"a\" desc"});
    // Both sides number their parameters from 1, and the different prefixes keep the two values
    // apart.
    EXPECT_TRUE(both.command.contains("where (\"a\" = :Criterio_1) AND (\"a\" = :Extra_1)")) << both.command.toStdString();
    EXPECT_TRUE(both.command.endsWith("order by \"a\" desc"));
    EXPECT_THROW(orderClause({"\"a\"; DROP TABLE x"}, {{"a", 23}}), SearchInputError);
}

TEST(FilterLiterals, operator_buttons_write_literals_by_column_kind)
{
    // The number beside the name decides the form: quoted text, a to_date call or a bare number.
    // In "1.234,5" the dot only groups digits and the comma is the decimal sign, which gives
    // 1234.5.
    EXPECT_EQ(conditionLiteral({"nome", 1043}, "O'Brien"), "'O''Brien'");
    EXPECT_EQ(conditionLiteral({"data", 1082}, "05/03/2024"), "to_date('05-03-2024','DD-MM-YYYY')");
    EXPECT_EQ(conditionLiteral({"valor", 1700}, "1.234,5"), "1234.5");
    try {
        conditionLiteral({"data", 1114}, "32/01/2024");
        ADD_FAILURE();
    } catch (const SearchInputError &e) {
        // The wording differs from the criteria rows' message, "Estilo" here against "Formato"
        // there, so the two texts cannot be merged without failing a test.
        EXPECT_EQ(e.message(), QString::fromUtf8("Data Inválida!\nEstilo válido : DD/MM/AAAA"));
    }
    // What the buttons write, the grammar reads back.
    const QList<SearchColumn> columns{{"nome", 1043}, {"data", 1082}};
    const ParsedCondition parsed = parseCondition(
        " \"nome\" = " + conditionLiteral(columns[0], "a'b") + " AND \"data\" BETWEEN "
            + conditionLiteral(columns[1], "01/01/2024") + " AND " + conditionLiteral(columns[1], "31/12/2024"),
        columns, "P");
    // Stops the test here, since the lines below index into the list. BETWEEN yields two values,
    // so index 2 is the upper date.
    ASSERT_EQ(parsed.values.size(), 3);
    EXPECT_EQ(parsed.values[0].value.toString(), "a'b");
    EXPECT_EQ(parsed.values[2].value.toDate(), QDate(2024, 12, 31));
    EXPECT_EQ(parsed.sql, "\"nome\" = :P1 AND \"data\" BETWEEN :P2 AND :P3");
}
