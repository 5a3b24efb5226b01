// The rare-byte fast path of single-string mode.
//
// When every unit of the string takes exactly one byte at a fixed place
// (no wildcards, no line-break units, no width folding, no ignored
// characters), a match ending at e holds byte b at e - d for the unit
// chosen. Searching that byte with memchr then yields every position where
// a match can end, and each is compared as usual: the hits are exactly
// those of the skip loop, found faster when the byte is rare in the text.
// The unit chosen is the one whose byte is least frequent in Japanese text
// by a rough ranking; a unit with two accepted bytes (a letter under
// ignore case) is never chosen.
#pragma once

#include "engine/key_matcher_options.h"

struct KeyPreparedForm;
class CKeyComparer;

struct RareBytePlan {
    bool usable = false;
    unsigned char byte = 0;
    int distance = 0;  // from the byte to the end of the match
};

RareBytePlan PlanRareByte(const KeyPreparedForm& form, const KeyMatchOptions& options, const CKeyComparer& comparer);
