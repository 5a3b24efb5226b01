// CKeyString: one string of a keyword, as written, and its prepared form.
//
// The text keeps the prefix sequences and wildcards as the user typed them;
// DecodeKeyString (engine/key_escape.h) turns it into matching units. The
// prepared form below is filled by the matcher when it prepares the string
// and read by the scanner; the compiler only sets the text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/dstring.h"

// The flag values of a prepared unit (high byte of its flags entry).
enum KeyUnitFlag : uint16_t {
    kUnitFlagNone = 0,
    kUnitFlagLineBreak = 0x300A,  // low byte: the line feed
    kUnitFlagAnyString = 0x4000,
    kUnitFlagAnyChar = 0x5000,
};

// The prepared form of a string for matching.
//
//   unit:         0    1    2   ...  units-1
//   flags:       [f0] [f1] [f2] ...          (+1 spare entry)
//   rows[r]:     row r starts at r * sourceLength; entry i belongs to unit i
//
// A row entry below 256 is one byte, 256 or more a two-byte character stored
// as first byte + 256 * second byte, and 0 means "no form in this row".
struct KeyPreparedForm {
    std::vector<uint16_t> flags;  // one per source byte, plus one
    std::vector<uint16_t> rows;   // rowCount rows of sourceLength entries
    int32_t rowCount = 0;         // 2 for byte units, else the rows in use (up to 6)
    int32_t unitCount = 0;
    int32_t sourceLength = 0;   // bytes of the source text; the row stride
    int32_t lastWildcard = -1;  // index of the last wildcard unit, -1 if none
    int32_t tailLength = 0;     // bytes after the last wildcard (all if none)

    uint16_t Row(int row, int unit) const { return rows[row * sourceLength + unit]; }
};

class CKeyString {
public:
    explicit CKeyString(std::string_view text) : m_strText(text) {}

    // The string as written in the keyword.
    const CDString& GetText() const { return m_strText; }

    KeyPreparedForm m_prepared;

private:
    CDString m_strText;
};
