// Backward comparison of a prepared string with the buffer.
#include "engine/key_matcher_compare.h"

#include "engine/find_matcher_buffer.h"
#include "engine/folding_units.h"
#include "engine/key_string.h"
#include "platform/cp932.h"

namespace {

constexpr unsigned char kLineFeed = '\n';
constexpr unsigned char kCarriageReturn = '\r';
constexpr uint16_t kFullWidthSpace = FormValue(0x8140);
constexpr unsigned char kLowestTrailByte = 0x40;

// The two bytes ending at t, as a form value.
inline unsigned PairAt(const unsigned char* data, std::ptrdiff_t t) { return data[t - 1] | (data[t] << 8); }

}  // namespace

CKeyComparer::CKeyComparer(const KeyMatchOptions& options)
    : m_japanese(options.japanese),
      m_widthFolding(options.WidthFolding()),
      m_characterUnits(options.CharacterUnits()),
      m_ignoreCase(options.ignoreCase),
      m_ignoreLineBreaks(options.ignoreLineBreaks) {
    if (options.ignoreLineBreaks) m_ignoredByte[kLineFeed] = m_ignoredByte[kCarriageReturn] = true;
    if (options.ignoreSpaces) m_ignoredByte[' '] = m_ignoredByte['\t'] = true;
    const std::string& other = options.otherChars;
    for (std::size_t i = 0; i < other.size(); ++i) {
        const auto c = static_cast<unsigned char>(other[i]);
        if (m_japanese && platform::IsLeadByte(c) && i + 1 < other.size()) {
            m_ignoredPairs.push_back(FormValue(c * 256u + static_cast<unsigned char>(other[++i])));
        } else {
            m_ignoredByte[c] = true;
        }
    }
    // The full-width space is ignored with the spaces, whatever the list holds.
    if (options.ignoreSpaces && m_japanese) m_ignoredPairs.push_back(kFullWidthSpace);
}

// With Japanese text a single-byte form or ignored byte never takes the
// trail byte of a double-byte character on its own, and a two-byte one
// starts at a character, so that a wildcard or an ignored character never
// takes half of one.
bool CKeyComparer::IsSingleAt(CScanBuffer& buffer, std::ptrdiff_t t) const {
    return !m_japanese || buffer.Data()[t] < kLowestTrailByte || buffer.IsCharStart(t);
}

bool CKeyComparer::IsPairAt(CScanBuffer& buffer, std::ptrdiff_t t) const {
    return t >= 1 && (!m_japanese || buffer.IsCharStart(t - 1));
}

int CKeyComparer::IgnoredAt(CScanBuffer& buffer, std::ptrdiff_t t) const {
    const unsigned char* data = buffer.Data();
    if (m_ignoredByte[data[t]]) return IsSingleAt(buffer, t) ? 1 : 0;
    if (!m_ignoredPairs.empty() && IsPairAt(buffer, t)) {
        const unsigned pair = PairAt(data, t);
        for (const uint16_t ignored : m_ignoredPairs) {
            if (ignored == pair) return 2;
        }
    }
    return 0;
}

int CKeyComparer::UnitAt(const KeyPreparedForm& form, int u, CScanBuffer& buffer, std::ptrdiff_t t) const {
    const unsigned char* data = buffer.Data();
    const unsigned c = data[t];
    const uint16_t flags = form.flags[u];
    if (flags == kUnitFlagLineBreak) {
        if (c == kLineFeed) return (t >= 1 && data[t - 1] == kCarriageReturn) ? 2 : 1;
        return (!m_widthFolding && m_ignoreCase && c == kCarriageReturn) ? 1 : 0;
    }
    if (flags != kUnitFlagNone) return 0;
    if (!m_characterUnits) {
        // Units are bytes here: a trail byte is taken only as the second
        // byte of a double-byte character of the keyword, whose lead byte
        // the unit before it must then take.
        const bool equal = form.Row(0, u) == c || (m_ignoreCase && form.Row(1, u) == c);
        const bool keywordTrail = u >= 1 && form.flags[u - 1] == kUnitFlagNone &&
                                  platform::IsLeadByte(static_cast<unsigned char>(form.Row(0, u - 1)));
        return (equal && (keywordTrail || IsSingleAt(buffer, t))) ? 1 : 0;
    }
    for (int r = 0; r < form.rowCount; ++r) {
        const unsigned value = form.Row(r, u);
        if (value >= 256) {
            if (t >= 1 && PairAt(data, t) == value && IsPairAt(buffer, t)) return 2;
        } else if (value != 0 && value == c && IsSingleAt(buffer, t)) {
            return 1;
        }
    }
    return 0;
}

// The units from u backwards, starting at t, up to an any-string unit or
// the keyword's first unit. `chainLow` gets the lowest position at which
// unit u itself was tried after single ignored bytes: the segment comes out
// the same from every position between it and t.
KeySegmentEnd CKeyComparer::RunSegment(const KeyPreparedForm& form, int u, CScanBuffer& buffer, std::ptrdiff_t t,
                                       std::ptrdiff_t& chainLow) const {
    const int first = u;
    chainLow = t;
    while (u >= 0) {
        if (t < 0) return {KeySegmentEnd::kOffStart, t};
        int taken = UnitAt(form, u, buffer, t);
        if (taken > 0) {
            t -= taken;
            --u;
            continue;
        }
        taken = IgnoredAt(buffer, t);
        if (taken > 0) {
            if (u == first && taken == 1 && chainLow == t) chainLow = t - 1;
            t -= taken;
            continue;
        }
        const uint16_t flags = form.flags[u];
        if (flags == kUnitFlagAnyString) return {KeySegmentEnd::kStar, t, u};
        if (flags != kUnitFlagAnyChar) return {KeySegmentEnd::kFail, t};
        taken = (m_japanese && !buffer.IsCharStart(t)) ? 2 : 1;
        if (t - taken < -1) return {KeySegmentEnd::kOffStart, t};
        t -= taken;
        --u;
    }
    return {KeySegmentEnd::kDone, t};
}

KeyCompareResult CKeyComparer::Compare(const KeyPreparedForm& form, CScanBuffer& buffer, std::ptrdiff_t end) const {
    std::ptrdiff_t chainLow = end;
    KeySegmentEnd segment;
    if (form.lastWildcard < 0) {
        // Without wildcards one segment is the whole comparison: nothing to remember.
        segment = RunSegment(form, form.unitCount - 1, buffer, end, chainLow);
    } else {
        m_memo.Validate(buffer);
        if (!m_memo.FindStart(form, end, segment)) {
            segment = RunSegment(form, form.unitCount - 1, buffer, end, chainLow);
            while (segment.kind == KeySegmentEnd::kStar) segment = SearchStar(form, segment.star, buffer, segment.t);
            if (chainLow < end) m_memo.SetStart(form, chainLow, end, segment);
        }
    }
    switch (segment.kind) {
    case KeySegmentEnd::kDone:
        return {KeyCompareResult::kMatch, segment.t + 1};
    case KeySegmentEnd::kOffStart:
        return {KeyCompareResult::kOffStart, segment.t};
    default:
        return {KeyCompareResult::kMismatch, segment.t};
    }
}
