// Line feed counting, sixteen bytes at a time where SSE2 is available.
#include "engine/find_matcher_lines.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::size_t CountLineFeeds(const unsigned char* p, std::size_t n) {
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    // Sums of compare results are taken in bytes, so at most 255 rounds of
    // sixteen bytes go into one sum before it is folded into the count.
    while (n - i >= 16) {
        const std::size_t rounds = std::min<std::size_t>((n - i) / 16, 255);
        __m128i sums = _mm_setzero_si128();
        for (std::size_t r = 0; r < rounds; ++r, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(bytes, feed));
        }
        const __m128i wide = _mm_sad_epu8(sums, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(wide)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(wide, 8)));
    }
#endif
    for (; i < n; ++i) count += p[i] == '\n';
    return count;
}
