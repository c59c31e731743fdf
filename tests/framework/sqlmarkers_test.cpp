/*
 * Tests the rewriting of SQL held as a list of lines, in which marker comments separate the body,
 * the search condition and the order tail. No database is used; each test compares the complete
 * list of lines or a slice of it. Results are often passed back in as input, because the same
 * statement is sorted and filtered again and again and must not gather a second condition, order
 * or wrapper.
 */
#include "framework/sqlmarkers.h"

#include "qtestapp.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// Both markers are spelled out here and not taken from the header, so a change to the text the
// functions write or look for makes these tests fail.
const QString W = "/* Clausula WHERE */";
const QString O = "/* Clausula ORDER BY */";

std::string show(const QStringList &lines)
{
    // The separator keeps line boundaries visible in failure messages, since the split into lines
    // is part of what is compared.
    return lines.join(" | ").toStdString();
}

// One sort and its full result. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits and underscores.
struct SortCase {
    const char *name;
    QStringList sql;
    QString field;
    WhereMarkerRule rule;
    QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SortCase.
void PrintTo(const SortCase &c, std::ostream *os)
{
    *os << c.name;
}

class SortByColumn : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortByColumn, rewrites_the_order_tail)
{
    const SortCase &c = GetParam();
    const QStringList result = sortByColumn(c.sql, c.field, c.rule);
    EXPECT_EQ(result, c.expected) << show(result);
    // A second click on the same column leaves exactly one ORDER BY tail.
    EXPECT_EQ(sortByColumn(result, c.field, c.rule), c.expected);
}

// The rules differ in when a WHERE marker is added. Under List an existing one stays the only one;
// a select with no markers gets both under either rule.
const auto Editor = WhereMarkerRule::WhenNoOrderByMarker;
const auto List = WhereMarkerRule::WhenTextHasNone;

// A select that already ends in its own ORDER BY or LIMIT cannot take another ORDER BY behind it,
// so it becomes a subquery named X. Only words at the outer level count: in the last case they
// stand in a window clause, a string, comments, a quoted name and a dollar-quoted text, and the
// select stays unwrapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortByColumn,
    ::testing::Values(
        SortCase{"editor_plain_select_gets_both_markers",
                 {"SELECT * FROM t"}, "NOME", Editor,
                 {"SELECT * FROM t", W, O, "ORDER BY \"NOME\""}},
        SortCase{"editor_replaces_the_tail_after_the_last_marker",
                 {"SELECT * FROM t", W, "WHERE a = 1", O, "ORDER BY \"X\""}, "NOME", Editor,
                 {"SELECT * FROM t", W, "WHERE a = 1", O, "ORDER BY \"NOME\""}},
        SortCase{"list_keeps_an_existing_where_marker",
                 {"SELECT * FROM t", W}, "NOME", List,
                 {"SELECT * FROM t", W, O, "ORDER BY \"NOME\""}},
        SortCase{"list_plain_select_gets_both_markers",
                 {"SELECT * FROM t"}, "NOME", List,
                 {"SELECT * FROM t", W, O, "ORDER BY \"NOME\""}},
        SortCase{"quotes_in_the_name_are_doubled",
                 {"SELECT 1 AS \"a\"\"b\"", W, O}, "a\"b", List,
                 {"SELECT 1 AS \"a\"\"b\"", W, O, "ORDER BY \"a\"\"b\""}},
        SortCase{"an_own_order_by_is_wrapped_not_doubled",
                 {"SELECT * FROM t", "order by codigo"}, "NOME", Editor,
                 {"SELECT * FROM (", "SELECT * FROM t", "order by codigo", ") X", W, O,
                  "ORDER BY \"NOME\""}},
        SortCase{"an_own_limit_is_wrapped",
                 {"SELECT * FROM t LIMIT 10"}, "NOME", List,
                 {"SELECT * FROM (", "SELECT * FROM t LIMIT 10", ") X", W, O,
                  "ORDER BY \"NOME\""}},
        SortCase{"inner_and_quoted_orderings_do_not_count",
                 {"SELECT row_number() OVER (ORDER BY a) n, 'order by' s -- order by",
                  "FROM t /* order by */ WHERE \"order by\" = $$ limit $$"}, "n", Editor,
                 {"SELECT row_number() OVER (ORDER BY a) n, 'order by' s -- order by",
                  "FROM t /* order by */ WHERE \"order by\" = $$ limit $$", W, O,
                  "ORDER BY \"n\""}}),
    [](const ::testing::TestParamInfo<SortCase> &info) { return std::string(info.param.name); });

