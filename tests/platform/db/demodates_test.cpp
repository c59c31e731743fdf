// A database copied from a template loaded on an earlier day moves its demo
// rows to today: every date and timestamp by the same number of days, holidays
// excepted, keys under unique indexes included.
#include "testdatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

namespace {

using xarvo::test::TestDatabase;

std::vector<std::string> column(PGconn *conn, const std::string &sql)
{
    PGresult *res = PQexec(conn, sql.c_str());
    EXPECT_EQ(PQresultStatus(res), PGRES_TUPLES_OK) << PQresultErrorMessage(res) << sql;
    std::vector<std::string> values;
    for (int i = 0; i < PQntuples(res); ++i)
        values.emplace_back(PQgetisnull(res, i, 0) ? "NULL" : PQgetvalue(res, i, 0));
    PQclear(res);
    return values;
}

std::string one(PGconn *conn, const std::string &sql)
{
    const auto values = column(conn, sql);
    return values.empty() ? std::string() : values.front();
}


TEST(DemoDates, CopyOfTheTemplateIsDatedToday)
{
    TestDatabase db("demodates");
    PGconn *conn = db.connect();
    EXPECT_EQ(one(conn, "SELECT data_carga = current_date FROM xarvo.data_carga_demo"), "t");
    // The planner's demo orders are around today: some slaughter today or later.
    EXPECT_NE(one(conn, "SELECT count(*) FROM xarvo_pec.ordem_compra_gado WHERE data_abate >= current_date"), "0");
    PQfinish(conn);
}

TEST(DemoDates, MovesEveryDateByTheDaysGoneBy)
{
    TestDatabase db("demodates");
    PGconn *conn = db.connect();
    // As if the template had been loaded three days ago.
    db.exec("UPDATE xarvo.data_carga_demo SET data_carga = current_date - 3");

    const std::string pedidos = "SELECT id_ordem_compra_gado::text || '|' || coalesce(data_abate::text, '') || '|' "
                                "|| coalesce(data_emissao::text, '') FROM xarvo_pec.ordem_compra_gado ORDER BY 1";
    const std::string pedidosMovidos =
        "SELECT id_ordem_compra_gado::text || '|' || coalesce((data_abate - interval '3 days')::text, '') || '|' "
        "|| coalesce((data_emissao - interval '3 days')::text, '') FROM xarvo_pec.ordem_compra_gado ORDER BY 1";
    const std::string escala = "SELECT id_linha_producao || '|' || data_abate FROM xarvo_pec.escala_previsao ORDER BY 1";
    const std::string escalaMovida =
        "SELECT id_linha_producao || '|' || (data_abate - 3) FROM xarvo_pec.escala_previsao ORDER BY 1";
    const std::string caixa = "SELECT codigo_empresa || '|' || data FROM xarvo_pec.alcada_compra_diaria ORDER BY 1";
    const std::string caixaMovida =
        "SELECT codigo_empresa || '|' || (data - 3) FROM xarvo_pec.alcada_compra_diaria ORDER BY 1";
    const std::string feriados = "SELECT data::text FROM xarvo_fin.feriado ORDER BY 1";

    const auto pedidosAntes = column(conn, pedidos);
    const auto escalaAntes = column(conn, escala);
    const auto caixaAntes = column(conn, caixa);
    const auto feriadosAntes = column(conn, feriados);
    ASSERT_FALSE(pedidosAntes.empty());
    ASSERT_FALSE(caixaAntes.empty()); // a date under a unique key, consecutive days
    ASSERT_FALSE(feriadosAntes.empty());

    EXPECT_EQ(one(conn, "SELECT xarvo.desloca_datas_demo()"), "3");
    EXPECT_EQ(column(conn, pedidosMovidos), pedidosAntes);
    EXPECT_EQ(column(conn, escalaMovida), escalaAntes);
    EXPECT_EQ(column(conn, caixaMovida), caixaAntes);
    EXPECT_EQ(column(conn, feriados), feriadosAntes);

    // Done once: a second call finds the copy dated today.
    EXPECT_EQ(one(conn, "SELECT xarvo.desloca_datas_demo()"), "0");
    EXPECT_EQ(column(conn, pedidosMovidos), pedidosAntes);
    PQfinish(conn);
}

TEST(DemoDates, OnlyTheAdministratorMovesDates)
{
    TestDatabase db("demodates");
    PGconn *conn = db.connect("comprador");
    PGresult *res = PQexec(conn, "SELECT xarvo.desloca_datas_demo()");
    EXPECT_EQ(PQresultStatus(res), PGRES_FATAL_ERROR);
    PQclear(res);
    PQfinish(conn);
}

} // namespace
