// Case and width folding of keyword characters (code page 932).
//
// Folding happens on the keyword side only: every character of a keyword
// string gets up to four accepted forms (engine/folding_units.h); the text
// being searched is never converted.
//
// Codes here: a single byte is its value; a double-byte character is
// lead * 256 + trail; a half-width kana followed by a voicing mark is
// kana * 256 + mark (for example ｶﾞ is 0xB6DE). Codes of 256 or more are
// two bytes.
#pragma once

namespace folding {

// The full-width form of a half-width character (0x20-0xDF) or of a voiced
// half-width sequence (ｶﾞ-ﾄﾞ, ﾊﾞ-ﾎﾞ, ﾊﾟ-ﾎﾟ, ｳﾞ). Anything else, and
// 0x80-0xA0, comes back unchanged.
unsigned ToFull(unsigned code);

// The half-width form of a full-width character: a single byte, or a voiced
// half-width sequence for ガ-ド, バ-ボ, パ-ポ and ヴ. Anything without a
// half-width form, and every single byte, comes back unchanged.
unsigned ToHalf(unsigned code);

// Character classes of the folding rules.
bool IsKanji(unsigned code);               // 0x889F and up
bool IsHiragana(unsigned code);            // 0x829F-0x82F1
bool IsHalfKatakanaLetter(unsigned code);  // 0xA6-0xDD
bool IsFullKatakanaLetter(unsigned code);  // 0x8340-0x8396
bool IsVoicingMark(unsigned code);         // ﾞ 0xDE, ﾟ 0xDF

// ASCII letters: the other case; any other byte: itself.
unsigned AsciiOtherCase(unsigned byte);

// Full-width Latin letters: the other case (they differ by 0x21); any other
// code: itself.
unsigned FullWidthOtherCase(unsigned code);

// The half-width kana that take ﾞ (ｶ-ﾄ, ﾊ-ﾎ, and ｳ for ヴ) or ﾟ (ﾊ-ﾎ).
bool TakesVoicedMark(unsigned kana);      // ﾞ joins it (ｳ excluded: ヴ is
                                          // found only from the full form)
bool TakesSemiVoicedMark(unsigned kana);  // ﾟ joins it

}  // namespace folding
