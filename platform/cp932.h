// CP932 (Shift-JIS with the NEC and IBM extensions) byte rules and conversion.
// Internal text is CP932 bytes everywhere; conversion happens only at the edges
// (file system names, terminal output, Qt strings).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A lead byte starts a double-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Whether byte `pos` of `text` starts a character, given that byte `start`
// (at most pos) does, reading as a scan from `start` would: the bytes that
// may be lead bytes just before pos pair up after the last byte that cannot
// be one, which always ends a character. Looks back only that far.
constexpr bool StartsCharacterAt(std::string_view text, std::size_t start, std::size_t pos) {
    std::size_t leads = 0;
    while (pos - leads > start && IsLeadByte(static_cast<unsigned char>(text[pos - leads - 1]))) ++leads;
    return leads % 2 == 0;
}

// Each converter replaces `out` and returns false when some input sequence
// has no form in the target encoding; `out` then holds everything converted
// up to the failing sequence.
bool Cp932ToUtf8(std::string_view in, std::string& out);
bool Utf8ToCp932(std::string_view in, std::string& out);

// Lenient CP932 -> UTF-8 for display: bytes without a Unicode form are
// written as U+FFFD instead of failing; the placeholder below as U+3013 〓.
std::string Cp932ToUtf8Lossy(std::string_view in);

// The unassigned code that text converted from another encoding holds for
// a character without a CP932 form (text/japanese_encoding.h).
inline constexpr std::string_view kPlaceholder = "\x81\xAD";

}  // namespace platform

namespace platform {

// UTF-16LE text (an even number of bytes) to CP932; characters without a
// CP932 form become '?', as the system's conversion does by default.
std::string Utf16LeToCp932Lossy(std::string_view utf16le);

}  // namespace platform
