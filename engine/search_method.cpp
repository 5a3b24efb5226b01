#include "engine/search_method.h"

#include <algorithm>

#include "platform/cp932.h"

namespace {

// The flags in their order in the attribute string.
constexpr bool CMethodAttributes::*kFlags[CMethodAttributes::kFlagCount] = {
    &CMethodAttributes::ignoreCase,       &CMethodAttributes::ignoreWidth,  &CMethodAttributes::katakanaVariants,
    &CMethodAttributes::wordSearch,       &CMethodAttributes::ignoreSpaces, &CMethodAttributes::ignoreTabs,
    &CMethodAttributes::ignoreLineBreaks, &CMethodAttributes::nonBreaking,
};

std::string_view CutToCharacters(std::string_view text, std::size_t limit) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t step = platform::IsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
        if (pos + step > limit) break;
        pos += step;
    }
    return text.substr(0, std::min(pos, text.size()));
}

}  // namespace

void CMethodAttributes::Parse(std::string_view text, CMethodAttributes& record) {
    if (text.size() < kMinTextLength) return;
    record.textType = text[0];
    for (std::size_t i = 0; i < kFlagCount; ++i) record.*kFlags[i] = text[1 + i] == '1';
    // A text of exactly nine bytes has no other characters: the record must
    // not keep those of the entry parsed before it.
    record.otherChars = CDString(CutToCharacters(text.substr(kMinTextLength), kMaxOtherChars));
}

CDString CMethodAttributes::Format(const CMethodAttributes& record) {
    CDString text;
    text += record.textType;
    for (bool CMethodAttributes::*flag : kFlags) text += record.*flag ? '1' : '0';
    text += record.otherChars;
    return text;
}
