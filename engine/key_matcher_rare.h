// The rare-byte fast path of single-string mode.
//
// When every unit of the string takes exactly one byte at a fixed place
// (no wildcards, no line-break units, no width folding, no ignored
// characters), a match ending at e holds the byte of unit u at
// e - (unitCount - 1 - u). Finding the places of such bytes yields every
// position where a match can end, and each is compared as usual: the hits
// are exactly those of the skip loop, found faster.
//
// A case-sensitive string is searched with memchr on its least frequent
// byte (by a rough ranking for Japanese text); a place found counts only
// when the second least frequent byte stands at its place too, and the
// scanner confirms the whole string with memcmp before it compares unit
// by unit (a probe byte of an ASCII word is often the trail byte of a
// double-byte character). Under ignore case, a letter
// unit accepts two bytes that differ only in bit 0x20, so a probe tests
// (byte | 0x20) == lower-case letter; two probes (the two least frequent
// units) are tested together, 16 text positions at a time where SSE2 is
// available, so that few false candidates reach the comparison.
#pragma once

#include <string>

#include <cstddef>

#include "engine/key_matcher_options.h"
#include "engine/key_matcher_sets.h"

struct KeyPreparedForm;
class CKeyComparer;

// Tests one text byte: (byte | fold) == want.
struct ByteProbe {
    unsigned char want = 0;
    unsigned char fold = 0;  // 0x20 for a letter under ignore case, else 0
    bool Accepts(unsigned char b) const { return static_cast<unsigned char>(b | fold) == want; }
};

struct RareBytePlan {
    bool usable = false;
    ByteProbe first;   // the earlier of the chosen units
    ByteProbe second;  // the later one (the same unit when there is one)
    int distance = 0;  // from the first probe's byte to the end of the match
    int gap = 0;       // from the first probe's byte to the second's (case-sensitive: may be negative)
    // Case-sensitive: the bytes of the whole string, for the confirmation.
    std::string literal;
    bool caseless = false;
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

// The first position e in [t, size) where a match of the planned string
// can end: both probes accept their bytes and, for a case-sensitive string
// that lies inside the buffer, its bytes are there. `size` when there is
// none. `data` holds `size` bytes.
std::ptrdiff_t FindRareEnd(const unsigned char* data, std::ptrdiff_t t, std::ptrdiff_t size, const RareBytePlan& plan);
