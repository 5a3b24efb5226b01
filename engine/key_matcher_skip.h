// The skip table of the scanner and the loop that uses it.
//
// The value of a byte is the smallest distance, in bytes, from a place where
// that byte can stand inside a possible match to the last byte of that
// match; 0 marks a byte that can end a match. Bytes that can stand nowhere
// get the default: the fewest bytes any match can have. Values stop at 255.
//
// Each string is taken as if it could end a match itself (a keyword's
// earlier strings only ever stand further from the end), so no value
// exceeds the true distance. Only the tail of a string (the units after its
// last wildcard) has fixed distances. Ignored characters can stand anywhere
// inside a match: they get 1 (the first byte of a two-byte one 2).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/key_matcher_options.h"

struct KeyPreparedForm;
class CKeyComparer;

using SkipTable = std::array<uint8_t, 256>;

// The fewest text bytes unit u can take (ignored bytes only add to it).
int MinUnitWidth(const KeyPreparedForm& form, int u, bool characterUnits);
// The fewest text bytes the units after the last wildcard can take.
int MinTailBytes(const KeyPreparedForm& form, bool characterUnits);

// Strings whose prepared tail length is the value of MinTailBytes.
SkipTable BuildSkipTable(const std::vector<const KeyPreparedForm*>& strings, const KeyMatchOptions& options,
                         const CKeyComparer& comparer);

// Moves t forward over bytes whose value is not 0. Returns the first
// position before `end` that can end a match, or a position at or past end.
inline std::ptrdiff_t SkipToCandidate(const SkipTable& skip, const unsigned char* data, std::ptrdiff_t t,
                                      std::ptrdiff_t end) {
    // Four steps of at most 255 bytes each stay before `end` from here.
    const std::ptrdiff_t unchecked = end - 4 * 255;
    while (t < unchecked) {
        unsigned step = skip[data[t]];
        if (step == 0) return t;
        t += step;
        step = skip[data[t]];
        if (step == 0) return t;
        t += step;
        step = skip[data[t]];
        if (step == 0) return t;
        t += step;
        step = skip[data[t]];
        if (step == 0) return t;
        t += step;
    }
    while (t < end) {
        const unsigned step = skip[data[t]];
        if (step == 0) return t;
        t += step;
    }
    return t;
}

// The next alignment after a mismatch at `failed` for the candidate ending
// at `end`: the larger of the failing byte's value and one past the end.
inline std::ptrdiff_t NextAlignment(const SkipTable& skip, const unsigned char* data, std::ptrdiff_t failed,
                                    std::ptrdiff_t end) {
    const std::ptrdiff_t bySkip = failed + skip[data[failed]];
    return bySkip > end ? bySkip : end + 1;
}
