#include "text/encoding_detect.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/cp932.h"
#include "text/cp932_decoder.h"
#include "text/unicode_cp932.h"

namespace text {
namespace {

using Bytes = const unsigned char*;

bool StartsWith(std::string_view block, std::string_view mark) { return block.substr(0, mark.size()) == mark; }

bool InRange(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

// Eight bytes at a time, ending at the first byte of 0x80 or more (in
// Japanese text one of the first few).
bool HasHighBytes(Bytes p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if ((word & 0x8080808080808080ULL) != 0) return true;
    }
    for (; i < n; ++i) {
        if (p[i] >= 0x80) return true;
    }
    return false;
}

// UTF-16 without a mark: Japanese text has NULs as the high bytes of its
// ASCII characters, and only as low bytes of a few characters (U+3000,
// U+4E00 and the like). Certain only when there are enough high-byte NULs
// and far fewer low-byte ones, and the units form valid UTF-16 (no unpaired
// surrogates, no U+0000).
bool LooksLikeUtf16(Bytes p, std::size_t n, bool little) {
    const std::size_t units = n / 2;
    std::size_t highNuls = 0;
    std::size_t lowNuls = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const unsigned char high = little ? p[i + 1] : p[i];
        const unsigned char low = little ? p[i] : p[i + 1];
        if (high == 0 && low == 0) return false;
        highNuls += high == 0;
        lowNuls += low == 0;
    }
    if (highNuls < 2 || highNuls * 64 < units || highNuls <= 4 * lowNuls) return false;
    CCp932Decoder decoder(little ? EJapaneseEncoding::kUtf16Le : EJapaneseEncoding::kUtf16Be);
    std::string out(CCp932Decoder::OutputRoom(n), '\0');
    decoder.Decode(p, n & ~std::size_t{1}, false, reinterpret_cast<unsigned char*>(out.data()));
    return decoder.InvalidCount() == 0;
}

bool HasIso2022Escape(Bytes p, std::size_t n) {
    static constexpr std::string_view kEscapes[] = {"\x1b$B", "\x1b$@", "\x1b(J", "\x1b(I", "\x1b$(D", "\x1b$(Q"};
    const std::string_view text(reinterpret_cast<const char*>(p), n);
    for (std::string_view escape : kEscapes) {
        if (text.find(escape) != std::string_view::npos) return true;
    }
    return false;
}

// Valid UTF-8 with at least one multi-byte sequence. A few broken bytes
// among many valid sequences (one in 32) are taken as damage, not as
// another encoding; a sequence cut at the end of a block that goes on is
// not held against it. Text of another encoding fails within its first
// few characters; 1 KB with enough valid sequences settles it.
bool IsMultiByteUtf8(Bytes p, std::size_t n, bool whole) {
    constexpr std::size_t kSettled = 1024;
    std::size_t multiByte = 0;
    std::size_t invalid = 0;
    std::size_t i = 0;
    while (i < n && !(i >= kSettled && multiByte >= 16)) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        // Kana and kanji: three bytes whose second needs no range check.
        if (i + 2 < n && ((p[i] >= 0xE1 && p[i] <= 0xEC) || p[i] >= 0xEE) && p[i] <= 0xEF &&
            (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            ++multiByte;
            i += 3;
            continue;
        }
        char32_t cp = 0;
        const int length = ReadUtf8Sequence(p + i, n - i, cp);
        if (length == 0) {
            invalid += whole ? 1 : 0;  // cut by the end of the block
            break;
        }
        if (length > 0) {
            ++multiByte;
        } else {
            ++invalid;
        }
        i += static_cast<std::size_t>(length > 0 ? length : -length);
        if (invalid > 2 + multiByte / 32) return false;
    }
    return multiByte > 0 && invalid * 32 <= multiByte;
}

constexpr int kIllegal = -8;

// A double-byte character CP932 may hold: a lead and a trail byte, not in
// the rows that CP932 leaves empty (JIS rows 9-12 and 14-15, and the lead
// bytes 0xEB, 0xEC, 0xEF). A rule, not the full table, so that telling
// CP932 files apart costs no table.
bool IsPlausibleCp932Pair(unsigned char lead, unsigned char trail) {
    if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC))) return false;
    switch (lead) {
    case 0x85:
    case 0x86:
    case 0xEB:
    case 0xEC:
    case 0xEF:
        return false;
    case 0x87:
        return trail <= 0x9E;  // row 13 (NEC special characters), not row 14
    case 0x88:
        return trail >= 0x9F;  // row 16, not row 15
    default:
        return platform::IsLeadByte(lead);
    }
}

// CP932 trial: double-byte characters score 2, hiragana and katakana one
// more, half-width katakana 1, the user-defined area 0; a byte that is not
// valid costs kIllegal.
int Cp932Score(Bytes p, std::size_t n, bool whole) {
    int score = 0;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
        } else if (InRange(c, 0xA1, 0xDF)) {
            score += 1;
            ++i;
        } else if (platform::IsLeadByte(c)) {
            if (i + 1 >= n) {
                if (whole) score += kIllegal;
                break;
            }
            const unsigned char t = p[i + 1];
            if (!IsPlausibleCp932Pair(c, t)) {
                score += kIllegal;
                ++i;
                continue;
            }
            if (!IsUserDefinedCp932Lead(c)) score += 2;
            if ((c == 0x82 && t >= 0x9F) || (c == 0x83 && t <= 0x96)) score += 1;
            i += 2;
        } else {
            score += kIllegal;
            ++i;
        }
    }
    return score;
}

