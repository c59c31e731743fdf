/*
 * Checks how an UPDATE is taken apart and rebuilt for one row. ModifyStatement::parse accepts a
 * single plain UPDATE with a condition and lists its assignments in order; for other statements
 * its result tests false. text then takes positions in that list and writes just those
 * assignments, adding comparisons with old values to the condition.
 */
#include "platform/db/modifystatement.h"

#include <gtest/gtest.h>

using platform::db::ModifyStatement;

namespace {

TEST(ModifyStatement, statements_that_are_not_a_plain_update_run_as_written)
{
    for (const char *sql : {
             "SELECT xarvo.grava(:ID)",
             "UPDATE t SET a = :A",                                      // no condition
             "UPDATE t SET a = :A FROM u WHERE u.id = t.id",             // joined
             "UPDATE t SET a = :A WHERE id = :OLD_ID RETURNING a",       // returns rows
             "UPDATE t SET a = :A WHERE id = :OLD_ID; DELETE FROM u",    // two statements
             "UPDATE t SET a = (:A WHERE id = :OLD_ID",                  // unbalanced
         }) {
        EXPECT_FALSE(ModifyStatement::parse(QString::fromUtf8(sql))) << sql;
    }
}

TEST(ModifyStatement, assignments_are_split_at_the_top_level_only)
{
    const auto m = ModifyStatement::parse(QStringLiteral(
        "UPDATE /* where, set */ xarvo_pec.ordem SET\n"
        "  \"Obs\" = :\"Observação\", nome = 'a, b' || :NOME,\n"
        "  total = round(:A * :B, 2), (x, y) = (:X, :Y), situacao = :Situação, antigo = :OLD_ANTIGO,\n"
        "  dia=:\"Data Abate\"\n"
        "WHERE id = :\"OLD_Número\" -- key\n;"));
    ASSERT_TRUE(m);
    struct Expected {
        const char *column, *field;
    };
    // A field is given only when the whole right side is one parameter: round(:A * :B, 2) leaves
    // it empty, and so does :OLD_ANTIGO, with its OLD_ prefix. The pair (x, y) has no single
    // column either, so both are empty.
    const Expected expected[] = {{"\"Obs\"", "Observação"}, {"nome", ""}, {"total", ""}, {"", ""},
                                 {"situacao", "Situação"}, {"antigo", ""}, {"dia", "Data Abate"}};
    ASSERT_EQ(m->assignments().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(m->assignments()[i].column, QString::fromUtf8(expected[i].column)) << i;
        EXPECT_EQ(m->assignments()[i].field, QString::fromUtf8(expected[i].field)) << i;
    }
}

TEST(ModifyStatement, a_row_statement_writes_the_given_columns_and_checks_their_old_values)
{
    const auto m = ModifyStatement::parse(
        QStringLiteral("UPDATE t SET a = :A, b = :\"B b\", c = :C, d = now() WHERE id = :OLD_ID -- key"));
    ASSERT_TRUE(m);
    using Kind = ModifyStatement::Check::Kind;
    // Positions count from 0, so leaving out 0 drops a. The check on 1 has no expression and falls
    // back to the column b.
    const QString sql = m->text({1, 2, 3}, {{1, {}, Kind::Timestamp}, {2, QStringLiteral("COALESCE(c, 0)"), Kind::Number}});
    // The line break before the closing parenthesis ends the "-- key" comment, which would
    // otherwise hide it. IS NOT DISTINCT FROM lets a null old value match a null column, where =
    // would match no row.
    EXPECT_EQ(sql, QStringLiteral("UPDATE t SET\n"
                                  "  b = :\"B b\",\n"
                                  "  c = :C,\n"
                                  "  d = now()\n"
                                  "WHERE (\n"
                                  "id = :OLD_ID -- key\n"
                                  ")\n"
                                  "  AND date_trunc('milliseconds', b) IS NOT DISTINCT FROM :\"OLD_B b\"\n"
                                  "  AND CAST(COALESCE(c, 0) AS double precision) IS NOT DISTINCT FROM "
                                  "CAST(:\"OLD_C\" AS double precision)"));
}

} // namespace
