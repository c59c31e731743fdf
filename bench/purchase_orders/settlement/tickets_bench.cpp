// Weighing tickets rendered to text: pages per processor second of the
// whole path (layout, page model, text of the file) for four layouts, and
// of the last step alone (laid-out pages to the file's bytes), each against
// writing the same bytes line by line with a plain loop.
#include "ticketlots.h"

#include "purchase_orders/settlement/tickets/ticketprinting.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace purchase_orders::tickets;
using namespace purchase_orders::tickets::testing;

namespace {

constexpr int kPages = 10000;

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
    all.push_back({"layout_j", TicketLayout::J, false, slaughterOrderLot(600)});
    all.push_back({"layout_g", TicketLayout::G, true, weighingReportLot(1200)});
    return all;
}

TicketRequest request()
{
    TicketRequest r;
    r.lotId = kLot;
    r.companyCode = kCompany;
    return r;
}

/// One ticket to the bytes of its text file; returns its pages.
int renderOnce(Workload& w, std::string& bytes)
{
    const QString text = ticketText(w.layout, w.source, request(), w.file);
    const QByteArray utf8 = text.toUtf8();
    bytes.assign(utf8.constData(), size_t(utf8.size()));
    int lines = 0;
    for (char c : bytes)
        lines += c == '\n';
    return (lines + 65) / 66;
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

std::vector<std::string> splitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void BM_TicketPages(benchmark::State& state)
{
    std::vector<Workload> all = workloads();
    Workload& w = all.at(size_t(state.range(0)));
    std::string bytes;
    int64_t pages = 0;
    for (auto _ : state) {
        pages += renderOnce(w, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetLabel(w.name);
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TicketPages)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Processor time of this thread: the machine may be busy with other work.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// 10,000 pages of each workload through the ticket engine and through the
// plain loop, and the ratio between the two.
void report()
{
    std::printf("\n%-10s %14s %16s %8s\n", "layout", "pages/s", "plain loop p/s", "ratio");
    for (Workload& w : workloads()) {
        std::string bytes;
        int pages = 0;
        int tickets = 0;
        const double t0 = cpuSeconds();
        while (pages < kPages) {
            pages += renderOnce(w, bytes);
            ++tickets;
        }
        const double engine = cpuSeconds() - t0;

        const std::vector<std::string> lines = splitLines(bytes);
        std::string out;
        const double t1 = cpuSeconds();
        for (int i = 0; i < tickets; ++i) {
            plainLoop(lines, out);
            benchmark::DoNotOptimize(out.data());
        }
        const double plain = cpuSeconds() - t1;
        std::printf("%-10s %14.0f %16.0f %8.1f\n", w.name, pages / engine, pages / plain, engine / plain);
    }

    // The pages of a laid-out ticket turned into the bytes of its text file.
    FakeTicketSource source = manyCarcassesLot(600);
    platform::textprint::TextReport report;
    setTicketPage(report, TicketLayout::Default);
    report.open();
    ImprimeRomaneioPadrao(report, source, request());
    const int perTicket = report.pageCount();
    std::string bytes;
    int pages = 0;
    int tickets = 0;
    const double t0 = cpuSeconds();
    while (pages < kPages) {
        const QByteArray utf8 = report.toText().toUtf8();
        bytes.assign(utf8.constData(), size_t(utf8.size()));
        pages += perTicket;
        ++tickets;
    }
    const double text = cpuSeconds() - t0;
    const std::vector<std::string> lines = splitLines(bytes);
    std::string out;
    const double t1 = cpuSeconds();
    for (int i = 0; i < tickets; ++i) {
        plainLoop(lines, out);
        benchmark::DoNotOptimize(out.data());
    }
    const double plain = cpuSeconds() - t1;
    std::printf("%-10s %14.0f %16.0f %8.1f   (laid-out pages to text only)\n", "to text", pages / text,
                pages / plain, text / plain);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report();
    return 0;
}
