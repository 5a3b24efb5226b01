// Turning the decoded units of a keyword string into matching units with
// their accepted forms (case and width folding).
//
// Without width folding a unit is one byte of the string (a double-byte
// character gives two units): rows[0] holds the byte and rows[1] its other
// case (consulted only with ignore case). With width folding (Japanese
// text) a unit is one character, or a half-width kana with the voicing mark
// after it, and rows[0..3] hold up to four forms, 0 meaning none.
//
// Form values: below 256 one byte; 256 or more two bytes stored as
// first byte + 256 * second byte.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/key_escape.h"
#include "engine/key_matcher_options.h"

struct FoldedUnit {
    uint16_t flags = 0;               // KeyUnitFlag of engine/key_string.h
    std::array<uint16_t, 4> rows{};
};

// A code (lead * 256 + trail, or a byte) in the form-value layout.
constexpr uint16_t FormValue(unsigned code) {
    return static_cast<uint16_t>(code < 256 ? code : (code >> 8) | ((code & 0xFF) << 8));
}

std::vector<FoldedUnit> FoldKeyUnits(const std::vector<KeyUnit>& units, const KeyMatchOptions& options);
