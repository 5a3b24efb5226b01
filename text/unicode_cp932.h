// Unicode to CP932 for single characters, and which CP932 double-byte codes
// are assigned. The tables are built on first use from the system's CP932
// converter (the same one file names and window text go through), so a
// character converts here exactly as it does everywhere else in PelMor.
#pragma once

#include <cstdint>

namespace text {

// The CP932 form of `c`: 0 when it has none; below 0x100 a single byte;
// otherwise lead * 256 + trail. U+0000 is the byte 0 and reads as "none":
// callers handle ASCII themselves. Besides the converter's own mapping,
// the JIS forms of a few symbols that CP932 maps elsewhere (U+301C WAVE
// DASH, U+2016, U+2212, U+00A2, U+00A3, U+00AC, U+2014) and the JIS Roman
// yen sign and overline (U+00A5, U+203E as 0x5C, 0x7E) are taken.
uint16_t UnicodeToCp932(char32_t c);

// The same mapping as one table of 0x10000 entries indexed by a BMP code
// point (for conversion loops; characters above U+FFFF have no CP932 form).
const uint16_t* UnicodeToCp932Table();

// The CP932 form (as UnicodeToCp932) of the JIS X 0212 character at row
// and cell bytes j1, j2 (0x21-0x7E each); 0 when it has none. A few of them
// are in the IBM extension.
uint16_t Jis0212ToCp932(unsigned char j1, unsigned char j2);

// Whether lead, trail is an assigned CP932 character (including the
// user-defined area 0xF040-0xF9FC).
bool IsAssignedCp932Pair(unsigned char lead, unsigned char trail);

// The user-defined area: assigned, but says nothing about the text.
constexpr bool IsUserDefinedCp932Lead(unsigned char lead) { return lead >= 0xF0 && lead <= 0xF9; }

}  // namespace text
