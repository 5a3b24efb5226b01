#include "text/encoding_detect.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/cp932_decoder.h"
#include "text/unicode_cp932.h"

namespace text {
namespace {

using Bytes = const unsigned char*;

bool StartsWith(std::string_view block, std::string_view mark) { return block.substr(0, mark.size()) == mark; }

bool InRange(unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; }

bool HasHighBytes(Bytes p, std::size_t n) {
    unsigned char any = 0;
    for (std::size_t i = 0; i < n; ++i) any |= p[i];
    return any >= 0x80;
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
// few characters.
bool IsMultiByteUtf8(Bytes p, std::size_t n, bool whole) {
    CCp932Decoder decoder(EJapaneseEncoding::kUtf8);
    unsigned char scratch[2];
    std::size_t multiByte = 0;
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        std::size_t written = 0;
        const uint64_t invalidBefore = decoder.InvalidCount();
        const std::size_t used = decoder.DecodeOne(p + i, n - i, whole, scratch, written);
        if (used == 0) break;  // cut by the end of the block
        i += used;
        if (decoder.InvalidCount() == invalidBefore) ++multiByte;
        if (decoder.InvalidCount() > 2 + multiByte / 32) return false;
    }
    const uint64_t invalid = decoder.InvalidCount();
    return multiByte > 0 && invalid * 32 <= multiByte;
}

constexpr int kIllegal = -8;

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
        } else if (InRange(c, 0x81, 0x9F) || InRange(c, 0xE0, 0xFC)) {
            if (i + 1 >= n) {
                if (whole) score += kIllegal;
                break;
            }
            const unsigned char t = p[i + 1];
            if (!IsAssignedCp932Pair(c, t)) {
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
                valid = IsAssignedCp932Pair(code >> 8, code & 0xFF);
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

// The two trials on growing prefixes of the sample, until one leads by a
// clear margin (a few illegal bytes) or the sample is used up; CP932 wins
// ties.
bool EucJpWins(Bytes p, std::size_t n, bool whole) {
    constexpr int kClearLead = 8 * -kIllegal;
    for (std::size_t part = 256;; part *= 4) {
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
    if (std::memchr(p, 0, n) != nullptr) {
        if (LooksLikeUtf16(p, n, true)) return {EJapaneseEncoding::kUtf16Le, 0};
        if (LooksLikeUtf16(p, n, false)) return {EJapaneseEncoding::kUtf16Be, 0};
    }
    const bool high = HasHighBytes(p, n);
    if (!high) {
        const bool escaped = std::memchr(p, 0x1B, n) != nullptr && HasIso2022Escape(p, n);
        return {escaped ? EJapaneseEncoding::kIso2022Jp : EJapaneseEncoding::kCp932, 0};
    }
    if (IsMultiByteUtf8(p, n, whole)) return {EJapaneseEncoding::kUtf8, 0};
    return {EucJpWins(p, n, whole) ? EJapaneseEncoding::kEucJp : EJapaneseEncoding::kCp932, 0};
}

}  // namespace text
