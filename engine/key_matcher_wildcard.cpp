// Candidate ends of a wildcard string, found forwards from a segment.
#include "engine/key_matcher_wildcard.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/find_matcher_buffer.h"
#include "engine/key_matcher_compare.h"

namespace {

constexpr unsigned kLineFeedByte = '\n';

// True if even one byte or pair is ignored; Plan then gives no candidates and the caller has to do
// without them.
bool IgnoresCharacters(const CKeyComparer& comparer) {
    if (!comparer.IgnoredPairs().empty()) return true;
    for (const bool ignored : comparer.IgnoredBytes()) {
        if (ignored) return true;
    }
    return false;
}

// Whether unit u can take a line feed: an any-character, a line break, or
// a character unit with a line feed among its forms (written as \x0a).
bool TakesLineFeed(const KeyPreparedForm& form, int u) {
    const uint16_t flags = form.flags[u];
    if (flags == kUnitFlagAnyString) return false;
    // Counting a unit that never takes a line feed only widens the window, while missing one that
    // does could close it before a possible end.
    if (flags != kUnitFlagNone) return true;
    for (int r = 0; r < form.rowCount; ++r) {
        const unsigned value = form.Row(r, u);
        if (value == kLineFeedByte ||
            (value >= 256 && ((value & 0xFF) == kLineFeedByte || (value >> 8) == kLineFeedByte)))
            return true;
    }
    return false;
}

// Units first..last of `form` as a string without wildcards.
KeyPreparedForm SegmentForm(const KeyPreparedForm& form, int first, int last, bool characterUnits) {
    KeyPreparedForm segment;
    const int32_t count = last - first + 1;
    segment.unitCount = segment.sourceLength = count;
    segment.rowCount = form.rowCount;
    segment.flags.assign(count + 1, kUnitFlagNone);
    segment.rows.resize(static_cast<std::size_t>(form.rowCount) * count);
    for (int r = 0; r < form.rowCount; ++r) {
        // The rows lie one after another with `count` values each, so the offset uses the
        // segment's length and not that of the whole form.
        for (int u = 0; u < count; ++u) segment.rows[r * count + u] = form.Row(r, first + u);
    }
    // Has to be set before MinTailBytes, which counts from the unit after it; -1 makes it count
    // the whole segment.
    segment.lastWildcard = -1;
    segment.tailLength = MinTailBytes(segment, characterUnits);
    return segment;
}

// How costly a segment is to search: by the frequency of its probe bytes,
// else (no probes apply) by its length, always after any with probes.
int SearchCost(const KeyPreparedForm& segment, const RareBytePlan& plan) {
    constexpr int kSetProbeCost = 100;
    constexpr int kWithoutProbes = 1000;
    // The lowest cost wins, so among segments without probes the longer one is preferred: 12 bytes
    // cost 988, 3 bytes cost 997.
    if (!plan.usable) return kWithoutProbes - segment.tailLength;
    if (plan.sets) return kSetProbeCost;
    return ByteFrequencyRank(plan.first.want) + ByteFrequencyRank(plan.second.want);
}

// The start of the line `lines` line feeds before the one holding t (a
// line feed at t counts as the first): no place ending at or after t lies
// on an earlier line when it spans at most `lines` line feeds.
std::ptrdiff_t LineStartBefore(const unsigned char* data, std::ptrdiff_t t, int lines) {
    // `end` is exclusive, so each pass leaves out the line feed just found. With line feeds at 10
    // and 20, t = 25 and lines = 1, the passes find 20 and then 10, and the result is 11.
    std::ptrdiff_t end = t + 1;
    for (int i = 0; i <= lines; ++i) {
        const void* found = memrchr(data, kLineFeedByte, static_cast<std::size_t>(end));
        if (found == nullptr) return 0;
        end = static_cast<const unsigned char*>(found) - data;
    }
    return end + 1;
}

// The `count`-th line feed from `from` on, or `size`.
std::ptrdiff_t NthLineFeed(const unsigned char* data, std::ptrdiff_t from, std::ptrdiff_t size, int count) {
    // `from` may equal `size`, which searches zero bytes and returns `size`, but must not exceed
    // it, or the length would wrap around. With line feeds at 10 and 20 and from = 5, a count of 2
    // gives 20 and a count of 3 gives `size`.
    std::ptrdiff_t pos = from - 1;
    for (int i = 0; i < count; ++i) {
        const void* found = std::memchr(data + pos + 1, kLineFeedByte, static_cast<std::size_t>(size - pos - 1));
        if (found == nullptr) return size;
        pos = static_cast<const unsigned char*>(found) - data;
    }
    return pos;
}

}  // namespace

