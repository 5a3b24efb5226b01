#include "engine/key_matcher_rare.h"

#include <algorithm>

#include "engine/key_matcher_compare.h"
#include "engine/key_string.h"

namespace {

// A rough frequency rank of a byte in Japanese text (higher: more common).
int FrequencyRank(unsigned char b) {
    if (b >= 0x81 && b <= 0x83) return 100;  // leads of kana and punctuation
    switch (b) {
    case ' ': case '\n': case '\r': case 'e': case 't': case 'a': case 'o': case 'i': case 'n': case 's': case 'r':
        return 90;
    default:
        break;
    }
    if (b >= 0x88 && b <= 0x9F) return 60;   // leads of kanji, frequent trails
    if (b >= 'a' && b <= 'z') return 50;
    if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) return 40;
    if (b >= 0xE0 && b <= 0xEA) return 30;
    return 20;
}

bool HasIgnoredCharacters(const CKeyComparer& comparer) {
    const auto& bytes = comparer.IgnoredBytes();
    return !comparer.IgnoredPairs().empty() || std::find(bytes.begin(), bytes.end(), true) != bytes.end();
}

}  // namespace

RareBytePlan PlanRareByte(const KeyPreparedForm& form, const KeyMatchOptions& options, const CKeyComparer& comparer) {
    RareBytePlan plan;
    if (form.unitCount == 0 || form.lastWildcard >= 0 || options.WidthFolding() || HasIgnoredCharacters(comparer)) {
        return plan;
    }
    int bestRank = 1000;
    for (int u = form.unitCount - 1; u >= 0; --u) {
        if (form.flags[u] != kUnitFlagNone) return RareBytePlan{};
        const unsigned byte = form.Row(0, u);
        if (options.ignoreCase && form.Row(1, u) != byte) continue;
        const int rank = FrequencyRank(static_cast<unsigned char>(byte));
        if (rank < bestRank) {
            bestRank = rank;
            plan = {true, static_cast<unsigned char>(byte), form.unitCount - 1 - u};
        }
    }
    return plan;
}
