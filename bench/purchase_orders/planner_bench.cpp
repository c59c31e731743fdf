// The planner of purchase orders against its floors, in one run:
//  - opening the planner on 20,000 orders, up to its first painted frame,
//    against psql running the orders query alone (unaligned output to
//    /dev/null) (target: ratio <= 1.5);
//  - the orders query's execution on the server, against a plain SELECT of
//    the same period's order rows through an index, both timed by the server
//    (EXPLAIN ANALYZE) on the same session (target: ratio <= 2), checking
//    that no sort of the orders query spills to disk and that the plain
//    SELECT does use an index;
//  - the peak resident memory of a process that opens the planner on 2,000,
//    20,000 and 200,000 orders (each in a process of its own), and the memory
//    each order adds (target: <= 1 KB per order, 200,000 orders within 300 MB).
// Times are wall-clock. Needs XARVO_TEST_DSN (and PGPASSFILE), as the
// database tests do; run it with QT_QPA_PLATFORM=offscreen when there is no
// display. `--orders=N` runs only the opening of N orders and prints its peak.

#include "U_OrdemCompra.h"
#include "ordemcomprasql.h"
#include "pesquisaordens.h"

#include "database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/sqlparser.h"
#include "platform/planner/dayplanner.h"

#include "testdatabase.h"

#include <QApplication>
#include <QDate>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using platform::db::Query;
using platform::db::Session;

