// The accepted forms of each unit of a keyword string.
#include "engine/folding_units.h"

#include "engine/folding.h"
#include "engine/kana_folding.h"
#include "engine/key_string.h"

using namespace folding;

namespace {

bool IsHalfDigit(unsigned c) { return c >= '0' && c <= '9'; }
bool IsFullDigit(unsigned c) { return c >= 0x824F && c <= 0x8258; }
bool IsHalfLetter(unsigned c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsFullLetter(unsigned c) { return (c >= 0x8260 && c <= 0x8279) || (c >= 0x8281 && c <= 0x829A); }

FoldedUnit FlagUnit(uint16_t flags) {
    FoldedUnit unit;
    unit.flags = flags;
    return unit;
}

FoldedUnit FormsUnit(unsigned a, unsigned b = 0, unsigned c = 0, unsigned d = 0) {
    FoldedUnit unit;
    unit.rows = {FormValue(a), FormValue(b), FormValue(c), FormValue(d)};
    return unit;
}

uint16_t WildcardFlags(KeyUnit::Kind kind) { return kind == KeyUnit::kAnyChar ? kUnitFlagAnyChar : kUnitFlagAnyString; }

// Byte units: one per byte, the second row holding the other case.
void AppendByteUnits(const KeyUnit& unit, const KeyMatchOptions& options, std::vector<FoldedUnit>& out) {
    if (unit.kind == KeyUnit::kLineBreak) {
        FoldedUnit lineBreak = FormsUnit('\n', '\r');
        lineBreak.flags = kUnitFlagLineBreak;
        out.push_back(lineBreak);
        return;
    }
    if (unit.kind != KeyUnit::kLiteral) {
        out.push_back(FlagUnit(WildcardFlags(unit.kind)));
        return;
    }
    if (unit.code < 256) {
        out.push_back(FormsUnit(unit.code, AsciiOtherCase(unit.code)));
        return;
    }
    const unsigned partner = options.japanese ? FullWidthOtherCase(unit.code) : unit.code;
    const unsigned lead = unit.code >> 8, trail = unit.code & 0xFF;
    if (options.japanese) {
        out.push_back(FormsUnit(lead, partner >> 8));
        out.push_back(FormsUnit(trail, partner & 0xFF));
    } else {
        out.push_back(FormsUnit(lead, AsciiOtherCase(lead)));
        out.push_back(FormsUnit(trail, AsciiOtherCase(trail)));
    }
}

FoldedUnit LetterUnit(unsigned c, bool ignoreCase) {
    const unsigned half = c < 256 ? c : ToHalf(c);
    const unsigned full = ToFull(half);
    if (!ignoreCase) return FormsUnit(half, full);
    const unsigned otherHalf = AsciiOtherCase(half);
    return FormsUnit(half, full, otherHalf, ToFull(otherHalf));
}

// Forms of one character under width folding (not a voicing mark that
// joins the unit before it).
FoldedUnit WidthUnit(unsigned c, bool ignoreCase) {
    if (IsKanji(c)) return FormsUnit(c);
    if (IsHalfDigit(c)) return FormsUnit(c, ToFull(c));
    if (IsFullDigit(c)) return FormsUnit(ToHalf(c), c);
    if (IsHalfLetter(c) || IsFullLetter(c)) return LetterUnit(c, ignoreCase);
    if (IsHiragana(c)) return FormsUnit(c);
    if (IsHalfKatakanaLetter(c)) return FormsUnit(c, ToFull(c));
    if (c >= 256) {
        const unsigned half = ToHalf(c);
        const bool hasHalf = IsFullKatakanaLetter(c) ? half != c : (half < 256 && half != c);
        return hasHalf ? FormsUnit(half, c) : FormsUnit(c);
    }
    const unsigned full = ToFull(c);
    return full != c ? FormsUnit(c, full) : FormsUnit(c);
}

// Width-folded units: one per character; a half-width kana and the voicing
// mark after it that voices it make one unit.
void AppendWidthUnits(const std::vector<KeyUnit>& units, bool ignoreCase, std::vector<FoldedUnit>& out) {
    unsigned previousKana = 0;  // the plain half-width kana of the last unit, else 0
    for (const KeyUnit& unit : units) {
        if (unit.kind != KeyUnit::kLiteral) {
            out.push_back(
                FlagUnit(unit.kind == KeyUnit::kLineBreak ? uint16_t{kUnitFlagLineBreak} : WildcardFlags(unit.kind)));
            previousKana = 0;
            continue;
        }
        const unsigned c = unit.code;
        const bool joins = previousKana != 0 && ((c == 0xDE && TakesVoicedMark(previousKana)) ||
                                                 (c == 0xDF && TakesSemiVoicedMark(previousKana)));
        if (joins) {
            const unsigned sequence = previousKana * 256 + c;
            out.back() = FormsUnit(sequence, ToFull(sequence));
            previousKana = 0;
            continue;
        }
        out.push_back(WidthUnit(c, ignoreCase));
        previousKana = IsHalfKatakanaLetter(c) ? c : 0;
    }
}

// Character units without width folding (kana folding alone): each
// character itself and, with ignore case, its other case.
void AppendCharacterUnits(const std::vector<KeyUnit>& units, bool ignoreCase, std::vector<FoldedUnit>& out) {
    for (const KeyUnit& unit : units) {
        if (unit.kind != KeyUnit::kLiteral) {
            out.push_back(
                FlagUnit(unit.kind == KeyUnit::kLineBreak ? uint16_t{kUnitFlagLineBreak} : WildcardFlags(unit.kind)));
            continue;
        }
        const unsigned c = unit.code;
        const unsigned other = !ignoreCase ? c : c < 256 ? AsciiOtherCase(c) : FullWidthOtherCase(c);
        out.push_back(other != c ? FormsUnit(c, other) : FormsUnit(c));
    }
}

bool IsHalfKanaLetter(unsigned code) { return IsHalfKatakanaLetter(code) && code != 0xB0; }  // not ｰ

// The full-width kana letter a form stands for, 0 when it is none: a
// full-width hiragana or katakana letter, or with width folding a
// half-width kana letter or voiced half-width sequence.
unsigned FullKanaOfForm(unsigned code, bool widths) {
    if (IsHiragana(code) || IsFullKatakanaLetter(code)) return code;
    if (!widths) return 0;
    const bool half = code < 256 ? IsHalfKanaLetter(code) : IsHalfKanaLetter(code >> 8) && IsVoicingMark(code & 0xFF);
    return half && IsFullKatakanaLetter(ToFull(code)) ? ToFull(code) : 0;
}

void AddForm(FoldedUnit& unit, unsigned code) {
    const uint16_t value = FormValue(code);
    for (uint16_t& row : unit.rows) {
        if (row == value) return;
        if (row == 0) {
            row = value;
            return;
        }
    }
}

// Kana folding: a unit whose forms hold a kana letter also takes every
// variant of that letter (hiragana/katakana, small/full size), and with
// width folding their half-width forms.
void AddKanaForms(FoldedUnit& unit, bool widths) {
    if (unit.flags != kUnitFlagNone) return;
    const auto forms = unit.rows;
    for (const uint16_t value : forms) {
        const unsigned kana = value != 0 ? FullKanaOfForm(CodeOfForm(value), widths) : 0;
        if (kana == 0) continue;
        const KanaVariants variants = KanaVariantsOf(kana);
        for (std::size_t i = 0; i < variants.count; ++i) {
            AddForm(unit, variants.codes[i]);
            if (widths && ToHalf(variants.codes[i]) != variants.codes[i]) AddForm(unit, ToHalf(variants.codes[i]));
        }
    }
}

}  // namespace

bool HasKanaLetter(const std::vector<KeyUnit>& units) {
    for (const KeyUnit& unit : units) {
        if (unit.kind == KeyUnit::kLiteral && FullKanaOfForm(unit.code, true) != 0) return true;
    }
    return false;
}

int UsedFormRows(const std::vector<FoldedUnit>& units) {
    int rows = 1;
    for (const FoldedUnit& unit : units) {
        for (int r = rows; r < kMaxUnitForms; ++r) {
            if (unit.rows[r] != 0) rows = r + 1;
        }
    }
    return rows;
}

std::vector<FoldedUnit> FoldKeyUnits(const std::vector<KeyUnit>& units, const KeyMatchOptions& options) {
    std::vector<FoldedUnit> out;
    out.reserve(units.size() * 2);
    if (options.WidthFolding()) {
        AppendWidthUnits(units, options.ignoreCase, out);
    } else if (options.KanaFolding()) {
        AppendCharacterUnits(units, options.ignoreCase, out);
    } else {
        for (const KeyUnit& unit : units) AppendByteUnits(unit, options, out);
    }
    if (options.KanaFolding()) {
        for (FoldedUnit& unit : out) AddKanaForms(unit, options.WidthFolding());
    }
    return out;
}
