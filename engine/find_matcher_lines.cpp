// Line feed counting, 128 bytes at a time where the processor has AVX2
// (chosen when the program runs) and then 32, else sixteen where SSE2 is
// available.
#include "engine/find_matcher_lines.h"

#include "engine/avx2_gate.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Sums of compare results are taken in bytes, so at most 255 rounds go
// into one sum before it is folded into the count.
constexpr std::size_t kRoundsPerSum = 255;

#if defined(PELMOR_AVX2_LOOPS)
// The bytes of four 32-byte compare results summed into 64-bit lanes.
__attribute__((target("avx2"))) __m256i SumRound(__m256i a, __m256i b, __m256i c, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_add_epi64(_mm256_add_epi64(_mm256_sad_epu8(a, zero), _mm256_sad_epu8(b, zero)),
                            _mm256_add_epi64(_mm256_sad_epu8(c, zero), _mm256_sad_epu8(d, zero)));
}

// Counts the line feeds of whole 128-byte rounds from p[i], moving i past
// them.
__attribute__((target("avx2"))) std::size_t CountWide(const unsigned char* p, std::size_t n, std::size_t& i) {
    constexpr std::size_t kRound = 128;
    const __m256i feed = _mm256_set1_epi8('\n');
    __m256i total = _mm256_setzero_si256();
    while (n - i >= kRound) {
        const std::size_t rounds = std::min<std::size_t>((n - i) / kRound, kRoundsPerSum);
        __m256i s0 = _mm256_setzero_si256();
        __m256i s1 = s0;
        __m256i s2 = s0;
        __m256i s3 = s0;
        for (std::size_t r = 0; r < rounds; ++r, i += kRound) {
            const auto* at = reinterpret_cast<const __m256i*>(p + i);
            s0 = _mm256_sub_epi8(s0, _mm256_cmpeq_epi8(_mm256_loadu_si256(at), feed));
            s1 = _mm256_sub_epi8(s1, _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 1), feed));
            s2 = _mm256_sub_epi8(s2, _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 2), feed));
            s3 = _mm256_sub_epi8(s3, _mm256_cmpeq_epi8(_mm256_loadu_si256(at + 3), feed));
        }
        total = _mm256_add_epi64(total, SumRound(s0, s1, s2, s3));
    }
    return static_cast<std::size_t>(_mm256_extract_epi64(total, 0)) +
           static_cast<std::size_t>(_mm256_extract_epi64(total, 1)) +
           static_cast<std::size_t>(_mm256_extract_epi64(total, 2)) +
           static_cast<std::size_t>(_mm256_extract_epi64(total, 3));
}

// Counts the line feeds of p[i, n) (n at least 32) 32 bytes at a time;
// the last bytes are counted from the 32 that end at n, without those
// before i.
__attribute__((target("avx2,popcnt"))) std::size_t CountRest(const unsigned char* p, std::size_t n, std::size_t i) {
    const __m256i feed = _mm256_set1_epi8('\n');
    std::size_t count = 0;
    for (; n - i >= 32; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        count += static_cast<std::size_t>(
            __builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, feed)))));
    }
    if (i < n) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + n - 32));
        const auto feeds = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, feed)));
        count += static_cast<std::size_t>(__builtin_popcount(feeds >> (32 - (n - i))));
    }
    return count;
}
#endif

}  // namespace

std::size_t CountLineFeeds(const unsigned char* p, std::size_t n) {
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(PELMOR_AVX2_LOOPS)
    if (ProcessorHasAvx2()) {
        count += CountWide(p, n, i);
        if (n >= 32) {
            return count + CountRest(p, n, i);
        }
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
