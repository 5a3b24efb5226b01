/*
 * Turns a prepared string into a plan of byte probes and runs that plan over the text.
 * PlanRareByte ranks the units and keeps the two with the lowest ranks, or leaves character units
 * to PlanByteSets. FindRareEnd shifts the wanted end position back to the first probe's place,
 * lets FindRareCandidate search from there by set, memchr or paired probes, and shifts the hit
 * forward again. Distance and gap are both measured from the first probe, so they must change
 * together with the choice of that probe.
 */
#include "engine/key_matcher_rare.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/key_matcher_compare.h"
#include "engine/key_string.h"

// Ranks only steer which units are probed, so a poor rank costs time but loses no hit. The switch
// must come before the letter range: 'e' gets 90 there, not the 50 of other lower-case letters.
int ByteFrequencyRank(unsigned char b) {
    if (b >= 0x81 && b <= 0x83) return 100;  // leads of kana and punctuation
    switch (b) {
    case ' ':
    case '\n':
    case '\r':
    case 'e':
    case 't':
    case 'a':
    case 'o':
    case 'i':
    case 'n':
    case 's':
    case 'r':
        return 90;
    default:
        break;
    }
    if (b >= 0x88 && b <= 0x9F) return 60;  // leads of kanji, frequent trails
    if (b >= 'a' && b <= 'z') return 50;
    if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) return 40;
    if (b >= 0xE0 && b <= 0xEA) return 30;
    return 20;
}

namespace {

bool HasIgnoredCharacters(const CKeyComparer& comparer) {
    const auto& bytes = comparer.IgnoredBytes();
    return !comparer.IgnoredPairs().empty() || std::find(bytes.begin(), bytes.end(), true) != bytes.end();
}

struct UnitProbe {
    bool usable = false;
    ByteProbe probe;
    int rank = 0;
};

// The probe for unit u: its one byte, or under ignore case a letter pair.
UnitProbe ProbeOfUnit(const KeyPreparedForm& form, const KeyMatchOptions& options, int u) {
    const unsigned byte = form.Row(0, u);
    const unsigned other = options.ignoreCase ? form.Row(1, u) : byte;
    // A one-byte probe cannot test such a value; the string can still be planned on its other
    // units.
    if (byte > 0xFF || other > 0xFF) return {};
    if (other == byte) {
        return {true, {static_cast<unsigned char>(byte), 0}, ByteFrequencyRank(static_cast<unsigned char>(byte))};
    }
    const unsigned lower = byte | 0x20;
    // 'K' (0x4B) and 'k' (0x6B) pass and give want 0x6B with fold 0x20. '[' (0x5B) and '{' (0x7B)
    // also differ by 0x20 but are no letters, so they are turned down.
    if ((byte ^ other) != 0x20 || lower < 'a' || lower > 'z') return {};
    // Both cases occur in the text: rank above the lower-case letter alone.
    return {true, {static_cast<unsigned char>(lower), 0x20}, ByteFrequencyRank(static_cast<unsigned char>(lower)) + 5};
}

// The bytes of a string each of whose units accepts exactly one byte;
// empty when one accepts more (another case, another width).
std::string LiteralOf(const KeyPreparedForm& form, const KeyMatchOptions& options) {
    std::string literal;
    for (int u = 0; u < form.unitCount; ++u) {
        const unsigned byte = form.Row(0, u);
        if (byte > 0xFF || (options.ignoreCase && form.Row(1, u) != byte)) return {};
        literal += static_cast<char>(byte);
    }
    return literal;
}

}  // namespace

