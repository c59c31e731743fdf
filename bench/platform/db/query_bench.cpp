// The data-set layer against its floors, each measured in the same run:
//  - opening and reading 100,000 rows through Query, against a raw libpq
//    loop on the same connection that reads every value of the same rows
//    into its C++ type (target: ratio <= 1.5); psql with unaligned output to
//    /dev/null is printed alongside for reference;
//  - applying 1,000 cached modifications, against one
//    UPDATE ... FROM (VALUES ...) of the same rows that finds them through
//    the key index (checked with EXPLAIN; target: ratio <= 3).
// TZ is unset, as on a user's machine. Each benchmark checks that its work
// was done (rows read, rows written). Times are wall-clock.
// Needs XARVO_TEST_DSN (and PGPASSFILE), as the database tests do.

#include "platform/db/query.h"
#include "platform/db/session.h"

#include "testdatabase.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>

using namespace platform::db;

namespace {

constexpr int kRows = 100000;
constexpr int kModified = 1000;
const char *const kSelect =
    "SELECT id, nome AS \"Número Ordem Compra\", valor, peso, dia, momento, obs FROM bench_ordem ORDER BY id";

xarvo::test::TestDatabase *g_db = nullptr;
std::unique_ptr<Session> g_session;

void setUp()
{
    g_db = new xarvo::test::TestDatabase("platform_db_bench");
    g_session = Session::open(g_db->dsn());
    g_session->execScript(QStringLiteral(
        "CREATE TABLE bench_ordem (id integer PRIMARY KEY, nome text, valor numeric(14,2), peso numeric(14,3),"
        " dia date, momento timestamp, obs text);"
        "INSERT INTO bench_ordem SELECT g, 'Fazenda São João ' || g, g * 1.25, g * 0.5, date '2024-01-01' + g % 365,"
        " timestamp '2024-01-01 08:00' + g * interval '1 minute', CASE WHEN g % 3 = 0 THEN NULL ELSE 'obs' END"
        " FROM generate_series(1, 100000) g;"
        "ANALYZE bench_ordem;"));
}

// What each reader adds up, so both read every value and the results can be
// compared.
struct Totals {
    qint64 sum = 0;
    double total = 0;
    int rows = 0;
    bool operator==(const Totals &) const = default;
};

Totals g_queryTotals, g_libpqTotals;

void BM_QueryOpenRead(benchmark::State &state)
{
    for (auto _ : state) {
        Query q(*g_session);
        q.setSqlText(QString::fromUtf8(kSelect));
        q.open();
        const Field id = q.fieldByName(QStringLiteral("id"));
        const Field nome = q.fieldByName(QStringLiteral("Número Ordem Compra"));
        const Field valor = q.fieldByName(QStringLiteral("valor"));
        const Field peso = q.fieldByName(QStringLiteral("peso"));
        const Field dia = q.fieldByName(QStringLiteral("dia"));
        const Field momento = q.fieldByName(QStringLiteral("momento"));
        const Field obs = q.fieldByName(QStringLiteral("obs"));
        Totals t;
        for (q.first(); !q.eof(); q.next()) {
            t.sum += id.asInteger();
            t.sum += nome.asString().size();
            t.total += valor.asDouble() + peso.asDouble();
            t.sum += dia.asDate().day();
            t.sum += momento.asDateTime().time().minute();
            t.sum += obs.isNull() ? 0 : obs.asString().size();
            ++t.rows;
        }
        if (t.rows != kRows || q.recordCount() != kRows)
            state.SkipWithError("wrong row count");
        g_queryTotals = t;
        benchmark::DoNotOptimize(t);
    }
    state.counters["rows"] = g_queryTotals.rows;
}
BENCHMARK(BM_QueryOpenRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// The floor: libpq on the same connection, each value parsed into its C++
// type (integers and numbers with from_chars, text into QString, the date
// into QDate, the timestamp into a QDateTime that needs no zone).
void BM_LibpqRead(benchmark::State &state)
{
    PGconn *conn = g_session->handle();
    for (auto _ : state) {
        PGresult *r = PQexecParams(conn, kSelect, 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            state.SkipWithError(PQerrorMessage(conn));
            PQclear(r);
            break;
        }
        Totals t;
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row) {
            int id = 0;
            const char *v = PQgetvalue(r, row, 0);
            std::from_chars(v, v + PQgetlength(r, row, 0), id);
            t.sum += id;
            t.sum += QString::fromUtf8(PQgetvalue(r, row, 1), PQgetlength(r, row, 1)).size();
            double valor = 0, peso = 0;
            v = PQgetvalue(r, row, 2);
            std::from_chars(v, v + PQgetlength(r, row, 2), valor);
            v = PQgetvalue(r, row, 3);
            std::from_chars(v, v + PQgetlength(r, row, 3), peso);
            t.total += valor + peso;
            v = PQgetvalue(r, row, 4);
            t.sum += QDate(digits(v, 4), digits(v + 5, 2), digits(v + 8, 2)).day();
            v = PQgetvalue(r, row, 5);
            const QDateTime momento(QDate(digits(v, 4), digits(v + 5, 2), digits(v + 8, 2)),
                                    QTime(digits(v + 11, 2), digits(v + 14, 2), digits(v + 17, 2)), Qt::UTC);
            t.sum += momento.time().minute();
            if (!PQgetisnull(r, row, 6))
                t.sum += QString::fromUtf8(PQgetvalue(r, row, 6), PQgetlength(r, row, 6)).size();
            ++t.rows;
        }
        PQclear(r);
        if (t.rows != kRows)
            state.SkipWithError("wrong row count");
        g_libpqTotals = t;
        benchmark::DoNotOptimize(t);
    }
    state.counters["rows"] = g_libpqTotals.rows;
}
BENCHMARK(BM_LibpqRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_PsqlUnalignedToDevNull(benchmark::State &state)
{
    // psql with the same connection parameters and unaligned output; the
    // row count it prints last is checked once after the timed runs.
    const std::string base = "psql -X -q -A \"" + g_db->dsn() + "\" -c '" + kSelect + "'";
    const std::string command = base + " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("psql failed");
    }
    FILE *out = popen((base + " | tail -n 1").c_str(), "r");
    char line[64] = {};
    if (!out || !std::fgets(line, sizeof line, out) || std::string_view(line).rfind("(100000 rows)", 0) != 0)
        state.SkipWithError("psql did not print every row");
    if (out)
        pclose(out);
}
BENCHMARK(BM_PsqlUnalignedToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int countRows(const QString &nome)
{
    return g_session->scalar(QStringLiteral("SELECT count(*) FROM bench_ordem WHERE nome = $1"), {nome}).toInt();
}

void BM_ApplyCachedModifications(benchmark::State &state)
{
    Query q(*g_session);
    q.setSqlText(QStringLiteral("SELECT id, nome, valor FROM bench_ordem WHERE id % 100 = 0 ORDER BY id"));
    q.setCachedUpdates(true);
    q.setUpdateSql({{}, {QStringLiteral("UPDATE bench_ordem SET nome = :nome, valor = :valor WHERE id = :OLD_id")}, {}});
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        q.reopen();
        const Field nome = q.fieldByName(QStringLiteral("nome"));
        const Field valor = q.fieldByName(QStringLiteral("valor"));
        ++round;
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            nome.setString(QStringLiteral("Revisada %1").arg(round));
            valor.setDouble(round + 0.25);
            q.post();
        }
        if (q.recordCount() != kModified)
            state.SkipWithError("wrong row count");
        state.ResumeTiming();
        q.applyUpdates();
        q.commitUpdates();
    }
    if (countRows(QStringLiteral("Revisada %1").arg(round)) != kModified)
        state.SkipWithError("the modifications were not all written");
}
BENCHMARK(BM_ApplyCachedModifications)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

