// The rare-byte fast path of single-string mode.
//
// When every unit of the string takes exactly one byte at a fixed place
// (no wildcards, no line-break units, no width folding, no ignored
// characters), a match ending at e holds the byte of unit u at
// e - (unitCount - 1 - u). Finding the places of such bytes yields every
// position where a match can end, and each is compared as usual: the hits
// are exactly those of the skip loop, found faster.
//
// The two least frequent units (by a rough ranking for Japanese text) are
// the probes, tested together many text positions at a time
// (engine/byte_pair_find.h), so that few false candidates reach the
// comparison: a probe byte of an ASCII word is often the trail byte of a
// double-byte character. A case-sensitive string whose rarest byte is
// rare in text as well (no letter or digit, no frequent lead byte) is
// searched with memchr on that byte, which is faster there. Under ignore case, a letter unit accepts two
// bytes that differ only in bit 0x20, so its probe tests
// (byte | 0x20) == lower-case letter. A place found is confirmed on the
// whole string (memcmp when it is case-sensitive) before the unit by unit
// comparison.
#pragma once

#include <string>

#include <cstddef>

#include "engine/byte_pair_find.h"
#include "engine/key_matcher_options.h"
#include "engine/key_matcher_sets.h"

struct KeyPreparedForm;
class CKeyComparer;

struct RareBytePlan {
    bool usable = false;
    ByteProbe first;   // the earlier of the chosen units
    ByteProbe second;  // the later one (the same unit when there is one)
    int distance = 0;  // from the first probe's byte to the end of the match
    int gap = 0;       // from the first probe's byte to the second's (case-sensitive: may be negative)
    // The bytes of the whole string, for the confirmation, a letter under
    // ignore case in lower case with 0x20 at its place in literalFold
    // (empty when no unit folds); empty when a unit takes other bytes.
    std::string literal;
    std::string literalFold;
    bool caseless = false;
    // Case-sensitive, first byte rare: memchr on it, the second tested
    // where it stops, instead of the pair search.
    bool byMemchr = false;
    // Character units (kana folding): the probes are byte sets
    // (engine/key_matcher_sets.h) instead of first and second.
    bool sets = false;
    ByteSetProbe firstSet;
    ByteSetProbe secondSet;
};

// A rough frequency rank of a byte in Japanese text (higher: more common).
int ByteFrequencyRank(unsigned char b);

RareBytePlan PlanRareByte(const KeyPreparedForm& form, const KeyMatchOptions& options, const CKeyComparer& comparer);

// The first position p in [from, last) where the first probe accepts
// data[p] and the second accepts data[p + gap]; -1 when there is none.
// data[last - 1 + gap] must be readable.
std::ptrdiff_t FindRareCandidate(const unsigned char* data, std::ptrdiff_t from, std::ptrdiff_t last,
                                 const RareBytePlan& plan);

// Whether the plan's literal (not empty) stands at `at`, each byte or
// letter as its unit accepts it.
bool LiteralStandsAt(const unsigned char* at, const RareBytePlan& plan);

// The first position e in [t, size) where a match of the planned string
// can end: both probes accept their bytes and, for a string with a literal
// that lies inside the buffer, the literal stands there. `size` when there
// is none. `data` holds `size` bytes.
std::ptrdiff_t FindRareEnd(const unsigned char* data, std::ptrdiff_t t, std::ptrdiff_t size, const RareBytePlan& plan);
