// CKeyComparer: compares one prepared keyword string backwards against the
// buffer, ending at a given byte.
//
// Unit comparison, in this order (c is the byte at the text position):
//  1. a line-break unit takes a line feed, and a carriage return before it;
//     without width folding and with ignore case a lone carriage return too;
//  2. a character unit takes the bytes of any of its forms (a two-byte form
//     must equal the two bytes ending at the text position); with Japanese
//     text only whole characters are taken, never a trail byte on its own;
//  3. an ignored character is taken without moving to the previous unit;
//  4. otherwise an any-string unit starts star mode (it matched nothing so
//     far), an any-character unit takes one character, and in star mode
//     the any-string takes one more byte (never a line feed, unless line
//     breaks are ignored) and the units before it are tried again one
//     byte further back. Anything else is a mismatch.
// The comparison moves only backwards. It runs off the buffer when it needs
// a byte before position 0. What it learns about the current block is
// remembered (engine/key_matcher_star_memo.h), so that the wildcard's
// search costs time in proportion to the block, not to the block times the
// candidates; the results are those of the plain backtracking comparison.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/key_matcher_options.h"
#include "engine/key_matcher_star_memo.h"

struct KeyPreparedForm;
class CScanBuffer;

struct KeyCompareResult {
    enum Type : int { kMismatch = 0, kMatch = 1, kOffStart = 2 };
    int type = kMismatch;
    // kMatch: the first byte of the match; kMismatch: the byte that failed.
    std::ptrdiff_t pos = 0;
};

class CKeyComparer {
public:
    explicit CKeyComparer(const KeyMatchOptions& options);

    KeyCompareResult Compare(const KeyPreparedForm& form, CScanBuffer& buffer, std::ptrdiff_t end) const;

    // The bytes an ignored character takes at t (the last of them at t), 0
    // when the byte there is not ignored.
    int IgnoredAt(CScanBuffer& buffer, std::ptrdiff_t t) const;

    // The ignored single bytes, and the ignored two-byte characters as form
    // values (first byte + 256 * second byte).
    const std::array<bool, 256>& IgnoredBytes() const { return m_ignoredByte; }
    const std::vector<uint16_t>& IgnoredPairs() const { return m_ignoredPairs; }

    // The bytes unit u takes at t by its line break or its forms, 0 if none.
    int UnitAt(const KeyPreparedForm& form, int u, CScanBuffer& buffer, std::ptrdiff_t t) const;

private:
    KeySegmentEnd RunSegment(const KeyPreparedForm& form, int u, CScanBuffer& buffer, std::ptrdiff_t t,
                             std::ptrdiff_t& chainLow) const;
    const std::array<bool, 256>& FirstBytesBefore(const KeyPreparedForm& form, int star) const;
    KeySegmentEnd SearchStar(const KeyPreparedForm& form, int star, CScanBuffer& buffer, std::ptrdiff_t from) const;
    // Whether one byte at t, or the two bytes ending at t, may be taken as
    // a character (with Japanese text: not split from its other byte).
    bool IsSingleAt(CScanBuffer& buffer, std::ptrdiff_t t) const;
    bool IsPairAt(CScanBuffer& buffer, std::ptrdiff_t t) const;

    bool m_japanese;
    bool m_widthFolding;
    bool m_characterUnits;  // units are characters (width or kana folding), not bytes
    bool m_ignoreCase;
    bool m_ignoreLineBreaks;
    std::array<bool, 256> m_ignoredByte{};
    std::vector<uint16_t> m_ignoredPairs;  // two-byte ignored characters, as form values
    mutable CStarMemo m_memo;              // what the comparisons learnt of the current block
};