namespace {

constexpr int kOrders = 20000;

xarvo::test::TestDatabase *g_db = nullptr;
std::unique_ptr<Session> g_session;
std::string g_self;

// `orders` orders of the first line spread over the 29 days the planner shows.
void setUp(int orders)
{
    g_db = new xarvo::test::TestDatabase("planner_bench");
    auto admin = Session::open(g_db->dsn());
    // The test cluster commits asynchronously. A row whose commit is not yet
    // flushed gets no committed hint, and VACUUM then leaves its page out of
    // the visibility map: index-only scans would read the heap for every row,
    // as they never do on a user's vacuumed database. Commit these rows durably.
    admin->exec(QStringLiteral("SET synchronous_commit = on"));
    admin->execScript(QStringLiteral(
        "INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, situacao,"
        " data_compra, data_emissao, data_abate, usuario, id_entidade_acessor, id_entidade_proprietario,"
        " id_propriedade_rural, cabeca, negociacao_mercado_futuro, situacao_negociacao_m_futuro)"
        " SELECT 100000 + g, 1, 1, (ARRAY['PE','FE','AP','RE','AC','CA'])[1 + g % 6],"
        "        current_date - 20, current_date - 20, current_date - 14 + g % 29, 'COMPRADOR',"
        "        201 + g % 2, 101 + g % 6, 11 + g % 6, 10 + g % 40, g % 2, 'A'"
        "   FROM generate_series(1, %1) g;"
        "INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado,"
        " id_especie_gado, quantidade, peso_medio, valor_arroba)"
        " SELECT 500000 + g, 100000 + g, 1, 10 + g % 40, 540, 310 FROM generate_series(1, %1) g;"
        "ANALYZE;").arg(orders));
    admin->exec(QStringLiteral("VACUUM"));
    g_session = Session::open(g_db->dsn("comprador"));
    // As the library's session is set up after connecting.
    g_session->exec(QStringLiteral("SET ROLE xarvo_user"));
    g_session->exec(QStringLiteral("SELECT XARVO.SET_NLS_PARAMETERS()"));
    framework::setDataBase(g_session.get());
}

void tearDown()
{
    framework::setDataBase(nullptr);
    g_session.reset();
    delete g_db;
    g_db = nullptr;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Opens the planner, paints it once and checks that every order is on it.
bool openPlanner(int orders)
{
    purchase_orders::TF_OrdemCompra planner;
    planner.resize(1400, 800);
    planner.show();
    // grab() paints the whole window once, the planner grid included.
    const QPixmap frame = planner.grab();
    benchmark::DoNotOptimize(frame.cacheKey());
    // The demo orders of the period come on top of the generated ones.
    return planner.DBPlanner2().itemCount() >= orders && !frame.isNull();
}

void BM_PlannerOpenToFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        if (!openPlanner(kOrders))
            state.SkipWithError("the planner did not load every order");
    }
}
BENCHMARK(BM_PlannerOpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

QDate today()
{
    return g_session->scalar(QStringLiteral("SELECT current_date")).toDate();
}

void BM_PsqlOrdersQuery(benchmark::State &state)
{
    // The orders query with the planner's own parameter values, prepared by
    // psql and printed unaligned to /dev/null.
    const auto parsed = platform::db::parseSql(purchase_orders::ordensCompraSql().join(QLatin1Char('\n')));
    const QDate hoje = today();
    QStringList values;
    for (const QString &name : parsed.names) {
        const QString n = name.toUpper();
        if (n == QLatin1String("EMPRESA") || n == QLatin1String("ID_LINHA_PRODUCAO") || n == QLatin1String("ABATE"))
            values << QStringLiteral("1");
        else if (n == QLatin1String("DATA_INICIO"))
            values << QStringLiteral("'%1'").arg(hoje.addDays(-14).toString(Qt::ISODate));
        else if (n == QLatin1String("DATA_FIM"))
            values << QStringLiteral("'%1'").arg(hoje.addDays(14).toString(Qt::ISODate));
        else if (n.startsWith(QLatin1String("SITUACAO")))
            values << QStringLiteral("'%1'").arg(QStringList{"PE", "FE", "RE", "AC", "AP", "CA"}.value(n.right(1).toInt() - 1));
        else
            values << QStringLiteral("0");
    }
    const QString script = QStringLiteral("SET ROLE xarvo_user;\nPREPARE ordens AS %1;\nEXECUTE ordens(%2);\n")
                               .arg(parsed.text, values.join(QStringLiteral(", ")));
    const QString file = QStringLiteral("/tmp/planner_bench_%1.sql").arg(getpid());
    FILE *out = std::fopen(file.toLocal8Bit().constData(), "w");
    std::fputs(script.toUtf8().constData(), out);
    std::fclose(out);
    const std::string base = "psql -X -q -A \"" + g_db->dsn("comprador") + "\" -f " + file.toStdString();
    const std::string command = base + " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("psql failed");
    }
    FILE *rows = popen((base + " | tail -n 1").c_str(), "r");
    char line[64] = {};
    int printed = 0;
    if (!rows || !std::fgets(line, sizeof line, rows) || std::sscanf(line, "(%d rows)", &printed) != 1
        || printed < kOrders)
        state.SkipWithError("psql did not print every order");
    if (rows)
        pclose(rows);
    if (!std::getenv("XARVO_BENCH_KEEP_SQL"))
        std::remove(file.toLocal8Bit().constData());
}
BENCHMARK(BM_PsqlOrdersQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

struct Explained {
    double executionMs = -1;
    QString plan;
};

// Runs EXPLAIN (ANALYZE, BUFFERS, TIMING OFF) of a query whose parameters `bind` sets; with
// `timing`, TIMING ON: each node's own time is shown, and every node is slowed by reading the clock.
template<typename Bind>
Explained explain(const QStringList &sql, Bind bind, bool timing = false)
{
    Query q(*g_session);
    q.setSql(QStringList{timing ? QStringLiteral("EXPLAIN (ANALYZE, BUFFERS, TIMING ON)")
                                : QStringLiteral("EXPLAIN (ANALYZE, BUFFERS, TIMING OFF)")}
             + sql);
    bind(q);
    q.open();
    Explained e;
    static const QRegularExpression time(QStringLiteral("^Execution Time: ([0-9.]+) ms"));
    for (q.first(); !q.eof(); q.next()) {
        const QString line = q.field(0).asString();
        e.plan += line + QLatin1Char('\n');
        const auto m = time.match(line.trimmed());
        if (m.hasMatch())
            e.executionMs = m.captured(1).toDouble();
    }
    return e;
}

QStringList plainSelectSql()
{
    return {
        "SELECT C.* FROM XARVO_PEC.ORDEM_COMPRA_GADO C",
        " WHERE C.CODIGO_EMPRESA = CAST(:EMPRESA AS integer)",
        "   AND C.ID_LINHA_PRODUCAO = CAST(:ID_LINHA_PRODUCAO AS integer)",
        "   AND C.DATA_ABATE >= CAST(:DATA_INICIO AS date)",
        "   AND C.DATA_ABATE < CAST(:DATA_FIM AS date) + 1",
        " ORDER BY C.DATA_ABATE, C.ID_ORDEM_COMPRA_GADO",
    };
}

int g_queryRows = 0, g_plainRows = 0;

// XARVO_BENCH_PLAN=1 prints the plans as measured; XARVO_BENCH_PLAN=timing prints instead
// the orders query's plan of one more run with the time of each node (not measured).
bool planWithTiming()
{
    const char *plan = std::getenv("XARVO_BENCH_PLAN");
    return plan && std::strcmp(plan, "timing") == 0;
}

void BM_OrdersQueryOnServer(benchmark::State &state)
{
    const QDate hoje = today();
    const auto bind = [&](Query &q) { purchase_orders::PesquisaOrdens::doPlanejador(1, 1, hoje).aplicar(q); };
    Explained e;
    for (auto _ : state) {
        e = explain(purchase_orders::ordensCompraSql(), bind);
        state.SetIterationTime(e.executionMs / 1000);
    }
    if (planWithTiming())
        std::printf("%s\n", explain(purchase_orders::ordensCompraSql(), bind, true).plan.toUtf8().constData());
    else if (std::getenv("XARVO_BENCH_PLAN"))
        std::printf("%s\n", e.plan.toUtf8().constData());
    if (e.executionMs < 0)
        state.SkipWithError("no execution time");
    if (e.plan.contains(QLatin1String("external")) || e.plan.contains(QLatin1String("Disk:")))
        state.SkipWithError("a sort of the orders query spilled to disk");
    static const QRegularExpression rows(QStringLiteral("^\\S.*actual (?:time=\\S+ )?rows=(\\d+)"));
    const auto m = rows.match(e.plan);
    g_queryRows = m.hasMatch() ? m.captured(1).toInt() : -1;
    if (g_queryRows < kOrders)
        state.SkipWithError("the orders query did not return every order");
}
BENCHMARK(BM_OrdersQueryOnServer)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

void BM_PlainIndexedSelect(benchmark::State &state)
{
    const QDate hoje = today();
    Explained e;
    for (auto _ : state) {
        e = explain(plainSelectSql(), [&](Query &q) {
            q.setParam(QStringLiteral("EMPRESA"), 1);
            q.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), 1);
            q.setParam(QStringLiteral("DATA_INICIO"), hoje.addDays(-14));
            q.setParam(QStringLiteral("DATA_FIM"), hoje.addDays(14));
        });
        state.SetIterationTime(e.executionMs / 1000);
    }
    if (std::getenv("XARVO_BENCH_PLAN"))
        std::printf("%s\n", e.plan.toUtf8().constData());
    if (!e.plan.contains(QLatin1String("Index")))
        state.SkipWithError("the plain SELECT used no index");
    static const QRegularExpression rows(QStringLiteral("^\\S.*actual (?:time=\\S+ )?rows=(\\d+)"));
    const auto m = rows.match(e.plan);
    g_plainRows = m.hasMatch() ? m.captured(1).toInt() : -1;
    if (g_plainRows < kOrders || g_plainRows != g_queryRows)
        state.SkipWithError("the plain SELECT did not return every order");
}
BENCHMARK(BM_PlainIndexedSelect)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_ms[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    double ms(const char *name) const
    {
        auto it = m_ms.find(name);
        return it == m_ms.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> m_ms;
};

void printRatio(const RatioReporter &r, const char *what, const char *ours, const char *base, double target)
{
    const double a = r.ms(ours), b = r.ms(base);
    if (a > 0 && b > 0)
        std::printf("%s: %.2f (target <= %.1f) %s\n", what, a / b, target, a / b <= target ? "ok" : "MISSED");
}

// Opens the planner on `orders` orders in a process of its own; its peak
// resident memory in kilobytes, -1 when it failed.
long peakOf(int orders)
{
    const std::string command = "\"" + g_self + "\" --orders=" + std::to_string(orders);
    FILE *child = popen(command.c_str(), "r");
    if (!child)
        return -1;
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, child))
        std::sscanf(line, "peak_kb %ld", &peak);
    return pclose(child) == 0 ? peak : -1;
}

