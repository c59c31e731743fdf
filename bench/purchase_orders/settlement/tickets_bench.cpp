// Weighing tickets rendered to text: pages per processor second of the
// whole path (layout, page model, the bytes of the text file) for each
// layout, and of the last step alone (laid-out pages to the file's bytes),
// each against writing the same bytes line by line with a plain loop
// (target: 50,000 pages/s for the default layout).
//
//     purchase_orders_tickets_bench [--pages=N] [layout ...]
//
// With layout names (default, file, layout_k, ...) only those are reported;
// --benchmark_filter=none skips the Google Benchmark runs.
#include "ticketlots.h"

#include "purchase_orders/settlement/tickets/ticketprinting.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace purchase_orders::tickets;
using namespace purchase_orders::tickets::testing;

namespace {

constexpr double kTargetPagesPerSecond = 50000;

struct Workload {
    const char* name;
    TicketLayout layout;
    bool file;
    FakeTicketSource source;
};

std::vector<Workload> workloads()
{
    std::vector<Workload> all;
    all.push_back({"default", TicketLayout::Default, false, manyCarcassesLot(600)});
    all.push_back({"file", TicketLayout::Default, true, manyCarcassesLot(600)});
    all.push_back({"layout_k", TicketLayout::K, false, manyCarcassesLot(600)});
    all.push_back({"layout_l", TicketLayout::L, false, manyCarcassesLot(600)});
    all.push_back({"layout_i", TicketLayout::I, false, slaughterOrderLot(600)});
    all.push_back({"layout_j", TicketLayout::J, false, slaughterOrderLot(600)});
    all.push_back({"layout_g", TicketLayout::G, false, weighingReportLot(1200)});
    all.push_back({"layout_g_file", TicketLayout::G, true, weighingReportLot(1200)});
    return all;
}

TicketRequest request()
{
    TicketRequest r;
    r.lotId = kLot;
    r.companyCode = kCompany;
    return r;
}

/// One ticket to the bytes of its text file.
QByteArray renderOnce(Workload& w)
{
    return ticketText(w.layout, w.source, request(), w.file).toUtf8();
}

/// Pages of a ticket file: every page but the last holds 66 lines.
int pagesOf(const QByteArray& bytes)
{
    const qsizetype lines = bytes.count('\n');
    return int((lines + 65) / 66);
}

std::vector<std::string> splitLines(const QByteArray& bytes)
{
    std::vector<std::string> lines;
    const std::string all(bytes.constData(), size_t(bytes.size()));
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find("\r\n", start);
        lines.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

/// The same bytes written line by line with a plain loop.
void plainLoop(const std::vector<std::string>& lines, std::string& out)
{
    out.clear();
    for (const std::string& line : lines) {
        out.append(line);
        out.append("\r\n");
    }
}

// Processor time of this thread: the machine may be busy with other work.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

/// Processor seconds of the plain loop writing \a tickets times the lines
/// of \a sample; false when it did not produce the same bytes.
bool plainSeconds(const QByteArray& sample, int tickets, double& seconds)
{
    const std::vector<std::string> lines = splitLines(sample);
    std::string out;
    size_t produced = 0;
    const double t0 = cpuSeconds();
    for (int i = 0; i < tickets; ++i) {
        plainLoop(lines, out);
        produced += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    seconds = cpuSeconds() - t0;
    return produced == size_t(sample.size()) * size_t(tickets)
           && std::memcmp(out.data(), sample.constData(), out.size()) == 0;
}

void BM_TicketPages(benchmark::State& state)
{
    std::vector<Workload> all = workloads();
    Workload& w = all.at(size_t(state.range(0)));
    const int perTicket = pagesOf(renderOnce(w));
    int64_t pages = 0;
    for (auto _ : state) {
        QByteArray bytes = renderOnce(w);
        benchmark::DoNotOptimize(bytes.data());
        pages += perTicket;
    }
    state.SetLabel(w.name);
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TicketPages)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

struct Options {
    int pages = 10000;
    std::vector<std::string> layouts;  // empty: all

    bool wants(const char* name) const
    {
        return layouts.empty() || std::find(layouts.begin(), layouts.end(), name) != layouts.end();
    }
};

void printRow(const char* name, int pages, qsizetype bytes, double engine, double plain, const char* note)
{
    std::printf("%-14s %7d %11lld %10.0f %12.0f %7.1f  %s\n", name, pages, static_cast<long long>(bytes),
                pages / engine, pages / plain, engine / plain, note);
}

/// The whole path of each layout for at least options.pages pages. False
/// when some ticket did not produce the bytes of the first one.
bool reportLayouts(const Options& options)
{
    bool ok = true;
    for (Workload& w : workloads()) {
        if (!options.wants(w.name))
            continue;
        const QByteArray sample = renderOnce(w);
        const int perTicket = pagesOf(sample);
        if (perTicket <= 0) {
            std::printf("%-14s produced no pages: FAILED\n", w.name);
            ok = false;
            continue;
        }
        int pages = 0;
        int tickets = 0;
        qsizetype produced = 0;
        bool same = true;
        const double t0 = cpuSeconds();
        while (pages < options.pages) {
            const QByteArray bytes = renderOnce(w);
            produced += bytes.size();
            same = same && bytes.size() == sample.size();
            pages += perTicket;
            ++tickets;
        }
        const double engine = cpuSeconds() - t0;
        double plain = 0;
        same = plainSeconds(sample, tickets, plain) && same && produced == sample.size() * tickets;
        const bool isTarget = std::strcmp(w.name, "default") == 0;
        const char* note = !same                                           ? "FAILED: bytes differ"
                           : !isTarget                                     ? ""
                           : pages / engine >= kTargetPagesPerSecond       ? "target >= 50000 ok"
                                                                           : "target >= 50000 MISSED";
        printRow(w.name, pages, produced, engine, plain, note);
        ok = ok && same;
    }
    return ok;
}

/// The pages of a laid-out ticket turned into the bytes of its text file.
bool reportToText(const Options& options)
{
    FakeTicketSource source = manyCarcassesLot(600);
    platform::textprint::TextReport report;
    setTicketPage(report, TicketLayout::Default);
    report.open();
    ImprimeRomaneioPadrao(report, source, request());
    const int perTicket = report.pageCount();
    const QByteArray sample = report.toText().toUtf8();
    int pages = 0;
    int tickets = 0;
    qsizetype produced = 0;
    const double t0 = cpuSeconds();
    while (pages < options.pages) {
        const QByteArray bytes = report.toText().toUtf8();
        produced += bytes.size();
        pages += perTicket;
        ++tickets;
    }
    const double text = cpuSeconds() - t0;
    double plain = 0;
    const bool same = plainSeconds(sample, tickets, plain) && produced == sample.size() * tickets;
    printRow("to text", pages, produced, text, plain,
             same ? "(laid-out pages to text only)" : "FAILED: bytes differ");
    return same;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pages=", 8) == 0)
            options.pages = std::max(1, std::atoi(argv[i] + 8));
        else
            options.layouts.emplace_back(argv[i]);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-14s %7s %11s %10s %12s %7s\n", "layout", "pages", "bytes", "pages/s", "plain p/s", "ratio");
    bool ok = reportLayouts(options);
    if (options.wants("to_text"))
        ok = reportToText(options) && ok;
    return ok ? 0 : 1;
}
