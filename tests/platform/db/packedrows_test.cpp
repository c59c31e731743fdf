// Packed rows (Query::setPackedRows) read exactly what the whole result
// reads: nulls apart from empty text, one-character, short, long and very
// long text (on each side of every length the packing tells apart), many
// columns, every type, and a statement that fails half way leaves the data
// set as it was and the connection usable.

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include "querytestbase.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class PackedRowsTest : public QueryTestBase {};

// Every value of every row, read through the fields.
std::vector<QVariantList> readAll(Query &q)
{
    std::vector<QVariantList> rows;
    for (q.first(); !q.eof(); q.next()) {
        QVariantList row;
        for (int f = 0; f < q.fieldCount(); ++f) {
            const Field field = q.field(f);
            row << field.value() << field.isNull() << field.asString();
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(PackedRowsTest, packed_rows_read_as_the_whole_result_does)
{
    const QString statements[] = {
        // Nulls, empty text, text of 253, 254, 255 and 70,000 bytes, accents.
        QStringLiteral("SELECT g AS id, CASE WHEN g % 3 = 0 THEN NULL WHEN g % 3 = 1 THEN '' ELSE 'ação' END AS t,"
                       " repeat('x', 252 + g % 5) AS medio, CASE WHEN g = 7 THEN repeat('é', 35000) END AS longo"
                       "  FROM generate_series(1, 40) g ORDER BY g"),
        // One character (ASCII, accented, a control character) and lengths
        // on each side of 112, 113, 124, 125, 65,535 and 65,536 bytes.
        QStringLiteral("SELECT g AS id, (ARRAY['S', '0', 'é', chr(127), chr(1), ' ', ''])[1 + g % 7] AS flag,"
                       " repeat('a', (ARRAY[1, 2, 111, 112, 113, 114, 123, 124, 125, 126, 65534, 65535, 65536, 65537])[1 + g % 14])"
                       " AS t,"
                       " CASE WHEN g % 4 = 0 THEN NULL ELSE 'N' END AS n, g % 10 AS digit"
                       "  FROM generate_series(1, 30) g ORDER BY g"),
        // Runs of 0 to 30 nulls next to each other, starting anywhere, and
        // the last columns of a row null.
        QStringLiteral("SELECT g AS id, %2 FROM generate_series(1, 62) g ORDER BY g"),
        // Every converted type.
        QStringLiteral("SELECT 1::int2 AS a, 2::int4 AS b, 3::int8 AS c, 1.5::numeric AS d, 2.5::float8 AS e,"
                       " date '2024-02-29' AS f, timestamp '2024-03-10 02:30:00' AS g,"
                       " timestamptz '2024-03-10 02:30:00+00' AS h, time '10:20:30' AS i, true AS j,"
                       " '\\x00ff'::bytea AS k, NULL::text AS l, 'x'::varchar AS m, 'y'::char(3) AS n"),
        // A hundred and thirty columns, many of them null.
        QStringLiteral("SELECT g AS id, %1 FROM generate_series(1, 25) g ORDER BY g"),
        // No rows at all, and a statement without rows.
        QStringLiteral("SELECT id, nome FROM q_ordem WHERE id < 0"),
    };
    QStringList wide;
    for (int c = 1; c < 130; ++c)
        wide << QStringLiteral("CASE WHEN (g + %1) %% 4 = 0 THEN NULL ELSE (g * %1)::text END AS c%1").arg(c);
    QStringList runs;
    for (int k = 1; k <= 40; ++k)
        runs << QStringLiteral("CASE WHEN %1 BETWEEN g %% 5 AND g %% 5 + g %% 31 - 1 OR %1 > 38 - g %% 4 THEN NULL"
                               " ELSE 'v%1' END AS r%1").arg(k);
    for (QString sql : statements) {
        if (sql.contains(QLatin1String("%2")))
            sql = sql.arg(runs.join(QStringLiteral(", ")).replace(QStringLiteral("%%"), QStringLiteral("%")));
        if (sql.contains(QLatin1String("%1")))
            sql = sql.arg(wide.join(QStringLiteral(", ")).replace(QStringLiteral("%%"), QStringLiteral("%")));
        SCOPED_TRACE(sql.left(60).toStdString());
        Query whole(*m_session), packed(*m_session);
        whole.setSqlText(sql);
        packed.setSqlText(sql);
        packed.setPackedRows(true);
        whole.open();
        packed.open();
        ASSERT_EQ(packed.fieldNames(), whole.fieldNames());
        ASSERT_EQ(packed.recordCount(), whole.recordCount());
        for (int f = 0; f < whole.fieldCount(); ++f)
            EXPECT_EQ(packed.field(f).typeOid(), whole.field(f).typeOid());
        EXPECT_EQ(readAll(packed), readAll(whole));
        // Reading cells out of order and again gives the same values.
        for (int row = whole.recordCount() - 1; row >= 0; --row)
            for (int f = whole.fieldCount() - 1; f >= 0; f -= 3)
                EXPECT_EQ(packed.valueAt(row, f), whole.valueAt(row, f));
    }
}

TEST_F(PackedRowsTest, a_statement_failing_half_way_leaves_the_data_set_and_the_connection_usable)
{
    Query q(*m_session);
    q.setPackedRows(true);
    q.setSqlText(QStringLiteral("SELECT id, nome FROM q_ordem ORDER BY id"));
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    q.close();
    // Rows come before the division by zero of the last one.
    q.setSqlText(QStringLiteral("SELECT g, 10 / (5000 - g) AS x FROM generate_series(1, 5000) g"));
    EXPECT_THROW(q.open(), DbError);
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(m_session->scalar(QStringLiteral("SELECT 41 + 1")).toInt(), 42);
    q.setSqlText(QStringLiteral("SELECT id, nome FROM q_ordem ORDER BY id"));
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Fazenda Boa Vista"));
}

TEST_F(PackedRowsTest, packed_rows_are_edited_and_written_like_any_other)
{
    Query q(*m_session);
    q.setPackedRows(true);
    q.setSqlText(QStringLiteral("SELECT id, nome, valor, obs FROM q_ordem ORDER BY id"));
    q.setCachedUpdates(true);
    q.setUpdateSql({{}, {QStringLiteral("UPDATE q_ordem SET nome = :nome WHERE id = :OLD_id")}, {}});
    q.open();
    ASSERT_TRUE(q.locate(QStringLiteral("id"), 2));
    EXPECT_EQ(q.fieldByName(QStringLiteral("obs")).asString(), QString());
    EXPECT_FALSE(q.fieldByName(QStringLiteral("obs")).isNull());
    q.edit();
    q.fieldByName(QStringLiteral("nome")).setString(QStringLiteral("Sítio Novo"));
    q.post();
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).oldValue().toString(), QStringLiteral("Sítio Alegre"));
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(committed(QStringLiteral("SELECT nome FROM q_ordem WHERE id = 2")).toString(), QStringLiteral("Sítio Novo"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Sítio Novo"));
}

} // namespace
