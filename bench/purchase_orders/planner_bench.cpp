// Opening the planner on 20,000 orders, up to its first painted frame,
// against psql running the orders query alone (unaligned output to
// /dev/null), in one run. Prints the ratio
// (target <= 1.5) and the peak resident memory (target <= 150 MB).
// Needs XARVO_TEST_DSN (and PGPASSFILE), as the database tests do; run it
// with QT_QPA_PLATFORM=offscreen when there is no display.

#include "U_OrdemCompra.h"
#include "ordemcomprasql.h"

#include "database.h"

#include "platform/db/session.h"
#include "platform/db/sqlparser.h"
#include "platform/planner/dayplanner.h"

#include "testdatabase.h"

#include <QApplication>
#include <QDate>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using platform::db::Session;

namespace {

constexpr int kOrders = 20000;

xarvo::test::TestDatabase *g_db = nullptr;
std::unique_ptr<Session> g_session;
double g_plannerMs = 0;
double g_psqlMs = 0;

void setUp()
{
    g_db = new xarvo::test::TestDatabase("planner_bench");
    auto admin = Session::open(g_db->dsn());
    // 20,000 orders of the first line spread over the 29 days the planner shows.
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
        "ANALYZE;").arg(kOrders));
    g_session = Session::open(g_db->dsn("comprador"));
    g_session->exec(QStringLiteral("SET ROLE xarvo_user"));
    framework::setDataBase(g_session.get());
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_PlannerOpenToFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        purchase_orders::TF_OrdemCompra planner;
        planner.resize(1400, 800);
        planner.show();
        // grab() paints the whole window once, the planner grid included.
        const QPixmap frame = planner.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        if (planner.DBPlanner2().itemCount() < kOrders)
            state.SkipWithError("the planner did not load every order");
    }
}
BENCHMARK(BM_PlannerOpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_PsqlOrdersQuery(benchmark::State &state)
{
    // The orders query with the planner's own parameter values, prepared by
    // psql and printed to /dev/null.
    const auto parsed = platform::db::parseSql(purchase_orders::ordensCompraSql().join(QLatin1Char('\n')));
    const QDate hoje = g_session->scalar(QStringLiteral("SELECT current_date")).toDate();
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
    const std::string command = "psql -X -q -A \"" + g_db->dsn("comprador") + "\" -f " + file.toStdString() + " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("psql failed");
    }
    std::remove(file.toLocal8Bit().constData());
}
BENCHMARK(BM_PsqlOrdersQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const double ms = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("Planner") != std::string::npos)
                g_plannerMs = ms;
            else if (run.benchmark_name().find("Psql") != std::string::npos)
                g_psqlMs = ms;
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_psqlMs > 0)
        std::printf("planner to first frame / psql orders query: %.2f (target <= 1.5)\n", g_plannerMs / g_psqlMs);
    std::printf("peak resident memory: %.1f MB (target <= 150)\n", peakKilobytes() / 1024.0);
    framework::setDataBase(nullptr);
    g_session.reset();
    delete g_db;
    return 0;
}
