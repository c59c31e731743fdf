// A long listing written to PDF: layout and painting of 1,000 pages of
// simple detail rows. Reports pages per second.
#include "platform/report/report.h"
#include "platform/report/reportlayouter.h"
#include "platform/report/reportpainter.h"
#include "platform/report/tabledatasource.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace platform::report;

namespace {

constexpr int kPages = 1000;

// The report gets only the address of `data`, and layout is later given the report alone, so both
// must live together and a Listing must stay where it was built. `data` is declared first and is
// therefore destroyed last.
struct Listing {
    TableDataSource data{{"ID", "NOME", "DATA", "VALOR"}};
    Report report{"Listagem"};

    // The bands take 40 + 30 units and the margins 76, which with 976.52 for details makes
    // 1,122.52, the height of A4 at 96 units per inch. Changing a band height or margin changes
    // the rows per page, and the 48 in the loop must follow.
    Listing()
    {
        report.setMargins(QMarginsF(38, 38, 38, 38));
        report.setDataSource(&data);
        ReportBand& header = report.addBand(BandKind::PageHeader, 40);
        header.add(ReportElement::label("Titulo", {0, 0, 700, 20}, "Listagem de teste"));
        ReportBand& detail = report.addBand(BandKind::Detail, 20);
        detail.add(ReportElement::field("ID", {0, 0, 60, 18}, "ID", "000000"));
        detail.add(ReportElement::field("NOME", {70, 0, 300, 18}, "NOME"));
        detail.add(ReportElement::field("DATA", {380, 0, 90, 18}, "DATA", "DD/MM/YYYY"));
        // `add` returns the new element, so the alignment applies to VALOR alone.
        detail.add(ReportElement::field("VALOR", {480, 0, 120, 18}, "VALOR", "##,###,##0.00"))
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
        ReportBand& footer = report.addBand(BandKind::PageFooter, 30);
        footer.add(ReportElement::system("Pagina", {600, 5, 118, 18}, SystemData::PageNumberOfCount, "Pag.: "));
        // 976.52 units between header and footer hold 48 rows of 20
        for (int i = 0; i < kPages * 48; ++i)
            data.addRow({i + 1, QStringLiteral("Pecuarista %1").arg(i % 977), QDate(2026, 1, 1).addDays(i % 365),
                         (i % 100000) * 12.34});
    }
};

void BM_ThousandPagePdf(benchmark::State& state)
{
    // Filling the 48,000 rows happens before the loop and is not timed.
    Listing listing;
    QTemporaryDir dir;
    // Each iteration writes to the same path, and the directory goes away with `dir`.
    const QString path = dir.filePath("listagem.pdf");
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc = ReportLayouter::layout(listing.report);
        if (!ReportPainter::writePdf(doc, path)) {
            state.SkipWithError("PDF not written");
            // SkipWithError does not leave the function by itself, and the return also keeps the
            // counters unset.
            return;
        }
        pages += doc.pageCount();
    }
    // `pages` sums over the iterations: 3,000 pages in 3 iterations report 1,000.
    state.counters["pages"] = benchmark::Counter(pages / double(state.iterations()));
    // kIsRate divides the total by the elapsed time, wall-clock here because of UseRealTime: 3,000
    // pages in 6 s give 500.
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandPagePdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ThousandPageLayoutOnly(benchmark::State& state)
{
    Listing listing;
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc = ReportLayouter::layout(listing.report);
        // Nothing else reads the laid-out pages, so this keeps the compiler from dropping the
        // work.
        benchmark::DoNotOptimize(doc.pages.data());
        pages += doc.pageCount();
    }
    state.counters["pages_per_second"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandPageLayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. A value already set in the environment wins.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
