#include "engine/key_matcher_rare.h"

#include <algorithm>
#include <cstring>

#include "engine/byte_pair_find.h"
#include "engine/key_matcher_compare.h"
#include "engine/key_string.h"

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
    if (b >= 0x9F && b <= 0xF1) return 60;  // trails of hiragana (particles among them)
    if (b >= 'a' && b <= 'z') return 50;
    if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) return 40;
    if (b >= 0xE0 && b <= 0xEA) return 30;
    return 20;
}

namespace {

// Below this frequency rank a byte is rare enough in text for memchr on
// it alone to beat the pair search (few false places where it stops).
constexpr int kMemchrRank = 40;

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
    if (byte > 0xFF || other > 0xFF) return {};
    if (other == byte) {
        return {true, {static_cast<unsigned char>(byte), 0}, ByteFrequencyRank(static_cast<unsigned char>(byte))};
    }
    const unsigned lower = byte | 0x20;
    if ((byte ^ other) != 0x20 || lower < 'a' || lower > 'z') return {};
    // Both cases occur in the text: rank above the lower-case letter alone.
    return {true, {static_cast<unsigned char>(lower), 0x20}, ByteFrequencyRank(static_cast<unsigned char>(lower)) + 5};
}

// The bytes of a string each of whose units accepts one byte or, under
// ignore case, a letter in either case (its lower case with fold 0x20);
// nothing when a unit accepts other bytes (another width).
void SetLiteral(const KeyPreparedForm& form, const KeyMatchOptions& options, RareBytePlan& plan) {
    std::string literal, fold;
    for (int u = 0; u < form.unitCount; ++u) {
        const unsigned byte = form.Row(0, u);
        const unsigned other = options.ignoreCase ? form.Row(1, u) : byte;
        if (byte > 0xFF || other > 0xFF) return;
        const unsigned lower = byte | 0x20;
        const bool letter = (byte ^ other) == 0x20 && lower >= 'a' && lower <= 'z';
        if (other != byte && !letter) return;
        literal += static_cast<char>(other == byte ? byte : lower);
        fold += static_cast<char>(other == byte ? 0 : 0x20);
    }
    plan.literal = std::move(literal);
    if (fold.find(static_cast<char>(0x20)) != std::string::npos) plan.literalFold = std::move(fold);
}

}  // namespace

RareBytePlan PlanRareByte(const KeyPreparedForm& form, const KeyMatchOptions& options, const CKeyComparer& comparer) {
    if (form.unitCount == 0 || form.lastWildcard >= 0 || options.WidthFolding() || HasIgnoredCharacters(comparer)) {
        return {};
    }
    RareBytePlan sets;
    if (options.CharacterUnits()) return PlanByteSets(form, sets) ? sets : RareBytePlan{};
    int best = -1, runnerUp = -1;
    UnitProbe bestProbe, runnerUpProbe;
    for (int u = form.unitCount - 1; u >= 0; --u) {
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
        // The two rarest bytes, wherever they stand (or one caseless probe
        // for a one-letter run); memchr on a rare first byte.
        plan.first = plan.second = bestProbe.probe;
        plan.distance = form.unitCount - 1 - best;
        if (!plan.caseless) {
            plan.byMemchr = bestProbe.rank < kMemchrRank;
            if (runnerUp >= 0) {
                plan.second = runnerUpProbe.probe;
                plan.gap = runnerUp - best;
            }
        }
        SetLiteral(form, options, plan);
        return plan;
    }
    const int early = std::min(best, runnerUp), late = std::max(best, runnerUp);
    plan.first = (early == best ? bestProbe : runnerUpProbe).probe;
    plan.second = (late == best ? bestProbe : runnerUpProbe).probe;
    plan.distance = form.unitCount - 1 - early;
    plan.gap = late - early;
    SetLiteral(form, options, plan);
    return plan;
}

std::ptrdiff_t FindRareCandidate(const unsigned char* data, std::ptrdiff_t from, std::ptrdiff_t last,
                                 const RareBytePlan& plan) {
    if (from >= last) return -1;
    if (plan.sets) return FindSetCandidate(data, from, last, plan);
    if (!plan.byMemchr) return FindBytePair(data, from, last, plan.first, plan.second, plan.gap);
    // A second byte before the start of the buffer is left to the comparison.
    for (std::ptrdiff_t pos = from; pos < last; ++pos) {
        const void* found = std::memchr(data + pos, plan.first.want, static_cast<size_t>(last - pos));
        if (found == nullptr) return -1;
        pos = static_cast<const unsigned char*>(found) - data;
        if (pos + plan.gap < 0 || plan.second.Accepts(data[pos + plan.gap])) return pos;
    }
    return -1;
}

bool LiteralStandsAt(const unsigned char* at, const RareBytePlan& plan) {
    const std::string& literal = plan.literal;
    if (plan.literalFold.empty()) return std::memcmp(at, literal.data(), literal.size()) == 0;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (static_cast<char>(at[i] | static_cast<unsigned char>(plan.literalFold[i])) != literal[i]) return false;
    }
    return true;
}

std::ptrdiff_t FindRareEnd(const unsigned char* data, std::ptrdiff_t t, std::ptrdiff_t size, const RareBytePlan& plan) {
    const std::ptrdiff_t distance = plan.distance;
    const std::ptrdiff_t last = size - distance;  // the first probe's byte stands before this
    const auto length = static_cast<std::ptrdiff_t>(plan.literal.size());
    for (std::ptrdiff_t pos = std::max<std::ptrdiff_t>(t - distance, 0);;) {
        const std::ptrdiff_t found = FindRareCandidate(data, pos, last, plan);
        if (found < 0) return size;
        const std::ptrdiff_t end = found + distance;
        const std::ptrdiff_t start = end + 1 - length;
        // A string that would start before the buffer is left to the comparison.
        if (length == 0 || start < 0 || LiteralStandsAt(data + start, plan)) {
            return end;
        }
        pos = found + 1;
    }
}
