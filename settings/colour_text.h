// Colours kept in the settings as text: "red,green,blue" in decimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A colour value is red + 256 * green + 65536 * blue.
using ColourValue = std::uint32_t;

// Reads successive comma-separated tokens (empty tokens, as between two
// adjacent commas, are skipped; a missing token counts as empty), converts
// each with a plain decimal conversion (non-digits end the number, an empty
// token gives 0) and keeps its low 8 bits. Tokens after the third are
// ignored.
ColourValue ColourFromText(std::string_view text);

// "red,green,blue" of a colour value.
std::string ColourToText(ColourValue colour);
