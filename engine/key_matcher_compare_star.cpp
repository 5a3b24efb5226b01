// The search of an any-string unit: one byte further back each time, until
// the units before it match.
#include "engine/find_matcher_buffer.h"
#include "engine/key_matcher_compare.h"
#include "engine/key_string.h"

// The bytes at which the unit before `star` (or the ignored characters)
// could take a first step; a superset is safe, it only saves tries.
const std::array<bool, 256>& CKeyComparer::FirstBytesBefore(const KeyPreparedForm& form, int star) const {
    bool fresh = false;
    std::array<bool, 256>& bytes = m_memo.FirstBytes(form, star, fresh);
    if (!fresh) return bytes;
    bytes = m_ignoredByte;
    for (const uint16_t pair : m_ignoredPairs) bytes[pair >> 8] = true;
    bytes[0] = true;  // a byte unit may be a NUL
    const int u = star - 1;
    if (u < 0) {
        bytes.fill(true);  // a leading star: nothing before it to try
        return bytes;
    }
    const uint16_t flags = form.flags[u];
    if (flags == kUnitFlagLineBreak) {
        bytes['\n'] = bytes['\r'] = true;
    } else if (flags != kUnitFlagNone) {
        bytes.fill(true);  // a wildcard takes any byte
    } else {
        for (int r = 0; r < form.rowCount; ++r) {
            const unsigned value = form.Row(r, u);
            if (value != 0) bytes[value >= 256 ? value >> 8 : value] = true;
        }
    }
    return bytes;
}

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
    const std::array<bool, 256>& firstBytes = FirstBytesBefore(form, star);
    for (;;) {
        // A byte the units before the star can neither take nor skip fails
        // at once, where it stands.
        for (; s >= 0 && s > floor && !firstBytes[data[s]]; --s) {
            if (data[s] == '\n' && !m_ignoreLineBreaks) {
                const KeySegmentEnd failed{KeySegmentEnd::kFail, s};
                m_memo.AddSearch(form, star, s, from, failed);
                return failed;
            }
        }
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
