// Set probes of the rare-byte path for character units.
#include "engine/key_matcher_sets.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/key_matcher_rare.h"
#include "engine/key_string.h"

namespace {

struct UnitSet {
    ByteSetProbe probe;
    int width = 0;  // bytes every form of the unit takes
    int rank = 0;   // higher: its bytes are more common
};

// The set of last bytes of unit u's forms, or width 0 when its forms
// differ in length or it is no plain character.
UnitSet SetOfUnit(const KeyPreparedForm& form, int u) {
    UnitSet set;
    if (form.flags[u] != kUnitFlagNone) return set;
    for (int r = 0; r < form.rowCount; ++r) {
        const unsigned value = form.Row(r, u);
        // A zero means that this row has no form for the unit.
        if (value == 0) continue;
        const int width = value >= 256 ? 2 : 1;
        // Forms of one and of two bytes would put the units before this one at two possible
        // distances.
        if (set.width != 0 && width != set.width) return {};
        set.width = width;
        // Form values keep the second byte in the high half: 0x83 0x5D is stored as 0x5D83, so the
        // shift yields the last byte 0x5D.
        const auto last = static_cast<unsigned char>(value >= 256 ? value >> 8 : value);
        if (!set.probe.Accepts(last)) set.probe.bytes[set.probe.count++] = last;
        // Ranks add up over the forms, so a unit with more forms counts as more common: last bytes
        // 0x5D and 0xBC, at 20 each, give 40.
        set.rank += ByteFrequencyRank(last);
    }
    return set;
}

#ifdef __SSE2__
// Each byte of the set costs one comparison per block, and a byte position is 0xFF where one of
// them is equal. An empty set accepts nothing.
__m128i SetMask(const ByteSetProbe& probe, __m128i bytes) {
    __m128i mask = _mm_setzero_si128();
    for (int i = 0; i < probe.count; ++i) {
        mask = _mm_or_si128(mask, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(probe.bytes[i]))));
    }
    return mask;
}
#endif

}  // namespace

bool PlanByteSets(const KeyPreparedForm& form, RareBytePlan& plan) {
    if (form.unitCount == 0 || form.lastWildcard >= 0) return false;
    int best = -1, runnerUp = -1;
    int bestDistance = 0, runnerUpDistance = 0;
    UnitSet bestSet, runnerUpSet;
    int distance = 0;  // from the unit's last byte to the end of the match
    for (int u = form.unitCount - 1; u >= 0; --u) {
        const UnitSet set = SetOfUnit(form, u);
        // One unsuitable unit fails the whole string, even if two good ones were found, because
        // the distances are summed across all units. The plan has not been written to yet.
        if (set.width == 0) return false;
        if (best < 0 || set.rank < bestSet.rank) {
            runnerUp = best, runnerUpSet = bestSet, runnerUpDistance = bestDistance;
            best = u, bestSet = set, bestDistance = distance;
        } else if (runnerUp < 0 || set.rank < runnerUpSet.rank) {
            runnerUp = u, runnerUpSet = set, runnerUpDistance = distance;
        }
        // Added after the unit was ranked, and in bytes, not units: in a string of two-byte
        // characters the last unit has distance 0, the one before it 2, the next 4.
        distance += set.width;
    }
    // A single unit serves as both probes with gap 0, so the search needs no special case.
    if (runnerUp < 0) runnerUp = best, runnerUpSet = bestSet, runnerUpDistance = bestDistance;
    const bool bestFirst = bestDistance >= runnerUpDistance;  // the earlier byte is the first probe
    plan = RareBytePlan{};
    plan.usable = true;
    plan.sets = true;
    plan.firstSet = (bestFirst ? bestSet : runnerUpSet).probe;
    plan.secondSet = (bestFirst ? runnerUpSet : bestSet).probe;
    plan.distance = bestFirst ? bestDistance : runnerUpDistance;
    // The first probe has the larger distance, so the gap is never negative: distances 4 and 0
    // give distance 4 and gap 4.
    plan.gap = plan.distance - (bestFirst ? runnerUpDistance : bestDistance);
    return true;
}

// Expects a non-negative gap and data readable up to last - 1 + gap, as PlanByteSets and
// FindRareEnd arrange it; neither is tested here.
std::ptrdiff_t FindSetCandidate(const unsigned char* data, std::ptrdiff_t from, std::ptrdiff_t last,
                                const RareBytePlan& plan) {
    std::ptrdiff_t pos = from;
#ifdef __SSE2__
    for (; pos + 16 <= last; pos += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + plan.gap));
        const int mask = _mm_movemask_epi8(_mm_and_si128(SetMask(plan.firstSet, a), SetMask(plan.secondSet, b)));
        if (mask != 0) return pos + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    // Finishes the positions that do not fill a block of 16, with the same test byte by byte.
    for (; pos < last; ++pos) {
        if (plan.firstSet.Accepts(data[pos]) && plan.secondSet.Accepts(data[pos + plan.gap])) return pos;
    }
    return -1;
}
