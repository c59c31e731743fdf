#pragma once

// What the check-digit code that works on eight or sixteen digits at a time
// shares (SSE2, which every x86-64 processor has; elsewhere the callers
// take their one-digit-at-a-time paths).

#if defined(__SSE2__)
#include <emmintrin.h>

namespace bank_slips {

// The sum of the four 32-bit lanes.
inline unsigned somaFaixas(__m128i v)
{
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return unsigned(_mm_cvtsi128_si32(v));
}

} // namespace bank_slips
#endif
