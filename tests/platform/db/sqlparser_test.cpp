/*
 * Checks the SQL scanner that turns colon parameters into PostgreSQL's numbered placeholders, and
 * the helper that finds where a comment ends. The parser is driven by a table: SQL goes in, and
 * the rewritten text and the list of names are compared with the expected ones. Much of the table
 * is about colons that must be left alone, since a wrong match there would change the meaning of a
 * statement.
 */
#include "platform/db/sqlparser.h"

#include <gtest/gtest.h>

using platform::db::parseSql;
using platform::db::sqlCommentEnd;

namespace {

// The label becomes part of the test name, so it must be unique and made of letters, digits and
// underscores. The entry at index 0 of names belongs to $1, the next to $2.
struct ParseCase {
    const char *label;
    const char *sql;
    const char *text;
    QStringList names;
};

class SqlParser : public testing::TestWithParam<ParseCase> {};

TEST_P(SqlParser, turns_parameters_into_placeholders_and_leaves_the_rest)
{
    const ParseCase &c = GetParam();
    const auto parsed = parseSql(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.text.toStdString(), c.text);
    EXPECT_EQ(parsed.names, c.names);
}

// A name gets its number at its first appearance and keeps that first spelling: ":Id" and ":ID"
// both become $1, with "Id" as the one name. Quoted names lose their quotes, and a doubled quote
// inside becomes one. Literals, comments, dollar quotes, casts, ":=" and the slice 1:2 pass
// through untouched. A backslash hides a quote just in an E string; in a plain one the literal
// ends there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlParser,
    testing::Values(
        ParseCase{"named", "select * from t where a = :a and b=:B", "select * from t where a = $1 and b=$2", {"a", "B"}},
        ParseCase{"repeat_ignores_case", "where x = :Id or y = :ID", "where x = $1 or y = $1", {"Id"}},
        ParseCase{"numbered", "where chave = :1 and (:2 is null)", "where chave = $1 and ($2 is null)", {"1", "2"}},
        ParseCase{"quoted_name", "where d >= :\"Data Inicial\" and e = :\"a\"\"b\"",
                  "where d >= $1 and e = $2", {"Data Inicial", "a\"b"}},
        ParseCase{"old_prefix", "update t set v = :V where id = :OLD_ID", "update t set v = $1 where id = $2", {"V", "OLD_ID"}},
        ParseCase{"string_literal", "select ':no', 'it''s :no' from t where a = :yes",
                  "select ':no', 'it''s :no' from t where a = $1", {"yes"}},
        ParseCase{"escape_string", "select E'\\' :no', :yes", "select E'\\' :no', $1", {"yes"}},
        ParseCase{"plain_string_ends_at_backslash", "select 'c:\\', :yes", "select 'c:\\', $1", {"yes"}},
        ParseCase{"quoted_identifier_with_colon", "select a as \"Hora:Min\" from t where b = :b",
                  "select a as \"Hora:Min\" from t where b = $1", {"b"}},
        ParseCase{"line_comment", "select 1 -- :no\nwhere a = :yes", "select 1 -- :no\nwhere a = $1", {"yes"}},
        ParseCase{"block_comment_nested", "/*PRG# 3356*/ select /* a /* :no */ :no */ :yes",
                  "/*PRG# 3356*/ select /* a /* :no */ :no */ $1", {"yes"}},
        ParseCase{"deactivated_block", "where 1=1 /*BLOCO(R) and a = ::P BLOCO(R)*/ and b = :Q",
                  "where 1=1 /*BLOCO(R) and a = ::P BLOCO(R)*/ and b = $1", {"Q"}},
        ParseCase{"cast", "select :v::numeric, a::text from t", "select $1::numeric, a::text from t", {"v"}},
        ParseCase{"dollar_quote", "do $$ begin x := :no; end $$; select :yes",
                  "do $$ begin x := :no; end $$; select $1", {"yes"}},
        ParseCase{"tagged_dollar_quote", "select $f$ :no $$ :no $f$, :yes", "select $f$ :no $$ :no $f$, $1", {"yes"}},
        ParseCase{"assignment", "begin v := 1; end", "begin v := 1; end", {}},
        ParseCase{"array_slice", "select arr[1:2], arr[:n] from t", "select arr[1:2], arr[$1] from t", {"n"}},
        ParseCase{"accented_name", "where preço = :preço_médio", "where preço = $1", {"preço_médio"}},
        ParseCase{"lone_colon", "select ':' || :a, 1 :", "select ':' || $1, 1 :", {"a"}},
        ParseCase{"unterminated_literal_is_not_parsed", "select ':a", "select ':a", {}}),
    [](const testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.label); });

struct CommentCase {
    const char *sql;
    qsizetype pos;
    qsizetype end;
};

TEST(SqlCommentEnd, skips_the_comment_that_starts_at_the_position)
{
    const CommentCase cases[] = {
        {"-- a\nb", 0, 4},                // stops on the line break
        {"x -- a", 2, 6},                  // a last line without a break
        {"a--", 1, 3},
        {"/* a /* b */ c */d", 0, 17},     // nested, ends past the outer */
        {"/**/x", 0, 4},
        {"/* never closed", 0, 15},
        {"-x", 0, 0},                      // no comment: the position itself
        {"x /", 2, 2},
        {"x -", 2, 2},
        {"select 1", 3, 3},
        {"*/ x", 0, 0},
    };
    for (const CommentCase &c : cases)
        EXPECT_EQ(sqlCommentEnd(QString::fromUtf8(c.sql), c.pos), c.end) << c.sql << " @" << c.pos;
}

} // namespace
