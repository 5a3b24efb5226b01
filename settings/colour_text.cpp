#include "settings/colour_text.h"

namespace {

// Plain decimal conversion of the start of `token`: digits up to the first
// non-digit, wrapping like an unsigned accumulator; only the low 8 bits are
// kept by the caller.
unsigned LeadingDecimal(std::string_view token) {
    unsigned value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') break;
        value = value * 10u + static_cast<unsigned>(c - '0');
    }
    return value;
}

// The next non-empty token from `pos` on; empty when the text is used up.
std::string_view NextToken(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ',') ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != ',') ++pos;
    return text.substr(start, pos - start);
}

}  // namespace

ColourValue ColourFromText(std::string_view text) {
    std::size_t pos = 0;
    ColourValue colour = 0;
    for (int component = 0; component < 3; ++component) {
        const unsigned byte = LeadingDecimal(NextToken(text, pos)) & 0xFFu;
        colour |= byte << (8 * component);
    }
    return colour;
}

std::string ColourToText(ColourValue colour) {
    return std::to_string(colour & 0xFFu) + "," + std::to_string((colour >> 8) & 0xFFu) + "," +
           std::to_string((colour >> 16) & 0xFFu);
}
