#include "bsCobranca.h"
#include "testtitles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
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

void BM_CodigoBarraELinhaDigitavel(benchmark::State &state)
{
    std::vector<TbsTitulo> &all = titles();
    std::size_t i = 0;
    const std::size_t news0 = g_news, mallocs0 = g_mallocs;
    for (auto _ : state) {
        TbsTitulo &t = all[i];
        if (++i == all.size())
            i = 0;
        const TbsCobCodBar code = t.CodigoBarra();
        QString line = code.LinhaDigitavel();
        benchmark::DoNotOptimize(line);
    }
    const double n = double(state.iterations());
    state.counters["titles_per_second"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["allocs_per_title"] = double(g_mallocs - mallocs0 + g_news - news0) / n;
    state.counters["new_per_title"] = double(g_news - news0) / n;
}
BENCHMARK(BM_CodigoBarraELinhaDigitavel)->Iterations(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
