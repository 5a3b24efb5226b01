// The search of an any-string unit: one byte further back each time, until
// the units before it match.
#include "engine/find_matcher_buffer.h"
#include "engine/key_matcher_compare.h"
#include "engine/key_string.h"

// The any-string unit `star` has taken the bytes after `from`; the units
// before it are tried from `from`, then one byte further back each time.
// It never takes a line feed unless line breaks are ignored; then the
// comparison fails where the try from the line feed failed. What a search
// found is remembered for the block (engine/key_matcher_star_memo.h), so a
// later search that reaches a remembered position stops there.
KeySegmentEnd CKeyComparer::SearchStar(const KeyPreparedForm& form, int star, CScanBuffer& buffer,
                                       std::ptrdiff_t from) const {
    KeySegmentEnd outcome;
    std::ptrdiff_t floor = 0;
    if (m_memo.FindSearch(form, star, from, outcome, floor)) return outcome;
    const unsigned char* data = buffer.Data();
    std::ptrdiff_t s = from;
    // The search reached a position whose outcome is remembered.
    auto continueRemembered = [&](std::ptrdiff_t p) {
        std::ptrdiff_t unused = 0;
        m_memo.FindSearch(form, star, p, outcome, unused);
        m_memo.AddSearch(form, star, p, from, outcome);
        return outcome;
    };
    for (;;) {
        if (s <= floor) return continueRemembered(floor);
        std::ptrdiff_t chainLow = s;
        const KeySegmentEnd tried = RunSegment(form, star - 1, buffer, s, chainLow);
        if (tried.kind != KeySegmentEnd::kFail) {
            m_memo.AddSearch(form, star, s, from, tried);
            return tried;
        }
        // Every position from s down to chainLow fails the same way.
        for (std::ptrdiff_t p = s; p >= chainLow; --p) {
            if (p <= floor) return continueRemembered(floor);
            if (data[p] == '\n' && !m_ignoreLineBreaks) {
                m_memo.AddSearch(form, star, p, from, tried);
                return tried;
            }
        }
        s = chainLow - 1;
    }
}
