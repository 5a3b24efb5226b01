/*
 * Plans a search for each string and merges their next possible ends into the earliest one.
 */
#include "engine/expression_probes.h"

#include <algorithm>

std::vector<RareBytePlan> PlanStringProbes(const std::vector<const KeyPreparedForm*>& forms,
                                           const KeyMatchOptions& options, const CKeyComparer& comparer) {
    std::vector<RareBytePlan> plans;
    for (const KeyPreparedForm* form : forms) {
        plans.push_back(PlanRareByte(*form, options, comparer));
        // One string without a plan would have its matches missed, so the empty result turns
        // probing off for all.
        if (!plans.back().usable) return {};
    }
    return plans;
}

std::ptrdiff_t CProbeCursor::Next(const unsigned char* data, std::ptrdiff_t t, std::ptrdiff_t size) {
    std::ptrdiff_t earliest = size;
    for (std::size_t s = 0; s < m_plans.size(); ++s) {
        // With stored ends 5 and 9 and t at 6, only the first string is searched again.
        if (m_next[s] < t) m_next[s] = FindRareEnd(data, t, size, m_plans[s]);
        earliest = std::min(earliest, m_next[s]);
    }
    // An alignment already past the block is carried into the next one.
    return std::max(earliest, t);
}