TEST(SqlMarkers, a_marker_on_the_first_line_is_not_a_tail)
{
    // The marker shares its line with the select, so cutting from it as an order tail would throw
    // the whole statement away.
    const QStringList sql{O + " SELECT * FROM t"};
    EXPECT_EQ(sortByColumn(sql, "A", WhereMarkerRule::WhenNoOrderByMarker),
              (QStringList{O + " SELECT * FROM t", W, O, "ORDER BY \"A\""}));
}

TEST(SqlMarkers, toggling_sort_goes_ascending_descending_ascending)
{
    const QStringList sql{"SELECT *", "FROM titulo"};
    const QStringList first = toggleSortByColumn(sql, "VENCIMENTO");
    // Unlike sortByColumn, the toggle wraps even a plain select and adds only the order marker.
    EXPECT_EQ(first, (QStringList{"SELECT * FROM (", "SELECT *", "FROM titulo", ") X", O,
                                  "ORDER BY \"VENCIMENTO\" ASC /* ORDER ASC */"}));
    const QStringList second = toggleSortByColumn(first, "VENCIMENTO");
    // The wrapper from the first click is reused; wrapping again would nest one level deeper with
    // each click.
    EXPECT_EQ(second.mid(0, 4), first.mid(0, 4));
    EXPECT_EQ(second.mid(4), (QStringList{O, "ORDER BY \"VENCIMENTO\" DESC /* ORDER DESC */"}));
    EXPECT_EQ(toggleSortByColumn(second, "VENCIMENTO"), first);
    // Another column starts ascending again.
    EXPECT_EQ(toggleSortByColumn(second, "VALOR").last(), "ORDER BY \"VALOR\" ASC /* ORDER ASC */");
}

TEST(SqlMarkers, search_condition_replaces_the_previous_one)
{
    const QStringList opened{"SELECT * FROM (", "select codigo, nome from t", ")", W, O};
    const QStringList once = replaceSearchCondition(opened, "WHERE \"NOME\" LIKE :pValor");
    EXPECT_EQ(once, (QStringList{"SELECT * FROM (", "select codigo, nome from t", ")", W,
                                 "WHERE \"NOME\" LIKE :pValor", O}));
    // The WHERE marker is already there, so this adds only the order tail.
    const QStringList sorted = sortByColumn(once, "CODIGO", WhereMarkerRule::WhenTextHasNone);
    const QStringList twice = replaceSearchCondition(sorted, "WHERE \"CODIGO\" = :pValor");
    // The new condition takes the place between the two markers, and the order set in between
    // stays behind it.
    EXPECT_EQ(twice, (QStringList{"SELECT * FROM (", "select codigo, nome from t", ")", W,
                                  "WHERE \"CODIGO\" = :pValor", O, "ORDER BY \"CODIGO\""}));
}

TEST(SqlMarkers, criteria_replace_the_filter_and_keep_the_order_tail)
{
    const QStringList sql{"SELECT * FROM t", W, "WHERE a = 1", O, "ORDER BY \"A\""};
    // The criteria lines bring their own connectors and the first has none, so they can follow the
    // bare "WHERE " line directly.
    const CriteriaRewrite filtered = replaceCriteria(sql, {"  \"B\" = :p1", "AND  \"C\" = :p2"});
    EXPECT_EQ(filtered.body,
              (QStringList{"SELECT * FROM t", W, "WHERE ", "  \"B\" = :p1", "AND  \"C\" = :p2"}));
    // The tail is kept apart from the body, and statement() joins the two again in that order.
    EXPECT_EQ(filtered.orderTail, (QStringList{O, "ORDER BY \"A\""}));
    // No criteria: back to the lines before the WHERE marker plus the order tail.
    EXPECT_EQ(replaceCriteria(filtered.statement(), {}).statement(),
              (QStringList{"SELECT * FROM t", O, "ORDER BY \"A\""}));
    // Without markers the criteria are appended.
    EXPECT_EQ(replaceCriteria({"SELECT * FROM t"}, {"  \"B\" IS NULL"}).statement(),
              (QStringList{"SELECT * FROM t", W, "WHERE ", "  \"B\" IS NULL"}));
}

} // namespace