QString updateFromValuesSql()
{
    QString sql = QStringLiteral("UPDATE bench_ordem t SET nome = v.nome, valor = v.valor FROM (VALUES ");
    for (int i = 0; i < kModified; ++i) {
        sql += QStringLiteral("%1($%2::integer, $%3::text, $%4::numeric)")
                   .arg(i ? QStringLiteral(", ") : QString())
                   .arg(3 * i + 1)
                   .arg(3 * i + 2)
                   .arg(3 * i + 3);
    }
    sql += QStringLiteral(") AS v(id, nome, valor) WHERE t.id = v.id");
    return sql;
}

QVariantList updateParams(const QString &nome, double valor)
{
    QVariantList params;
    for (int i = 1; i <= kModified; ++i)
        params << i * 100 << nome << valor;
    return params;
}

void BM_UpdateFromValues(benchmark::State &state)
{
    const QString sql = updateFromValuesSql();
    // Each modified row is found through the key, as the cached
    // modifications find theirs: no scan of the whole table.
    g_session->exec(QStringLiteral("SET enable_seqscan = off"));
    QString plan;
    {
        const Result r = g_session->exec(QStringLiteral("EXPLAIN ") + sql, updateParams(QStringLiteral("x"), 0));
        for (int i = 0; i < r.rowCount(); ++i)
            plan += r.value(i, 0).toString() + QLatin1Char('\n');
    }
    if (!plan.contains(QLatin1String("bench_ordem_pkey")))
        state.SkipWithError("the UPDATE does not use the key index");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        const QVariantList params = updateParams(QStringLiteral("Direta %1").arg(round), round + 0.5);
        state.ResumeTiming();
        if (g_session->command(sql, params) != kModified)
            state.SkipWithError("wrong row count");
    }
    g_session->exec(QStringLiteral("RESET enable_seqscan"));
    if (countRows(QStringLiteral("Direta %1").arg(round)) != kModified)
        state.SkipWithError("the rows were not all written");
}
BENCHMARK(BM_UpdateFromValues)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each benchmark's real time per iteration so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string &name) const
    {
        auto it = m_times.find(name);
        return it == m_times.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> m_times;
};

void printRatio(const RatioReporter &r, const char *what, const char *ours, const char *base, double target)
{
    const double a = r.time(ours), b = r.time(base);
    if (a <= 0 || b <= 0)
        return;
    if (target > 0)
        std::printf("%s: %.2f (target <= %.1f) %s\n", what, a / b, target, a / b <= target ? "ok" : "MISSED");
    else
        std::printf("%s: %.2f\n", what, a / b);
}

} // namespace

int main(int argc, char **argv)
{
    // A user's machine has no TZ: local times come from the system's zone.
    unsetenv("TZ");
    tzset();
    benchmark::Initialize(&argc, argv);
    setUp();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.time("BM_QueryOpenRead") > 0 && reporter.time("BM_LibpqRead") > 0
        && !(g_queryTotals == g_libpqTotals))
        std::printf("MISMATCH: Query and libpq read different values\n");
    printRatio(reporter, "open+read 100k rows / raw libpq loop", "BM_QueryOpenRead", "BM_LibpqRead", 1.5);
    printRatio(reporter, "open+read 100k rows / psql -A (for reference)", "BM_QueryOpenRead",
               "BM_PsqlUnalignedToDevNull", 0);
    printRatio(reporter, "apply 1000 cached modifications / indexed UPDATE FROM VALUES",
               "BM_ApplyCachedModifications", "BM_UpdateFromValues", 3.0);
    g_session.reset();
    delete g_db;
    benchmark::Shutdown();
    return 0;
}