// EUC-JP trial: JIS X 0208 characters score 2, hiragana and katakana (rows
// 4 and 5) one more, half-width katakana and JIS X 0212 characters 1; a
// byte that is not valid costs kIllegal.
int EucJpScore(Bytes p, std::size_t n, bool whole) {
    int score = 0;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = c == 0x8F ? 3 : 2;
        if (c != 0x8E && c != 0x8F && !InRange(c, 0xA1, 0xFE)) {
            score += kIllegal;
            ++i;
            continue;
        }
        if (i + length > n) {
            if (whole) score += kIllegal;
            break;
        }
        const unsigned char b1 = p[i + length - 2];
        const unsigned char b2 = p[i + length - 1];
        bool valid = false;
        if (c == 0x8E) {
            valid = InRange(b2, 0xA1, 0xDF);
            score += valid ? 1 : 0;
        } else if (InRange(b1, 0xA1, 0xFE) && InRange(b2, 0xA1, 0xFE)) {
            if (c == 0x8F) {
                valid = true;
                score += 1;
            } else {
                const uint16_t code = JisToShiftJis(b1 - 0x80, b2 - 0x80);
                valid = IsPlausibleCp932Pair(code >> 8, code & 0xFF);
                if (valid && !IsUserDefinedCp932Lead(code >> 8)) score += 2;
                if (valid && (c == 0xA4 || c == 0xA5)) score += 1;
            }
        }
        if (valid) {
            i += length;
        } else {
            score += kIllegal;
            ++i;
        }
    }
    return score;
}

// The first byte of 0x80 or more can start a UTF-8 or EUC-JP character
// (bytes 0x80-0x8D and 0x90-0xA0 cannot).
bool CanStartUtf8OrEucJp(Bytes p, std::size_t n) {
    std::size_t i = 0;
    while (i < n && p[i] < 0x80) ++i;
    if (i == n) return true;
    const unsigned char c = p[i];
    return c == 0x8E || c == 0x8F || c > 0xA0;
}

// The two trials on growing prefixes of the sample, until one leads by a
// clear margin (a few illegal bytes) or the sample is used up; CP932 wins
// ties.
bool EucJpWins(Bytes p, std::size_t n, bool whole) {
    constexpr int kClearLead = 8 * -kIllegal;
    for (std::size_t part = 64;; part *= 4) {
        const std::size_t m = std::min(part, n);
        const bool all = m == n;
        const int euc = EucJpScore(p, m, whole && all);
        const int cp932 = Cp932Score(p, m, whole && all);
        if (all || euc - cp932 >= kClearLead || cp932 - euc >= kClearLead) return euc > cp932;
    }
}

}  // namespace

std::size_t ByteOrderMarkLength(std::string_view block, EJapaneseEncoding encoding) {
    switch (encoding) {
    case EJapaneseEncoding::kUtf8:
        return StartsWith(block, "\xEF\xBB\xBF") ? 3 : 0;
    case EJapaneseEncoding::kUtf16Le:
        return StartsWith(block, "\xFF\xFE") ? 2 : 0;
    case EJapaneseEncoding::kUtf16Be:
        return StartsWith(block, "\xFE\xFF") ? 2 : 0;
    default:
        return 0;
    }
}

DetectedEncoding DetectEncoding(std::string_view block, bool whole) {
    for (const EJapaneseEncoding marked :
         {EJapaneseEncoding::kUtf8, EJapaneseEncoding::kUtf16Le, EJapaneseEncoding::kUtf16Be}) {
        if (const std::size_t bom = ByteOrderMarkLength(block, marked); bom > 0) return {marked, bom};
    }
    if (block.size() > kDetectSampleSize) {
        block = block.substr(0, kDetectSampleSize);
        whole = false;
    }
    const auto* p = reinterpret_cast<Bytes>(block.data());
    const std::size_t n = block.size();
    // UTF-16 with the ASCII its marks need has NULs in its first bytes.
    if (std::memchr(p, 0, std::min<std::size_t>(n, 1024)) != nullptr) {
        if (LooksLikeUtf16(p, n, true)) return {EJapaneseEncoding::kUtf16Le, 0};
        if (LooksLikeUtf16(p, n, false)) return {EJapaneseEncoding::kUtf16Be, 0};
    }
    const bool high = HasHighBytes(p, n);
    if (!high) {
        const bool escaped = std::memchr(p, 0x1B, n) != nullptr && HasIso2022Escape(p, n);
        return {escaped ? EJapaneseEncoding::kIso2022Jp : EJapaneseEncoding::kCp932, 0};
    }
    // Most CP932 text opens with a byte that neither UTF-8 nor EUC-JP can
    // start with (the lead bytes of kana, symbols and common kanji): no
    // trial needed.
    if (!CanStartUtf8OrEucJp(p, n)) return {EJapaneseEncoding::kCp932, 0};
    if (IsMultiByteUtf8(p, n, whole)) return {EJapaneseEncoding::kUtf8, 0};
    return {EucJpWins(p, n, whole) ? EJapaneseEncoding::kEucJp : EJapaneseEncoding::kCp932, 0};
}

}  // namespace text
