// Two speed targets of the data-set layer, each measured against its
// baseline in the same run:
//  - opening and reading 100,000 rows through Query, against psql printing
//    the same rows to /dev/null (target: ratio <= 1.3);
//  - applying 1,000 cached modifications, against one
//    UPDATE ... FROM (VALUES ...) of the same rows (target: ratio <= 3).
// Needs XARVO_TEST_DSN (and PGPASSFILE), as the database tests do.

#include "platform/db/query.h"
#include "platform/db/session.h"

#include "testdatabase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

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
        qint64 sum = 0;
        double total = 0;
        for (q.first(); !q.eof(); q.next()) {
            sum += id.asInteger();
            sum += nome.asString().size();
            total += valor.asDouble() + peso.asDouble();
            sum += dia.asDate().day();
            sum += momento.asDateTime().time().minute();
            sum += obs.isNull() ? 0 : obs.asString().size();
        }
        if (q.recordCount() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_QueryOpenRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_PsqlToDevNull(benchmark::State &state)
{
    // psql with the same connection parameters, its usual aligned output.
    const std::string command = "psql -X -q \"" + g_db->dsn() + "\" -c '" + kSelect + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("psql failed");
    }
}
BENCHMARK(BM_PsqlToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
}
BENCHMARK(BM_ApplyCachedModifications)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_UpdateFromValues(benchmark::State &state)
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
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        QVariantList params;
        for (int i = 1; i <= kModified; ++i)
            params << i * 100 << QStringLiteral("Direta %1").arg(round) << round + 0.5;
        state.ResumeTiming();
        if (g_session->command(sql, params) != kModified)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_UpdateFromValues)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each benchmark's real time per iteration so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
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
    std::printf("%s: %.2f (target <= %.1f) %s\n", what, a / b, target, a / b <= target ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    setUp();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "open+read 100k rows / psql", "BM_QueryOpenRead/min_time:2.000/real_time",
               "BM_PsqlToDevNull/min_time:2.000/real_time", 1.3);
    printRatio(reporter, "apply 1000 cached modifications / UPDATE FROM VALUES",
               "BM_ApplyCachedModifications/min_time:2.000/real_time",
               "BM_UpdateFromValues/min_time:2.000/real_time", 3.0);
    g_session.reset();
    delete g_db;
    benchmark::Shutdown();
    return 0;
}
