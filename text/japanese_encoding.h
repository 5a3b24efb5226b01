// The encodings Japanese text files come in, their names, and the CP932
// placeholder for a character that has no CP932 form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

enum class EJapaneseEncoding : int {
    kCp932 = 0,  // Shift-JIS with the NEC and IBM extensions: read as it is
    kEucJp,
    kIso2022Jp,
    kUtf8,
    kUtf16Le,
    kUtf16Be,
};

inline constexpr int kJapaneseEncodingCount = 6;

// The placeholder written for a character without a CP932 form (or for
// bytes that are not valid in the file's encoding): an unassigned CP932
// code, so that no keyword (always made of assigned characters) can match
// it. It is shown as GETA MARK (U+3013): platform::kPlaceholder.
inline constexpr unsigned char kPlaceholderLead = 0x81;
inline constexpr unsigned char kPlaceholderTrail = 0xAD;

// "CP932", "EUC-JP", "ISO-2022-JP", "UTF-8", "UTF-16LE", "UTF-16BE".
std::string_view EncodingName(EJapaneseEncoding encoding);

// The lower-case name used on command lines and in the settings file:
// "cp932", "euc-jp", "iso-2022-jp", "utf-8", "utf-16le", "utf-16be".
std::string_view EncodingKey(EJapaneseEncoding encoding);

// An encoding from its key or name, without regard to case; "utf8",
// "eucjp", "sjis" and "shift_jis" are taken too. None: not a known name.
std::optional<EJapaneseEncoding> EncodingFromName(std::string_view name);

// The keys of all encodings, separated by ", " (for error messages).
std::string EncodingKeyList();

}  // namespace text
