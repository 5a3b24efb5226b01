/*
 * Decides whether a name fits a wildcard mask. A mask without wildcards is compared bytewise; the
 * others go to MatchGlob, which walks mask and name together in whole CP932 characters.
 */
#include "platform/name_mask.h"

#include "platform/cp932.h"

namespace platform {
namespace {

size_t CharLength(std::string_view text, size_t pos) {
    // A lead byte at the very end counts as one byte, so no caller steps past the text.
    return (IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}

unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool SameChar(std::string_view a, size_t posA, size_t lenA, std::string_view b, size_t posB, size_t lenB) {
    if (lenA != lenB) return false;
    if (lenA == 1)
        return FoldAscii(static_cast<unsigned char>(a[posA])) == FoldAscii(static_cast<unsigned char>(b[posB]));
    // Pairs compare unfolded: a trail byte may have the value of an ASCII letter.
    return a.substr(posA, 2) == b.substr(posB, 2);
}

// Glob matching with backtracking to the last '*' (linear in practice,
// never recursive).
bool MatchGlob(std::string_view mask, std::string_view name) {
    size_t m = 0, n = 0;
    size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        size_t nameLen = CharLength(name, n);
        // Tested before the literal comparison, so that a '*' in the name cannot use up the
        // wildcard. The run starts empty.
        if (m < mask.size() && mask[m] == '*') {
            starMask = ++m;
            starName = n;
            continue;
        }
        if (m < mask.size()) {
            size_t maskLen = CharLength(mask, m);
            if ((maskLen == 1 && mask[m] == '?') || SameChar(mask, m, maskLen, name, n, nameLen)) {
                m += maskLen;
                n += nameLen;
                continue;
            }
        }
        // For "*ab" and "aab", 'b' fails on the second 'a'; the star then takes the first 'a' and
        // "ab" matches.
        if (starMask == std::string_view::npos) return false;
        // Let the last '*' take one more character and try again.
        m = starMask;
        starName += CharLength(name, starName);
        n = starName;
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

}  // namespace

bool HasWildcard(std::string_view mask) { return mask.find_first_of("*?") != std::string_view::npos; }

bool MatchesNameMask(std::string_view mask, std::string_view name) {
    if (!HasWildcard(mask)) return mask == name;
    // MatchGlob would demand a dot for "*.*" and reject "README".
    if (mask == "*" || mask == "*.*") return true;
    return MatchGlob(mask, name);
}

}  // namespace platform
