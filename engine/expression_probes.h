// The candidate ends of expression mode, found by every string's own
// rare-byte probes (engine/key_matcher_rare.h) instead of one skip table
// shared by all strings.
//
// A candidate end where no string of the expression matches changes
// nothing, as long as no keyword is true with all its strings absent: all
// its strings mismatch there, so no keyword hits, and the states stay as
// they were. The ends where some string matches are a subset of the ends
// its probes accept. So scanning only those, in order, gives exactly the
// hits of scanning every end the skip table stops at.
//
// The plans are built once per matcher and only read while scanning; the
// cursor, one per file scan, keeps the next end of each string in the
// current block and gives the earliest.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/key_matcher_options.h"
#include "engine/key_matcher_rare.h"

struct KeyPreparedForm;
class CKeyComparer;

// A plan for each string, or none when one string has no usable plan
// (wildcards, width folding, ignored characters).
std::vector<RareBytePlan> PlanStringProbes(const std::vector<const KeyPreparedForm*>& forms,
                                           const KeyMatchOptions& options, const CKeyComparer& comparer);

class CProbeCursor {
public:
    explicit CProbeCursor(const std::vector<RareBytePlan>& plans) : m_plans(plans), m_next(plans.size(), -1) {}

    bool Usable() const { return !m_plans.empty(); }

    // A new block: the ends found in the previous one are forgotten.
    void StartBlock() { m_next.assign(m_next.size(), -1); }

    // The earliest end in [t, size) where some string's probes accept the
    // text; when there is none, size or t if that is larger.
    std::ptrdiff_t Next(const unsigned char* data, std::ptrdiff_t t, std::ptrdiff_t size);

private:
    const std::vector<RareBytePlan>& m_plans;
    std::vector<std::ptrdiff_t> m_next;  // per string: its next end in this block, -1 before the first search
};