std::unique_ptr<CWildcardCandidates> CWildcardCandidates::ForSegment(const KeyPreparedForm& form, int first, int last,
                                                                     const KeyMatchOptions& options,
                                                                     const CKeyComparer& comparer,
                                                                     const SkipTable& skip) {
    // The constructor is private, so std::make_unique cannot be used. `skip` is the table of the
    // whole string and serves the windows, not the search for the segment.
    auto plan = std::unique_ptr<CWildcardCandidates>(new CWildcardCandidates(comparer, skip));
    plan->m_first = first;
    plan->m_last = last;
    plan->m_segment = SegmentForm(form, first, last, options.CharacterUnits());
    plan->m_rare = PlanRareByte(plan->m_segment, options, comparer);
    // FindSegment tests the same flag, so this table is read only when it has been built.
    if (!plan->m_rare.usable) plan->m_segmentSkip = BuildSkipTable({&plan->m_segment}, options, comparer);
    return plan;
}

std::unique_ptr<CWildcardCandidates> CWildcardCandidates::Plan(const KeyPreparedForm& form,
                                                               const KeyMatchOptions& options,
                                                               const CKeyComparer& comparer, const SkipTable& skip) {
    if (form.lastWildcard < 0 || IgnoresCharacters(comparer)) return nullptr;
    const bool characterUnits = options.CharacterUnits();
    std::unique_ptr<CWildcardCandidates> best;
    int bestCost = std::numeric_limits<int>::max();
    int lineFeedsAfter = 0;
    int bytesAfter = 0;
    // Segments from the last to the first, counting what the units after
    // each take.
    for (int u = form.unitCount - 1; u >= 0;) {
        if (form.flags[u] != kUnitFlagNone) {
            // An any-string may take nothing, so it adds no bytes to the minimum.
            bytesAfter += form.flags[u] == kUnitFlagAnyString ? 0 : 1;
            lineFeedsAfter += TakesLineFeed(form, u) ? 1 : 0;
            --u;
            continue;
        }
        const int last = u;
        bool bounded = true;
        int width = 0;
        for (; u >= 0 && form.flags[u] == kUnitFlagNone; --u) {
            // A segment that can itself take a line feed is not searched for, because the window
            // counts only the line feeds of the units after it.
            bounded = bounded && !TakesLineFeed(form, u);
            width += MinUnitWidth(form, u, characterUnits);
        }
        if (bounded) {
            auto plan = ForSegment(form, u + 1, last, options, comparer, skip);
            plan->m_bytesAfter = bytesAfter;
            plan->m_lineFeedsAfter = lineFeedsAfter;
            const int cost = SearchCost(plan->m_segment, plan->m_rare);
            // On equal cost the later segment stays, which has fewer units after it.
            if (cost < bestCost) {
                bestCost = cost;
                best = std::move(plan);
            }
        }
        // Added only now, since these units come after the segments still to be visited but not
        // after their own. A segment that was passed over counts as well.
        bytesAfter += width;
        for (int v = u + 1; v <= last; ++v) lineFeedsAfter += TakesLineFeed(form, v) ? 1 : 0;
    }
    return best;
}

