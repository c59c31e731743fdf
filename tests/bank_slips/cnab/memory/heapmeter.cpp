#include "heapmeter.h"

#include <atomic>
#include <cerrno>
#include <malloc.h>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *__libc_memalign(size_t, size_t);
}

namespace {

// Signed: a block the C library allocated on a path not wrapped here and
// freed through free() takes the count below its start instead of wrapping
// it round; what the tests read are differences.
std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

void added(void *p)
{
    if (!p)
        return;
    const long long size = (long long)malloc_usable_size(p);
    const long long now = g_inUse.fetch_add(size) + size;
    long long seen = g_peak.load();
    while (now > seen && !g_peak.compare_exchange_weak(seen, now)) {
    }
}

void removed(void *p)
{
    if (p)
        g_inUse.fetch_sub((long long)malloc_usable_size(p));
}

} // namespace

extern "C" {

void *malloc(size_t size)
{
    void *p = __libc_malloc(size);
    added(p);
    return p;
}

void *calloc(size_t n, size_t size)
{
    void *p = __libc_calloc(n, size);
    added(p);
    return p;
}

void *realloc(void *old, size_t size)
{
    removed(old);
    void *p = __libc_realloc(old, size);
    if (p)
        added(p);
    else if (old && size != 0)
        added(old); // the old block stays when the new one could not be had
    return p;
}

void free(void *p)
{
    removed(p);
    __libc_free(p);
}

void *memalign(size_t alignment, size_t size)
{
    void *p = __libc_memalign(alignment, size);
    added(p);
    return p;
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void **out, size_t alignment, size_t size)
{
    *out = memalign(alignment, size);
    return *out ? 0 : ENOMEM;
}

} // extern "C"

namespace heapmeter {

long long inUse() { return g_inUse.load(); }
long long peak() { return g_peak.load(); }
void resetPeak() { g_peak.store(g_inUse.load()); }

} // namespace heapmeter
