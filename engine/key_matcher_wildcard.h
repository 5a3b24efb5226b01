// CWildcardCandidates: the candidate ends of an expression that is one
// wildcard string, found forwards from one of its literal segments.
//
// The skip table holds only the tail of a wildcard string (the units after
// its last wildcard), so every place of the tail would start a backward
// comparison, most of them searching back to the line start for a head
// that is not there. A match contains each of its literal segments, and
// from the start of a segment to the end of the match only the units after
// it take bytes: the any-string never takes a line feed, so such a match
// spans at most k + 1 lines, k being the units after the segment that can
// take one (any-character, line break, a character unit of a line feed).
// The scanner therefore searches one segment forwards (the one with the
// rarest bytes, by the rare-byte probes of single-string mode, or by its own
// skip table where those do not apply), confirms each place by the same
// unit comparison, and offers as candidates only the skip table's places
// between such a segment and the (k + 1)-th line feed after it. Every end at
// which the full comparison can match lies in such a window, so the hits
// are exactly those of the skip loop; the comparison itself is unchanged.
//
// Used only when the whole expression is that one string (no NOT, no
// exclusion) and the method ignores no characters: an ignored byte may
// stand inside a segment, and with ignored line breaks nothing bounds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/key_matcher_options.h"
#include "engine/key_matcher_rare.h"
#include "engine/key_matcher_skip.h"
#include "engine/key_string.h"

class CKeyComparer;
class CScanBuffer;

class CWildcardCandidates {
public:
    // Null when `form` has no wildcard, the comparer ignores characters or
    // no literal segment can bound a match (see above). `skip` is the
    // scanner's table; it must outlive the result.
    static std::unique_ptr<CWildcardCandidates> Plan(const KeyPreparedForm& form, const KeyMatchOptions& options,
                                                     const CKeyComparer& comparer, const SkipTable& skip);

    // The first position from `t` on (t never decreasing within a block)
    // at which a match of the string may end, or a position at or past the
    // end of the buffer when there is none in this block.
    std::ptrdiff_t Next(CScanBuffer& buffer, std::ptrdiff_t t);

    // The units of the segment searched forwards (for tests).
    int SegmentFirst() const { return m_first; }
    int SegmentLast() const { return m_last; }

private:
    CWildcardCandidates(const CKeyComparer& comparer, const SkipTable& skip) : m_comparer(comparer), m_skip(skip) {}
    // The plan searching units first..last forwards (the counts after them not yet set).
    static std::unique_ptr<CWildcardCandidates> ForSegment(const KeyPreparedForm& form, int first, int last,
                                                           const KeyMatchOptions& options, const CKeyComparer& comparer,
                                                           const SkipTable& skip);

    // The end of the first place of the segment ending at or after `from`,
    // -1 when there is none in the buffer.
    std::ptrdiff_t FindSegment(CScanBuffer& buffer, std::ptrdiff_t from) const;
    bool SegmentEndsAt(CScanBuffer& buffer, std::ptrdiff_t end) const;
    // The window of the segment ending at `end`: the first position after
    // it at which the string can end, the (k + 1)-th line feed after it.
    void OpenWindow(const CScanBuffer& buffer, std::ptrdiff_t end);

    const CKeyComparer& m_comparer;
    const SkipTable& m_skip;
    int m_first = 0;
    int m_last = 0;
    KeyPreparedForm m_segment;  // units m_first..m_last as a string of their own
    RareBytePlan m_rare;        // its probes, when usable
    SkipTable m_segmentSkip{};  // else its own skip table
    int m_bytesAfter = 0;       // the fewest bytes the units after the segment take
    int m_lineFeedsAfter = 0;   // the units after the segment that can take a line feed

    // The current block, and how far the search has come in it.
    const CScanBuffer* m_buffer = nullptr;
    uint64_t m_generation = 0;
    std::ptrdiff_t m_searchFrom = 0;  // no segment place ending before this is left to use
    std::ptrdiff_t m_windowStart = 0;
    std::ptrdiff_t m_windowEnd = 0;  // the window is empty when start >= end
};