RareBytePlan PlanRareByte(const KeyPreparedForm& form, const KeyMatchOptions& options, const CKeyComparer& comparer) {
    // Each of these lets a match vary in length or leaves nothing to probe, and then no byte has a
    // fixed distance from the end.
    if (form.unitCount == 0 || form.lastWildcard >= 0 || options.WidthFolding() || HasIgnoredCharacters(comparer)) {
        return {};
    }
    RareBytePlan sets;
    // Width folding is already ruled out, so character units here come from kana folding alone.
    if (options.CharacterUnits()) return PlanByteSets(form, sets) ? sets : RareBytePlan{};
    int best = -1, runnerUp = -1;
    UnitProbe bestProbe, runnerUpProbe;
    // The comparisons are strict, so on equal ranks the unit nearer the end stays. For "cat", t
    // (90) is best first and a (90) runner-up; then c (50) becomes best and t drops to runner-up,
    // pushing a out.
    for (int u = form.unitCount - 1; u >= 0; --u) {
        // A unit with a flag rules out the whole plan, not just itself as a probe, because the
        // distances of the units before it would no longer be fixed.
        if (form.flags[u] != kUnitFlagNone) return {};
        const UnitProbe candidate = ProbeOfUnit(form, options, u);
        if (!candidate.usable) continue;
        if (best < 0 || candidate.rank < bestProbe.rank) {
            runnerUp = best;
            runnerUpProbe = bestProbe;
            best = u;
            bestProbe = candidate;
        } else if (runnerUp < 0 || candidate.rank < runnerUpProbe.rank) {
            runnerUp = u;
            runnerUpProbe = candidate;
        }
    }
    if (best < 0) return {};
    RareBytePlan plan;
    plan.usable = true;
    plan.caseless = bestProbe.probe.fold != 0 || (runnerUp >= 0 && runnerUpProbe.probe.fold != 0);
    if (!plan.caseless || runnerUp < 0) {
        // memchr on one byte (or one caseless probe for a one-letter run),
        // the second byte tested where memchr stops.
        plan.first = plan.second = bestProbe.probe;
        plan.distance = form.unitCount - 1 - best;
        if (!plan.caseless) {
            // The rarest byte leads here wherever it stands, so the gap can be negative: in "ox" x
            // is best at unit 1 and o runner-up at unit 0, giving distance 0 and gap -1.
            if (runnerUp >= 0) {
                plan.second = runnerUpProbe.probe;
                plan.gap = runnerUp - best;
            }
            // Under ignore case the literal can be empty although neither probe folds: "a12" is
            // probed on its digits while the a still accepts two bytes. FindRareEnd then leaves
            // out the memcmp.
            plan.literal = LiteralOf(form, options);
        }
        return plan;
    }
    // Ordering the probes by place keeps the gap positive, which the paired search relies on: it
    // reads data[pos + gap] without a test for a negative index.
    const int early = std::min(best, runnerUp), late = std::max(best, runnerUp);
    plan.first = (early == best ? bestProbe : runnerUpProbe).probe;
    plan.second = (late == best ? bestProbe : runnerUpProbe).probe;
    plan.distance = form.unitCount - 1 - early;
    plan.gap = late - early;
    return plan;
}

std::ptrdiff_t FindRareCandidate(const unsigned char* data, std::ptrdiff_t from, std::ptrdiff_t last,
                                 const RareBytePlan& plan) {
    // A string longer than the text can make last zero or negative; stopping here also keeps the
    // length given to memchr positive.
    if (from >= last) return -1;
    if (plan.sets) return FindSetCandidate(data, from, last, plan);
    if (!plan.caseless) {
        // A second byte before the start of the buffer is left to the comparison.
        for (std::ptrdiff_t pos = from; pos < last; ++pos) {
            const void* found = std::memchr(data + pos, plan.first.want, static_cast<size_t>(last - pos));
            if (found == nullptr) return -1;
            pos = static_cast<const unsigned char*>(found) - data;
            if (pos + plan.gap < 0 || plan.second.Accepts(data[pos + plan.gap])) return pos;
        }
        return -1;
    }
    std::ptrdiff_t pos = from;
#ifdef __SSE2__
    const __m128i wantA = _mm_set1_epi8(static_cast<char>(plan.first.want));
    const __m128i foldA = _mm_set1_epi8(static_cast<char>(plan.first.fold));
    const __m128i wantB = _mm_set1_epi8(static_cast<char>(plan.second.want));
    const __m128i foldB = _mm_set1_epi8(static_cast<char>(plan.second.fold));
    // Sixteen bytes are read at pos and at pos + gap. Both loads stay inside the buffer because
    // last is size - distance and the gap is at most the distance.
    for (; pos + 16 <= last; pos += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + plan.gap));
        const __m128i hits =
            _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, foldA), wantA), _mm_cmpeq_epi8(_mm_or_si128(b, foldB), wantB));
        const int mask = _mm_movemask_epi8(hits);
        // The lowest set bit is the earliest position, so hits come in text order.
        if (mask != 0) return pos + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    // Takes the last positions, fewer than 16, or the whole range without SSE2.
    for (; pos < last; ++pos) {
        if (plan.first.Accepts(data[pos]) && plan.second.Accepts(data[pos + plan.gap])) return pos;
    }
    return -1;
}

std::ptrdiff_t FindRareEnd(const unsigned char* data, std::ptrdiff_t t, std::ptrdiff_t size, const RareBytePlan& plan) {
    const std::ptrdiff_t distance = plan.distance;
    const std::ptrdiff_t last = size - distance;  // the first probe's byte stands before this
    const auto length = static_cast<std::ptrdiff_t>(plan.literal.size());
    // For "cat" with distance 2 and t = 10 the search starts at 8; a hit there gives end 10 and
    // start 10 + 1 - 3 = 8.
    for (std::ptrdiff_t pos = std::max<std::ptrdiff_t>(t - distance, 0);;) {
        const std::ptrdiff_t found = FindRareCandidate(data, pos, last, plan);
        if (found < 0) return size;
        const std::ptrdiff_t end = found + distance;
        const std::ptrdiff_t start = end + 1 - length;
        // A string that would start before the buffer is left to the comparison.
        if (length == 0 || start < 0 || std::memcmp(data + start, plan.literal.data(), plan.literal.size()) == 0) {
            return end;
        }
        // Only the failed place is passed over, since the next candidate may overlap it.
        pos = found + 1;
    }
}
