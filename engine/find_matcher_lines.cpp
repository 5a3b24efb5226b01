// Line feed counting, sixty-four bytes at a time where the processor has
// AVX2 (chosen when the program runs), else sixteen where SSE2 is available.
#include "engine/find_matcher_lines.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PELMOR_COUNT_AVX2 1
#endif

namespace {

// Sums of compare results are taken in bytes, so at most 255 rounds go
// into one sum before it is folded into the count.
constexpr std::size_t kRoundsPerSum = 255;

#if defined(PELMOR_COUNT_AVX2)
// Counts the line feeds of whole 64-byte rounds from p[i], moving i past them.
__attribute__((target("avx2"))) std::size_t CountWide(const unsigned char* p, std::size_t n, std::size_t& i) {
    const __m256i feed = _mm256_set1_epi8('\n');
    const __m256i zero = _mm256_setzero_si256();
    std::size_t count = 0;
    while (n - i >= 64) {
        const std::size_t rounds = std::min<std::size_t>((n - i) / 64, kRoundsPerSum);
        __m256i low = zero;
        __m256i high = zero;
        for (std::size_t r = 0; r < rounds; ++r, i += 64) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
            low = _mm256_sub_epi8(low, _mm256_cmpeq_epi8(a, feed));
            high = _mm256_sub_epi8(high, _mm256_cmpeq_epi8(b, feed));
        }
        const __m256i sums = _mm256_add_epi64(_mm256_sad_epu8(low, zero), _mm256_sad_epu8(high, zero));
        count += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
    }
    return count;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

}  // namespace

std::size_t CountLineFeeds(const unsigned char* p, std::size_t n) {
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(PELMOR_COUNT_AVX2)
    if (HasAvx2()) {
        count += CountWide(p, n, i);
    }
#endif
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    while (n - i >= 16) {
        const std::size_t rounds = std::min<std::size_t>((n - i) / 16, kRoundsPerSum);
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
