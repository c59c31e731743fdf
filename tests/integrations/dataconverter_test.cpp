// The data-set to JSON converter over real query results, and back.

#include "integrationdb.h"

#include "dataconverter.h"

#include "platform/db/query.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

using namespace integrations;
using platform::db::Query;
using json = nlohmann::ordered_json;

namespace {

// Tests that need rows select literals instead of filling tables, so the expected JSON can be read
// straight off the SQL beside it.
class DataConverter : public itest::IntegrationTest<DataConverter> {
public:
    static constexpr const char *DatabaseName = "integrations_converter";

protected:
    // Opens the query before handing it over, so the caller, who owns it, can read the current row
    // at once.
    std::unique_ptr<Query> query(const QString &sql)
    {
        auto q = std::make_unique<Query>(*m_session);
        q->setSqlText(sql);
        q->open();
        return q;
    }
};

TEST_F(DataConverter, columns_become_pairs_by_type_in_field_order)
{
    // PostgreSQL folds the unquoted CODIGO_EMPRESA to lower case, hence the key codigo_empresa.
    // The doubled backslash reaches the server as a single one, so the bytea literal is hex for
    // the three bytes 0, 255 and 16.
    auto q = query(
        "SELECT 1::int AS CODIGO_EMPRESA, 'Fazenda'::varchar AS nome, NULL::varchar AS vazio, 2.5::numeric AS peso,"
        " NULL::numeric AS peso_nulo, NULL::integer AS inteiro_nulo, 9000000000::bigint AS grande,"
        " 10.5::money AS valor, 12.345::numeric::money AS valor_tres, NULL::money AS valor_nulo,"
        " DATE '2024-03-07' AS dia, NULL::date AS dia_nulo,"
        " TIMESTAMP '2024-03-07 08:05:09' AS momento, NULL::timestamp AS momento_nulo,"
        " TIMESTAMPTZ '2024-03-07 08:05:09' AS carimbo, TIME '08:05:09' AS hora,"
        " true AS ativo, NULL::boolean AS ativo_nulo, '\\x00ff10'::bytea AS bytes, NULL::bytea AS bytes_nulo");
    const auto object = RowAsJSONObject(*q);
    ASSERT_TRUE(object);
    // Comparing the dump as text pins the key order as well as the values. What NULL becomes
    // depends on the type: text gives "", numbers 0, booleans false and bytes [], while money,
    // date and timestamp give null. The timestamptz column carries its time alone, unlike the
    // plain timestamp.
    EXPECT_EQ(object->dump(),
              R"({"codigo_empresa":1,"nome":"Fazenda","vazio":"","peso":2.5,"peso_nulo":0,"inteiro_nulo":0,)"
              R"("grande":9000000000,"valor":"10.50","valor_tres":"12.35","valor_nulo":null,"dia":"2024-03-07",)"
              R"("dia_nulo":null,"momento":"2024-03-07 08:05:09","momento_nulo":null,"carimbo":"08:05:09",)"
              R"("hora":"08:05:09","ativo":true,"ativo_nulo":false,"bytes":[0,255,16],"bytes_nulo":[]})");
}

TEST_F(DataConverter, currency_keeps_two_to_four_decimals_with_a_point_in_any_locale)
{
    // A default-constructed QLocale copies the current default, kept here so that it can be put
    // back.
    const QLocale before;
    // Qt and the C library hold separate locales, and German writes a decimal comma, so both are
    // switched before formatting.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // Short values are padded to two decimals, 10.125 keeps its three, and 0.12345 is rounded at
    // the fourth to 0.1235.
    EXPECT_EQ(formatCurrency(10.5), "10.50");
    EXPECT_EQ(formatCurrency(10.125), "10.125");
    EXPECT_EQ(formatCurrency(0.12345), "0.1235");
    EXPECT_EQ(formatCurrency(-3), "-3.00");
    // Both settings are process-wide and would leak into later tests. The checks above are
    // EXPECTs, which do not return on failure, so the restoring lines are still reached.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST_F(DataConverter, arrays_keep_the_current_row_and_empty_sets_give_nothing)
{
    auto q = query("SELECT g AS n, 'r' || g AS t FROM generate_series(1, 3) g");
    // Rows count from 0, so this is the middle one. A conversion that walked the set without going
    // back would leave another row current.
    q->setCurrentRow(1);
    const auto array = RowsAsJSONArray(*q);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->dump(), R"([{"n":1,"t":"r1"},{"n":2,"t":"r2"},{"n":3,"t":"r3"}])");
    EXPECT_EQ(q->currentRow(), 1);

    // A set without rows gives a false result from both functions, not an empty object or array.
    auto empty = query("SELECT 1 AS n WHERE false");
    EXPECT_FALSE(RowAsJSONObject(*empty));
    EXPECT_FALSE(RowsAsJSONArray(*empty));
}

TEST_F(DataConverter, unknown_types_and_missing_sources_fail_with_their_messages)
{
    // A uuid column has no JSON type in the converter. The message shows the name in lower case
    // because the server folded the unquoted alias.
    auto q = query("SELECT gen_random_uuid() AS Chave_Unica");
    try {
        RowAsJSONObject(*q);
        FAIL();
    } catch (const EDataSetConverterException &e) {
        EXPECT_EQ(e.message(), "Cannot find type for field \"chave_unica\"");
    }
    try {
        TConverter::New()->FromDataSet()->ToJSONArray();
        FAIL();
    } catch (const EDataSetConverterException &e) {
        EXPECT_EQ(e.message(), "DataSet Uninformed.");
    }
    try {
        TConverter::New()->FromJSON()->AppendToDataSet(*q);
        FAIL();
    } catch (const EDataSetConverterException &e) {
        EXPECT_EQ(e.message(), "JSON Value Uninformed.");
    }
}

TEST_F(DataConverter, objects_are_written_back_into_rows)
{
    // ORDER BY fixes which row is 0 and which is 1, since the array elements are paired with rows
    // by position.
    auto q = query("SELECT 1 AS codigo, 'a'::varchar AS nome, DATE '2020-01-01' AS dia,"
                   " TIMESTAMP '2020-01-01 00:00:00' AS momento, 1.5::float8 AS peso, false AS ativo"
                   " UNION ALL SELECT 2, 'b', NULL, NULL, 2.5, true ORDER BY 1");
    // The rows are a UNION of constants with no table behind them, so the edits have to stay in
    // the query.
    q->setCachedUpdates(true);
    // element i of an array updates row i; unknown and capitalised keys are ignored
    TConverter::New()
        ->FromJSON(json::parse(R"([{"nome":"primeiro","dia":"2024-03-07","Peso":9},
                                   {"nome":null,"momento":"2024-03-07 08:05:09","peso":7.25,"ativo":false,"x":1}])"))
        ->EditDataSet(*q);
    // "Peso":9 does not match the field peso, which therefore keeps its 1.5.
    q->setCurrentRow(0);
    EXPECT_EQ(q->fieldByName("nome").asString(), "primeiro");
    EXPECT_EQ(q->fieldByName("dia").asDate(), QDate(2024, 3, 7));
    EXPECT_EQ(q->fieldByName("peso").asDouble(), 1.5);
    // A JSON null clears the field, and false is written over the true selected for this row.
    q->setCurrentRow(1);
    EXPECT_TRUE(q->fieldByName("nome").isNull());
    EXPECT_EQ(q->fieldByName("momento").asDateTime(), QDateTime(QDate(2024, 3, 7), QTime(8, 5, 9)));
    EXPECT_EQ(q->fieldByName("peso").asDouble(), 7.25);
    EXPECT_FALSE(q->fieldByName("ativo").asBoolean());

    // A lone object is accepted as well as an array. It becomes a third row, which is current
    // afterwards, so the fields are read without moving.
    TConverter::New()->FromJSON(json::parse(R"({"codigo":"3x","nome":"novo"})"))->AppendToDataSet(*q);
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_EQ(q->fieldByName("codigo").asInteger(), 0);   // not an integer: 0
    EXPECT_EQ(q->fieldByName("nome").asString(), "novo");

    try {
        // Text that is no number is refused for the float field, whereas the integer field above
        // took it as 0.
        TConverter::New()->FromJSON(json::parse(R"({"peso":"pesado"})"))->AppendToDataSet(*q);
        FAIL();
    } catch (const EDataSetConverterException &e) {
        EXPECT_EQ(e.message(), "Valor [pesado] inválido para o campo [peso]");
    }
}

} // namespace
