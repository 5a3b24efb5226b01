// Turning the decoded units of a keyword string into matching units with
// their accepted forms (case, width and kana folding).
//
// Without width or kana folding a unit is one byte of the string (a
// double-byte character gives two units): rows[0] holds the byte and
// rows[1] its other case (consulted only with ignore case). With either
// folding (Japanese text) a unit is one character, or a half-width kana
// with the voicing mark after it, and the rows hold its forms, 0 meaning
// none: up to four with width folding (a letter in both widths and both
// cases), up to six with kana folding (あ ア ぁ ァ ｱ ｧ).
//
// Form values: below 256 one byte; 256 or more two bytes stored as
// first byte + 256 * second byte.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/key_escape.h"
#include "engine/key_matcher_options.h"

constexpr int kMaxUnitForms = 6;

struct FoldedUnit {
    uint16_t flags = 0;  // KeyUnitFlag of engine/key_string.h
    std::array<uint16_t, kMaxUnitForms> rows{};
};

// The rows that hold a form in any of `units` (character units fill
// their rows from the first on): the comparison looks at no more.
int UsedFormRows(const std::vector<FoldedUnit>& units);

// A code (lead * 256 + trail, or a byte) in the form-value layout.
constexpr uint16_t FormValue(unsigned code) {
    return static_cast<uint16_t>(code < 256 ? code : (code >> 8) | ((code & 0xFF) << 8));
}

// The code of a form value (the inverse of FormValue).
constexpr unsigned CodeOfForm(uint16_t value) { return value < 256 ? value : ((value & 0xFFu) << 8) | (value >> 8); }

// Whether a kana letter (full-width hiragana or katakana, half-width
// katakana) is among the literal units: without one, kana folding leaves
// every form as it is.
bool HasKanaLetter(const std::vector<KeyUnit>& units);

std::vector<FoldedUnit> FoldKeyUnits(const std::vector<KeyUnit>& units, const KeyMatchOptions& options);
