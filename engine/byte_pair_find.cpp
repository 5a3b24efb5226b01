/*
 * Finds the first place where two probe bytes match at a fixed distance, using the widest loop
 * available and then narrower ones for what remains. FindBytePair first handles places whose
 * partner would lie before the data, then passes one position, pos, through the AVX2, SSE2 and
 * byte loops. Each loop starts where the previous one stopped and returns the lowest match it
 * sees, so the first hit is the overall first.
 */
#include "engine/byte_pair_find.h"

#include "engine/avx2_gate.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(PELMOR_AVX2_LOOPS)
// The places of one 32-byte step: 0xFF where both probes accept.
template <bool kFold>
__attribute__((target("avx2"), always_inline)) inline __m256i PairBoth(const unsigned char* a, std::ptrdiff_t gap,
                                                                       __m256i wantA, __m256i foldA, __m256i wantB,
                                                                       __m256i foldB) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + gap));
    // Without folding the two OR operations would change nothing, so that instantiation omits
    // them.
    if constexpr (kFold) {
        x = _mm256_or_si256(x, foldA);
        y = _mm256_or_si256(y, foldB);
    }
    return _mm256_and_si256(_mm256_cmpeq_epi8(x, wantA), _mm256_cmpeq_epi8(y, wantB));
}

// Bit k of the mask stands for byte k, so the lowest set bit is the earliest place.
__attribute__((target("avx2"), always_inline)) inline unsigned MaskOf(__m256i both) {
    return static_cast<unsigned>(_mm256_movemask_epi8(both));
}

// Whole 128-byte rounds from pos (pos + gap >= 0), then 32-byte steps;
// the place found, or -1 with pos moved past the steps taken. Places
// before pos from `from` on were found empty before.
template <bool kFold>
__attribute__((target("avx2"))) std::ptrdiff_t FindWide(const unsigned char* data, std::ptrdiff_t from,
                                                        std::ptrdiff_t& pos, std::ptrdiff_t last, ByteProbe first,
                                                        ByteProbe second, std::ptrdiff_t gap) {
    const __m256i wantA = _mm256_set1_epi8(static_cast<char>(first.want));
    const __m256i foldA = _mm256_set1_epi8(static_cast<char>(first.fold));
    const __m256i wantB = _mm256_set1_epi8(static_cast<char>(second.want));
    const __m256i foldB = _mm256_set1_epi8(static_cast<char>(second.fold));
    // With pos 0 and last 300, rounds at 0 and 128 leave pos at 256, one 32-byte step takes it to
    // 288, and the final overlapping step covers 268 to 299.
    for (; pos + 128 <= last; pos += 128) {
        const unsigned char* a = data + pos;
        const __m256i b0 = PairBoth<kFold>(a, gap, wantA, foldA, wantB, foldB);
        const __m256i b1 = PairBoth<kFold>(a + 32, gap, wantA, foldA, wantB, foldB);
        const __m256i b2 = PairBoth<kFold>(a + 64, gap, wantA, foldA, wantB, foldB);
        const __m256i b3 = PairBoth<kFold>(a + 96, gap, wantA, foldA, wantB, foldB);
        // One test of the four combined results rejects a round without a match, the case this
        // loop is built for.
        if (MaskOf(_mm256_or_si256(_mm256_or_si256(b0, b1), _mm256_or_si256(b2, b3))) == 0) continue;
        const __m256i steps[] = {b0, b1, b2, b3};
        // Needs no bound: the combined mask was not zero, so one of the four steps has a bit. A
        // hit in step 2 at bit 5 gives pos + 69.
        for (int k = 0;; ++k) {
            if (const unsigned mask = MaskOf(steps[k]); mask != 0) return pos + 32 * k + __builtin_ctz(mask);
        }
    }
    for (; pos + 32 <= last; pos += 32) {
        const unsigned mask = MaskOf(PairBoth<kFold>(data + pos, gap, wantA, foldA, wantB, foldB));
        if (mask != 0) return pos + __builtin_ctz(mask);
    }
    // The last places in one step that ends at last and overlaps places
    // already found empty: any place it finds lies at pos or after.
    if (pos < last && last - 32 >= from) {
        const std::ptrdiff_t step = last - 32;
        const unsigned mask = MaskOf(PairBoth<kFold>(data + step, gap, wantA, foldA, wantB, foldB));
        // Everything up to last is now tested, so the later loops find nothing left to do. A range
        // under 32 places skips this step and leaves pos for them.
        pos = last;
        if (mask != 0) return step + __builtin_ctz(mask);
    }
    return -1;
}
#endif

#if defined(__SSE2__)
// Sixteen places at a time from pos (pos + gap >= 0), as FindWide.
std::ptrdiff_t FindNarrow(const unsigned char* data, std::ptrdiff_t& pos, std::ptrdiff_t last, ByteProbe first,
                          ByteProbe second, std::ptrdiff_t gap) {
    const __m128i wantA = _mm_set1_epi8(static_cast<char>(first.want));
    const __m128i foldA = _mm_set1_epi8(static_cast<char>(first.fold));
    const __m128i wantB = _mm_set1_epi8(static_cast<char>(second.want));
    const __m128i foldB = _mm_set1_epi8(static_cast<char>(second.fold));
    // Folding is applied unconditionally here, since OR with 0 leaves a byte as it was. Up to 15
    // places remain for the byte loop.
    for (; pos + 16 <= last; pos += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + gap));
        const __m128i hits =
            _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, foldA), wantA), _mm_cmpeq_epi8(_mm_or_si128(b, foldB), wantB));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return pos + __builtin_ctz(static_cast<unsigned>(mask));
    }
    return -1;
}
#endif

}  // namespace

std::ptrdiff_t FindBytePair(const unsigned char* data, std::ptrdiff_t from, std::ptrdiff_t last, ByteProbe first,
                            ByteProbe second, std::ptrdiff_t gap) {
    std::ptrdiff_t pos = from;
    // With gap -3 and from 0, places 0, 1 and 2 are judged by the first probe alone. The loops
    // below rely on pos + gap being at least 0.
    for (; pos < last && pos + gap < 0; ++pos) {
        if (first.Accepts(data[pos])) return pos;
    }
#if defined(PELMOR_AVX2_LOOPS)
    if (ProcessorHasAvx2()) {
        const bool fold = (first.fold | second.fold) != 0;
        // Taken after the loop above, not from `from`: the overlapping last step may go back as
        // far as start, and going further could read before data.
        const std::ptrdiff_t start = pos;
        const std::ptrdiff_t found = fold ? FindWide<true>(data, start, pos, last, first, second, gap)
                                          : FindWide<false>(data, start, pos, last, first, second, gap);
        if (found >= 0) return found;
    }
#endif
#if defined(__SSE2__)
    const std::ptrdiff_t found = FindNarrow(data, pos, last, first, second, gap);
    if (found >= 0) return found;
#endif
    for (; pos < last; ++pos) {
        if (first.Accepts(data[pos]) && second.Accepts(data[pos + gap])) return pos;
    }
    return -1;
}
