#include "heapmeter.h"

#include <atomic>
#include <malloc.h>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *__libc_memalign(size_t, size_t);
}

namespace {

std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};

void added(void *p)
{
    if (!p)
        return;
    const std::size_t now = g_inUse.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t seen = g_peak.load();
    while (now > seen && !g_peak.compare_exchange_weak(seen, now)) {
    }
}

void removed(void *p)
{
    if (p)
        g_inUse.fetch_sub(malloc_usable_size(p));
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
    return *out ? 0 : 12; // ENOMEM
}

} // extern "C"

namespace heapmeter {

std::size_t inUse() { return g_inUse.load(); }
std::size_t peak() { return g_peak.load(); }
void resetPeak() { g_peak.store(g_inUse.load()); }

} // namespace heapmeter