bool CWildcardCandidates::SegmentEndsAt(CScanBuffer& buffer, std::ptrdiff_t end) const {
    const std::string& literal = m_rare.literal;
    const std::ptrdiff_t start = end + 1 - static_cast<std::ptrdiff_t>(literal.size());
    // A cheap rejection before the full comparison; equal bytes still have to pass Compare. A
    // literal that would start before the buffer is left to Compare too.
    if (!literal.empty() && start >= 0 && std::memcmp(buffer.Data() + start, literal.data(), literal.size()) != 0) {
        return false;
    }
    return m_comparer.Compare(m_segment, buffer, end).type == KeyCompareResult::kMatch;
}

std::ptrdiff_t CWildcardCandidates::FindSegment(CScanBuffer& buffer, std::ptrdiff_t from) const {
    const unsigned char* data = buffer.Data();
    const std::ptrdiff_t size = buffer.Size();
    if (m_rare.usable) {
        const std::ptrdiff_t distance = m_rare.distance;
        // `from` is 0 or the start of a line, and the segment cannot contain a line feed, so its
        // probe byte never stands before `from`. The limit `size - distance` keeps the segment's
        // last byte inside the buffer.
        for (std::ptrdiff_t pos = from;;) {
            const std::ptrdiff_t found = FindRareCandidate(data, pos, size - distance, m_rare);
            if (found < 0) return -1;
            if (SegmentEndsAt(buffer, found + distance)) return found + distance;
            pos = found + 1;
        }
    }
    for (std::ptrdiff_t pos = from;;) {
        const std::ptrdiff_t found = SkipToCandidate(m_segmentSkip, data, pos, size);
        if (found >= size) return -1;
        if (SegmentEndsAt(buffer, found)) return found;
        pos = found + 1;
    }
}

void CWildcardCandidates::OpenWindow(const CScanBuffer& buffer, std::ptrdiff_t end) {
    const unsigned char* data = buffer.Data();
    const std::ptrdiff_t size = buffer.Size();
    // With a segment ending at 100, 3 bytes and no line feeds after it, and the next line feed at
    // 140, the window is 103 to 139 and the search goes on from 141.
    m_windowStart = end + m_bytesAfter;
    m_windowEnd = NthLineFeed(data, end + 1, size, m_lineFeedsAfter + 1);
    // A place on a later line opens a window of its own.
    const std::ptrdiff_t lineEnd = m_lineFeedsAfter == 0 ? m_windowEnd : NthLineFeed(data, end + 1, size, 1);
    m_searchFrom = lineEnd + 1;
}

std::ptrdiff_t CWildcardCandidates::Next(CScanBuffer& buffer, std::ptrdiff_t t) {
    const std::ptrdiff_t size = buffer.Size();
    if (t >= size) return t;
    const unsigned char* data = buffer.Data();
    // The window and the search position are offsets into one block and mean nothing in another.
    if (m_buffer != &buffer || m_generation != buffer.Generation()) {
        m_buffer = &buffer;
        m_generation = buffer.Generation();
        // A match ending at t can have its segment well before t, so the search starts at the
        // earliest line that can still matter.
        m_searchFrom = LineStartBefore(data, t, m_lineFeedsAfter);
        m_windowStart = m_windowEnd = 0;
    }
    for (;;) {
        if (t < m_windowEnd) {
            // The skip loop may step past the window, or start past it when the window is empty;
            // neither is a candidate.
            const std::ptrdiff_t candidate = SkipToCandidate(m_skip, data, std::max(t, m_windowStart), m_windowEnd);
            if (candidate < m_windowEnd) return candidate;
            // Moving t to the window's end keeps overlapping windows from offering the same
            // position twice.
            t = m_windowEnd;
        }
        const std::ptrdiff_t end = m_searchFrom < size ? FindSegment(buffer, m_searchFrom) : -1;
        if (end < 0) {
            // Remembers that no segment is left, so later calls in this block do not search again.
            m_searchFrom = size;
            return std::max(t, size);
        }
        OpenWindow(buffer, end);
    }
}
