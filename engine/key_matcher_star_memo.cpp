// The per-block memory of the backward comparison.
#include "engine/key_matcher_star_memo.h"

#include <algorithm>

#include "engine/find_matcher_buffer.h"

namespace {

// Intervals kept per any-string unit: the searches move forwards with the
// candidates, so the lowest ones are dropped first.
constexpr std::size_t kMaxIntervals = 32;
constexpr std::ptrdiff_t kNoFloor = -2;

}  // namespace

void CStarMemo::Validate(const CScanBuffer& buffer) {
    // The other methods do not check the block themselves, so this has to run before them. Both
    // address and generation are compared, since two buffers may have the same generation.
    if (m_buffer == &buffer && m_generation == buffer.Generation()) return;
    m_buffer = &buffer;
    m_generation = buffer.Generation();
    m_searches.clear();
    m_starts.clear();
}

// Finds the entry by the address of the form and adds an empty one if there is none. Adding may
// move the vector's contents, so a returned reference holds only until the next call that can add
// an entry.
CStarMemo::Searches& CStarMemo::SearchesOf(const KeyPreparedForm& form, int star) {
    for (Searches& searches : m_searches) {
        if (searches.form == &form && searches.star == star) return searches;
    }
    return m_searches.emplace_back(Searches{&form, star, {}, false, {}});
}

bool CStarMemo::FindSearch(const KeyPreparedForm& form, int star, std::ptrdiff_t from, KeySegmentEnd& outcome,
                           std::ptrdiff_t& floor) {
    const std::vector<Interval>& intervals = SearchesOf(form, star).intervals;
    // The first interval that does not end below `from`.
    const auto it = std::lower_bound(intervals.begin(), intervals.end(), from,
                                     [](const Interval& interval, std::ptrdiff_t pos) { return interval.high < pos; });
    // With intervals [10, 20] and [40, 50], a search from 45 is answered by the second; one from
    // 30 misses with floor 20, and one from 5 misses with floor -2.
    if (it != intervals.end() && it->low <= from) {
        outcome = it->outcome;
        return true;
    }
    floor = it == intervals.begin() ? kNoFloor : std::prev(it)->high;
    return false;
}

void CStarMemo::AddSearch(const KeyPreparedForm& form, int star, std::ptrdiff_t low, std::ptrdiff_t high,
                          const KeySegmentEnd& outcome) {
    std::vector<Interval>& intervals = SearchesOf(form, star).intervals;
    auto it = std::lower_bound(intervals.begin(), intervals.end(), low,
                               [](const Interval& interval, std::ptrdiff_t pos) { return interval.high < pos; });
    // If `low` is the top of a remembered interval, that one grows: [10, 20] with a search over
    // [20, 35] becomes [10, 35] and keeps its own outcome, which must therefore equal the new one.
    if (it != intervals.end() && it->low <= low) {
        it->high = std::max(it->high, high);  // continues that interval
        return;
    }
    // Inserting before `it` keeps the list ordered, which both binary searches need.
    intervals.insert(it, Interval{low, high, outcome});
    // A dropped interval costs a repeated search, never a different result.
    if (intervals.size() > kMaxIntervals) intervals.erase(intervals.begin());
}

std::array<bool, 256>& CStarMemo::FirstBytes(const KeyPreparedForm& form, int star, bool& fresh) {
    Searches& searches = SearchesOf(form, star);
    // `fresh` is true for one call per block and unit, so the caller has to fill the table right
    // then; it starts with every entry false.
    fresh = !searches.firstBytesMade;
    searches.firstBytesMade = true;
    return searches.firstBytes;
}

bool CStarMemo::FindStart(const KeyPreparedForm& form, std::ptrdiff_t end, KeySegmentEnd& outcome) const {
    for (const Start& start : m_starts) {
        if (start.form == &form) {
            // A form has at most one run, because SetStart overwrites it, so a miss here settles
            // the question.
            if (start.run.low > end || end > start.run.high) return false;
            outcome = start.run.outcome;
            return true;
        }
    }
    return false;
}

void CStarMemo::SetStart(const KeyPreparedForm& form, std::ptrdiff_t low, std::ptrdiff_t high,
                         const KeySegmentEnd& outcome) {
    for (Start& start : m_starts) {
        if (start.form == &form) {
            start.run = Interval{low, high, outcome};
            return;
        }
    }
    m_starts.push_back(Start{&form, Interval{low, high, outcome}});
}
