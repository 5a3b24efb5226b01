// Building the skip table from the prepared strings.
#include "engine/key_matcher_skip.h"

#include <algorithm>

#include "engine/key_matcher_compare.h"
#include "engine/key_string.h"

namespace {

// A table entry is one byte, and the unrolled loop of SkipToCandidate relies on no step being
// longer than this.
constexpr int kMaxSkip = 255;

}  // namespace

int MinUnitWidth(const KeyPreparedForm& form, int u, bool characterUnits) {
    // Flagged units and units of a byte-wise method count as one byte, whatever their rows hold.
    if (form.flags[u] != kUnitFlagNone || !characterUnits) return 1;
    int width = 2;
    for (int r = 0; r < form.rowCount; ++r) {
        // One single-byte form is enough to make the width 1: forms 0x6082 and 0x41 give 1, 0x6082
        // alone gives 2. A zero row holds no form and is passed over.
        const unsigned value = form.Row(r, u);
        if (value != 0 && value < 256) width = 1;
    }
    return width;
}

int MinTailBytes(const KeyPreparedForm& form, bool characterUnits) {
    int bytes = 0;
    for (int u = form.lastWildcard + 1; u < form.unitCount; ++u) bytes += MinUnitWidth(form, u, characterUnits);
    return bytes;
}

namespace {

// The first unit after the last wildcard.
int TailStart(const KeyPreparedForm& form) { return form.lastWildcard + 1; }

class CSkipTableBuilder {
public:
    CSkipTableBuilder(const KeyMatchOptions& options, int defaultValue) : m_options(options) {
        // 0 is kept for bytes that can end a match, so the default is never below 1.
        m_table.fill(static_cast<uint8_t>(std::clamp(defaultValue, 1, kMaxSkip)));
    }

    void Lower(unsigned byte, int distance) {
        // Only a smaller distance is stored, so the order of strings and units does not matter,
        // and the cast cannot truncate because the old entry is at most 255.
        if (distance < m_table[byte]) m_table[byte] = static_cast<uint8_t>(distance);
    }

    // A form value whose last byte stands `distance` bytes before the end.
    void LowerForm(unsigned value, int distance) {
        // The low byte comes first in the text: 0x6082 at distance 0 gives 0x82 the value 1 and
        // 0x60 the value 0.
        if (value >= 256) {
            Lower(value & 0xFF, distance + 1);
            Lower(value >> 8, distance);
        } else {
            Lower(value, distance);
        }
    }

    // Walks back from the last unit, with `distance` as the fewest bytes that can follow the
    // current one. For the byte units a, b, c, a the last a gets 0, c gets 1 and b gets 2; the
    // first a, at 3, leaves the 0 in place.
    void AddTail(const KeyPreparedForm& form) {
        const bool widthFolding = m_options.WidthFolding();
        const bool characterUnits = m_options.CharacterUnits();
        int distance = 0;
        for (int u = form.unitCount - 1; u >= TailStart(form); --u) {
            if (form.flags[u] == kUnitFlagLineBreak) {
                Lower('\n', distance);
                // A lone carriage return matches the unit only through the
                // case row; otherwise it stands before the line feed.
                const bool loneReturn = !widthFolding && m_options.ignoreCase;
                Lower('\r', loneReturn ? distance : distance + 1);
            } else if (!characterUnits) {
                // The value indexes the table directly, so in byte units it has to be below 256.
                Lower(form.Row(0, u), distance);
                if (m_options.ignoreCase) Lower(form.Row(1, u), distance);
            } else {
                for (int r = 0; r < form.rowCount; ++r) {
                    if (form.Row(r, u) != 0) LowerForm(form.Row(r, u), distance);
                }
            }
            distance += MinUnitWidth(form, u, characterUnits);
        }
    }

    void AddIgnored(const CKeyComparer& comparer) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            if (comparer.IgnoredBytes()[byte]) Lower(byte, 1);
        }
        for (const uint16_t pair : comparer.IgnoredPairs()) LowerForm(pair, 1);
    }

    const SkipTable& Table() const { return m_table; }

private:
    const KeyMatchOptions& m_options;
    SkipTable m_table{};
};

}  // namespace

SkipTable BuildSkipTable(const std::vector<const KeyPreparedForm*>& strings, const KeyMatchOptions& options,
                         const CKeyComparer& comparer) {
    int shortest = kMaxSkip;
    for (const KeyPreparedForm* form : strings) {
        // The default must fit the shortest tail: with tails of 5 and 3 bytes a jump of 5 could
        // pass over a match of the second string. Strings without units are left out, as they
        // would pull the default down to 1.
        if (form->unitCount > 0) shortest = std::min<int>(shortest, form->tailLength);
    }
    CSkipTableBuilder builder(options, shortest);
    for (const KeyPreparedForm* form : strings) builder.AddTail(*form);
    builder.AddIgnored(comparer);
    return builder.Table();
}