int runChild(int orders)
{
    setUp(orders);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = openPlanner(orders);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long peak = peakKilobytes();
    tearDown();
    std::printf("open_ms %.0f\npeak_kb %ld\n", ms, peak);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    g_self = argv[0];
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--orders=", 9) == 0)
            return runChild(std::atoi(argv[i] + 9));
    }
    benchmark::Initialize(&argc, argv);
    setUp(kOrders);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "planner to first frame / psql orders query", "BM_PlannerOpenToFirstFrame",
               "BM_PsqlOrdersQuery", 1.5);
    printRatio(reporter, "orders query on the server / plain indexed SELECT of the period", "BM_OrdersQueryOnServer",
               "BM_PlainIndexedSelect", 2.0);
    tearDown();

    if (!std::getenv("XARVO_BENCH_NO_MEMORY")) {
        const long small = peakOf(2000), medium = peakOf(20000), large = peakOf(200000);
        std::printf("peak resident memory: %.1f MB at 2,000 orders, %.1f MB at 20,000, %.1f MB at 200,000"
                    " (target <= 300 at 200,000) %s\n",
                    small / 1024.0, medium / 1024.0, large / 1024.0,
                    large > 0 && large <= 300 * 1024 ? "ok" : "MISSED");
        if (small > 0 && large > 0) {
            const double perOrder = double(large - small) / (200000 - 2000);
            std::printf("memory per order: %.2f KB (target <= 1.0) %s\n", perOrder, perOrder <= 1.0 ? "ok" : "MISSED");
        }
    }
    benchmark::Shutdown();
    return 0;
}
