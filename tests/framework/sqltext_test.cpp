/*
 * Checks the SQL text helpers and the choice of a workstation name on literal strings, with no
 * database involved. The block tests switch marked parts of a statement between an active form,
 * with live SQL between two short comments, and an inactive one, where the whole part is a single
 * comment. Switching one way and then back must give the starting text again.
 */
#include "sqltext.h"
#include "workstation.h"

#include <gtest/gtest.h>

using namespace framework;

TEST(SubstituiTexto, replaces_left_to_right_without_rescanning)
{
    struct Case { const char *texto, *antigo, *novo, *esperado; };
    // First row: "aa" matches at the start of "aaa" and gives "a", and the search goes on at the
    // third letter, so the result is "aa"; scanning the new text again would give "a". An empty
    // search text changes nothing.
    const Case cases[] = {
        {"aaa", "aa", "a", "aa"},
        {"abcabc", "b", "xx", "axxcaxxc"},
        {"abc", "", "x", "abc"},
        {"ABC", "b", "x", "ABC"},           // case-sensitive
        {"aaaa", "a", "aa", "aaaaaaaa"},    // inserted text never rescanned
        {"", "a", "b", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SubstituiTexto(c.texto, c.antigo, c.novo), QString(c.esperado)) << c.texto;
}

TEST(TrocaTextoSQL, works_line_by_line)
{
    QStringList sql{"select a", "from t where a = :a", "and b = :a"};
    TrocaTextoSQL(sql, ":a", ":b");
    EXPECT_EQ(sql, (QStringList{"select a", "from t where a = :b", "and b = :b"}));
}

TEST(AlternaBlocosSQL, deactivating_comments_the_block_and_doubles_colons)
{
    const QString ativo = "select * from t where 1 = 1\n"
                          "/*CRITERIO-01(I)*/ and chave = :chave /*CRITERIO-01(F)*/\n"
                          "order by 1";
    const QString inativo = AlternaBlocosSQL(ativo, {"CRITERIO-01"}, false);
    EXPECT_EQ(inativo, "select * from t where 1 = 1\n"
                       "/*CRITERIO-01(R) and chave = ::chave CRITERIO-01(R)*/\n"
                       "order by 1");
    EXPECT_EQ(AlternaBlocosSQL(inativo, {"CRITERIO-01"}, true), ativo);
}

TEST(AlternaBlocosSQL, switches_every_block_of_each_name_and_leaves_others)
{
    // Name A marks two blocks with one of B between them, so stopping at the first match or
    // running on into B's block would show.
    const QString sql = "/*A(R) x = :p A(R)*/ /*B(R) y = :q B(R)*/ /*A(R) z = :r A(R)*/";
    EXPECT_EQ(AlternaBlocosSQL(sql, {"A"}, true), "/*A(I)*/ x = :p /*A(F)*/ /*B(R) y = :q B(R)*/ /*A(I)*/ z = :r /*A(F)*/");
    EXPECT_EQ(AlternaBlocosSQL(sql, {"A", "B"}, true),
              "/*A(I)*/ x = :p /*A(F)*/ /*B(I)*/ y = :q /*B(F)*/ /*A(I)*/ z = :r /*A(F)*/");
    EXPECT_EQ(AlternaBlocosSQL(sql, {"C"}, true), sql);
    // Already in the asked state: nothing changes.
    EXPECT_EQ(AlternaBlocosSQL(sql, {"A"}, false), sql);
}

TEST(AlternaBlocosSQL, casts_survive_a_round_trip)
{
    // The parameter has one colon and the cast two. A way back that merged each run of colons into
    // one would give :d:date and fail here.
    const QString ativo = "/*X(I)*/ and d = :d::date /*X(F)*/";
    EXPECT_EQ(AlternaBlocosSQL(AlternaBlocosSQL(ativo, {"X"}, false), {"X"}, true), ativo);
}

TEST(RetornaNomeComputador, uses_the_client_name_only_when_it_is_a_real_name)
{
    struct Case { const char *client, *esperado; };
    const Case cases[] = {
        {"estacao-07", "ESTACAO-07"},
        {"Console", "SERVIDOR"},
        {"", "SERVIDOR"},
        {"   ", "SERVIDOR"},
        {"ab", "SERVIDOR"},
        {"MS Sans Serif", "SERVIDOR"},
        {"caixa?01", "SERVIDOR"},
        {" pc01 ", " PC01 "},   // the name is used untrimmed
    };
    for (const Case &c : cases)
        EXPECT_EQ(escolheNomeComputador(c.client, "servidor"), QString(c.esperado)) << c.client;
}
