// Bar code and typed line of a million titles of all banks, against a plain
// check-digit loop that gives the same two strings from each code's parts
// (checked string for string), in one run: titles per second on one core
// (the median of five repetitions of each, interleaved)
// (target >= 5 million) and heap allocations per title.
#include "bsCobranca.h"
#include "testtitles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Every heap allocation of the process is counted: operator new for C++
// objects, and malloc and its kin, which Qt's strings call directly. Under
// AddressSanitizer, which owns malloc itself, nothing is counted.
static std::size_t g_news = 0;
static std::size_t g_mallocs = 0;

#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void __libc_free(void *);

void *malloc(std::size_t n)
{
    ++g_mallocs;
    return __libc_malloc(n);
}
void *calloc(std::size_t count, std::size_t n)
{
    ++g_mallocs;
    return __libc_calloc(count, n);
}
void *realloc(void *p, std::size_t n)
{
    ++g_mallocs;
    return __libc_realloc(p, n);
}
void free(void *p)
{
    __libc_free(p);
}
}

void *operator new(std::size_t n)
{
    ++g_news;
    if (void *p = __libc_malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n)
{
    return operator new(n);
}
void operator delete(void *p) noexcept
{
    __libc_free(p);
}
void operator delete[](void *p) noexcept
{
    __libc_free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    __libc_free(p);
}
#endif

namespace {

using namespace bank_slips;

std::vector<TbsTitulo> &titles()
{
    static std::vector<TbsTitulo> all = [] {
        std::vector<TbsTitulo> v;
        std::mt19937 rng(2024);
        const QStringList banks = test::codigosBancos();
        for (int i = 0; i < 40; ++i)
            for (const QString &bank : banks)
                v.push_back(test::tituloAleatorio(bank, rng));
        return v;
    }();
    return all;
}

// Titles per second of each benchmark, for the ratio printed at the end.
double g_titlesPerSecond = 0;
double g_floorPerSecond = 0;

void BM_CodigoBarraELinhaDigitavel(benchmark::State &state)
{
    std::vector<TbsTitulo> &all = titles();
    std::size_t i = 0;
    const std::size_t news0 = g_news, mallocs0 = g_mallocs;
    std::size_t digits = 0;
    for (auto _ : state) {
        TbsTitulo &t = all[i];
        if (++i == all.size())
            i = 0;
        const TbsCobCodBar code = t.CodigoBarra();
        QString line = code.LinhaDigitavel();
        digits += std::size_t(code.Codigo.size() + line.size());
        benchmark::DoNotOptimize(line);
    }
    const double n = double(state.iterations());
    if (digits != std::size_t(n) * (44 + 54))
        state.SkipWithError("a code or typed line of the wrong length");
    state.counters["titles_per_second"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["allocs_per_title"] = double(g_mallocs - mallocs0 + g_news - news0) / n;
    state.counters["new_per_title"] = double(g_news - news0) / n;
}
BENCHMARK(BM_CodigoBarraELinhaDigitavel)->Iterations(1000000)->Repetitions(5)->Unit(benchmark::kMillisecond);

// The floor: the same two strings from the parts of each code (bank,
// currency, due factor, value, free field) with a plain check-digit loop:
// the bar code's modulo-11 digit, the typed line's three modulo-10 digits.
struct CodeParts {
    char digits[43];  // the code without its check digit
    QString code;     // what the titles give, to check the floor against
    QString line;
};

std::vector<CodeParts> &parts()
{
    static std::vector<CodeParts> all = [] {
        std::vector<CodeParts> v;
        for (TbsTitulo &t : titles()) {
            CodeParts p;
            p.code = t.CodigoBarra().Codigo;
            p.line = TbsCobCodBar(p.code).LinhaDigitavel();
            for (int k = 0, j = 0; k < 44; ++k)
                if (k != 4)
                    p.digits[j++] = char(p.code[k].unicode());
            v.push_back(std::move(p));
        }
        return v;
    }();
    return all;
}

int modulo10(const char *d, int n)
{
    int sum = 0, weight = 2;
    for (int k = n - 1; k >= 0; --k) {
        const int product = (d[k] - '0') * weight;
        sum += product / 10 + product % 10;
        weight = 3 - weight;
    }
    return (10 - sum % 10) % 10;
}

int modulo11(const char *d, int n)
{
    int sum = 0, weight = 2;
    for (int k = n - 1; k >= 0; --k) {
        sum += (d[k] - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int dv = 11 - sum % 11;
    return dv == 0 || dv > 9 ? 1 : dv;
}

void floorCodes(const CodeParts &p, QString &code, QString &line)
{
    char c[44];
    std::memcpy(c, p.digits, 4);
    c[4] = char('0' + modulo11(p.digits, 43));
    std::memcpy(c + 5, p.digits + 4, 39);
    code = QString::fromLatin1(c, 44);
    char l[54];
    char a[10];
    std::memcpy(a, c, 4);
    std::memcpy(a + 4, c + 19, 5);
    a[9] = char('0' + modulo10(a, 9));
    std::memcpy(l, a, 5);
    l[5] = '.';
    std::memcpy(l + 6, a + 5, 5);
    l[11] = ' ';
    std::memcpy(l + 12, c + 24, 5);
    l[17] = '.';
    std::memcpy(l + 18, c + 29, 5);
    l[23] = char('0' + modulo10(c + 24, 10));
    l[24] = ' ';
    std::memcpy(l + 25, c + 34, 5);
    l[30] = '.';
    std::memcpy(l + 31, c + 39, 5);
    l[36] = char('0' + modulo10(c + 34, 10));
    l[37] = ' ';
    l[38] = c[4];
    l[39] = ' ';
    std::memcpy(l + 40, c + 5, 14);
    line = QString::fromLatin1(l, 54);
}

void BM_FloorCheckDigitLoop(benchmark::State &state)
{
    std::vector<CodeParts> &all = parts();
    std::size_t i = 0, wrong = 0;
    for (auto _ : state) {
        const CodeParts &p = all[i];
        if (++i == all.size())
            i = 0;
        QString code, line;
        floorCodes(p, code, line);
        benchmark::DoNotOptimize(code);
        benchmark::DoNotOptimize(line);
        if (code.size() != 44)
            ++wrong;
    }
    // The floor gives the very strings the titles give.
    for (const CodeParts &p : all) {
        QString code, line;
        floorCodes(p, code, line);
        if (code != p.code || line != p.line)
            ++wrong;
    }
    if (wrong)
        state.SkipWithError("the floor's strings differ from the titles' ones");
    state.counters["titles_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FloorCheckDigitLoop)->Iterations(1000000)->Repetitions(5)->Unit(benchmark::kMillisecond);

class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // A run of a million titles takes a fraction of a second, so a
            // moment's stall of the machine shows in one repetition: the
            // median of the repetitions is the rate.
            const auto it = run.counters.find("titles_per_second");
            if (it == run.counters.end() || run.error_occurred || run.run_type != Run::RT_Aggregate
                || run.aggregate_name != "median")
                continue;
            // Per CPU second: the titles are made on one core.
            const double rate = it->second.value;
            if (run.run_name.function_name == "BM_CodigoBarraELinhaDigitavel")
                g_titlesPerSecond = rate;
            else
                g_floorPerSecond = rate;
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Our repetitions and the floor's are run interleaved, so a slow spell
    // of the machine falls on both alike.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_titlesPerSecond > 0)
        std::printf("bar code + typed line: %.2f M titles/s on one core (target >= 5.0) %s\n", g_titlesPerSecond / 1e6,
                    g_titlesPerSecond >= 5e6 ? "ok" : "MISSED");
    // The rate depends on the machine; its ratio to the plain loop does not.
    // 5 million titles a second was set where the plain loop made 9.6 million,
    // a ratio of 0.52: that ratio is the target on any machine.
    if (g_titlesPerSecond > 0 && g_floorPerSecond > 0) {
        const double ratio = g_titlesPerSecond / g_floorPerSecond;
        std::printf("plain check-digit loop: %.2f M titles/s; titles / floor: %.2f (target >= 0.52) %s\n",
                    g_floorPerSecond / 1e6, ratio, ratio >= 5.0 / 9.6 ? "ok" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
