// Decoding the text of one keyword string into matching units.
#include "engine/key_escape.h"

#include <algorithm>

#include "engine/metachar_table.h"
#include "platform/cp932.h"

namespace {

struct MetaBytes {
    char prefix;
    char anyChar;
    char anyString;
};

char FirstByte(const CMetaCharTable& meta, int index) {
    const CDString& text = meta.GetText(index);
    return text.IsEmpty() ? '\0' : text.c_str()[0];
}

bool IsDoubleByteAt(std::string_view text, size_t pos) {
    return platform::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size();
}

unsigned DoubleByteCode(std::string_view text, size_t pos) {
    return static_cast<unsigned char>(text[pos]) * 256u + static_cast<unsigned char>(text[pos + 1]);
}

int DigitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// A byte given by its code. Code page 932 is both the OEM and the ANSI code
// page, so the OEM-to-ANSI conversion of 0x20-0x7F leaves the byte as is.
KeyUnit ByteUnit(unsigned value) { return {KeyUnit::kLiteral, value % 256}; }

// The literal unit of the character at pos and the position after it.
size_t LiteralAt(std::string_view text, size_t pos, std::vector<KeyUnit>& units) {
    if (IsDoubleByteAt(text, pos)) {
        units.push_back({KeyUnit::kLiteral, DoubleByteCode(text, pos)});
        return pos + 2;
    }
    units.push_back({KeyUnit::kLiteral, static_cast<unsigned char>(text[pos])});
    return pos + 1;
}

// Up to `maxDigits` digits of `base` from pos; returns the position after
// them, pos itself when there is none.
size_t ReadNumber(std::string_view text, size_t pos, int base, int maxDigits, unsigned& value) {
    value = 0;
    size_t end = pos;
    while (end < text.size() && end - pos < static_cast<size_t>(maxDigits)) {
        const int digit = DigitValue(text[end], base);
        if (digit < 0) break;
        value = value * base + digit;
        ++end;
    }
    return end;
}

// The escape whose prefix stands just before pos; returns the position after
// it.
size_t DecodeEscape(std::string_view text, size_t pos, const MetaBytes& meta, std::vector<KeyUnit>& units) {
    if (pos >= text.size()) {
        units.push_back({KeyUnit::kLiteral, static_cast<unsigned char>(meta.prefix)});
        return pos;
    }
    if (IsDoubleByteAt(text, pos)) return pos;  // the prefix is dropped
    const char c = text[pos];
    if (c == meta.prefix || c == meta.anyChar || c == meta.anyString) return LiteralAt(text, pos, units);
    if (c == 't') {
        units.push_back({KeyUnit::kLiteral, '\t'});
        return pos + 1;
    }
    if (c == 'n') {
        units.push_back({KeyUnit::kLineBreak, '\n'});
        return pos + 1;
    }
    unsigned value = 0;
    if (c >= '0' && c <= '9') {
        const size_t end = ReadNumber(text, pos, 10, 3, value);
        units.push_back(ByteUnit(value));
        return end;
    }
    const bool hex = c == 'x' || c == 'X';
    if (hex || c == 'o' || c == 'O') {
        const size_t end = ReadNumber(text, pos + 1, hex ? 16 : 8, hex ? 2 : 3, value);
        if (end > pos + 1) {
            units.push_back(ByteUnit(value));
            return end;
        }
        if (pos + 1 >= text.size()) {
            units.push_back({KeyUnit::kLiteral, static_cast<unsigned char>(meta.prefix)});
            return pos + 1;
        }
        return LiteralAt(text, pos + 1, units);
    }
    return LiteralAt(text, pos, units);
}

bool IsWildcard(const KeyUnit& unit) { return unit.kind == KeyUnit::kAnyChar || unit.kind == KeyUnit::kAnyString; }

// Drops wildcards at both ends; a string of wildcards only is taken
// literally.
void TrimWildcards(std::vector<KeyUnit>& units) {
    const auto first = std::find_if_not(units.begin(), units.end(), IsWildcard);
    if (first == units.end()) {
        for (KeyUnit& unit : units) unit.kind = KeyUnit::kLiteral;
        return;
    }
    const auto last = std::find_if_not(units.rbegin(), units.rend(), IsWildcard).base();
    units.erase(last, units.end());
    units.erase(units.begin(), first);
}

}  // namespace

std::vector<KeyUnit> DecodeKeyString(std::string_view text, const CMetaCharTable* table) {
    std::vector<KeyUnit> units;
    size_t pos = 0;
    if (table == nullptr) {
        while (pos < text.size()) pos = LiteralAt(text, pos, units);
        return units;
    }
    const MetaBytes meta{FirstByte(*table, CMetaCharTable::kPrefix), FirstByte(*table, CMetaCharTable::kAnyChar),
                         FirstByte(*table, CMetaCharTable::kAnyString)};
    while (pos < text.size()) {
        const char c = text[pos];
        if (IsDoubleByteAt(text, pos)) {
            pos = LiteralAt(text, pos, units);
        } else if (c == meta.prefix) {
            pos = DecodeEscape(text, pos + 1, meta, units);
        } else if (c == meta.anyChar) {
            units.push_back({KeyUnit::kAnyChar, static_cast<unsigned char>(c)});
            ++pos;
        } else if (c == meta.anyString) {
            units.push_back({KeyUnit::kAnyString, static_cast<unsigned char>(c)});
            ++pos;
        } else {
            pos = LiteralAt(text, pos, units);
        }
    }
    TrimWildcards(units);
    return units;
}
