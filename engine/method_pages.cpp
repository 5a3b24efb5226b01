/*
 * Maps an attribute string to its dialog page and merges that page's values back into the entry's
 * record. StoreMethodPage asks MethodPageShows about each flag, so the rule for what is visible
 * also decides what is saved.
 */
#include "engine/method_pages.h"

namespace {

using Flag = bool CMethodAttributes::*;

constexpr Flag kPageFlags[] = {
    &CMethodAttributes::ignoreCase,       &CMethodAttributes::ignoreWidth,  &CMethodAttributes::katakanaVariants,
    &CMethodAttributes::wordSearch,       &CMethodAttributes::ignoreSpaces, &CMethodAttributes::ignoreTabs,
    &CMethodAttributes::ignoreLineBreaks, &CMethodAttributes::nonBreaking,
};

}  // namespace

EMethodPage MethodPageFor(std::string_view attributes) {
    return !attributes.empty() && attributes.front() != '1' ? EMethodPage::kEnglish : EMethodPage::kJapanese;
}

bool MethodPageShows(EMethodPage page, Flag flag) {
    // Returning false for both pages means a store never changes the tabs flag of the record.
    if (flag == &CMethodAttributes::ignoreTabs) return false;
    if (flag == &CMethodAttributes::ignoreWidth || flag == &CMethodAttributes::katakanaVariants) {
        return page == EMethodPage::kJapanese;
    }
    if (flag == &CMethodAttributes::nonBreaking) return page == EMethodPage::kEnglish;
    return true;
}

// `record` must already hold the entry's values, since hidden flags survive from it: storing the
// English page over "111000000" gives '0' first but keeps the ignoreWidth '1'.
CDString StoreMethodPage(EMethodPage page, const CMethodAttributes& pageValues, CMethodAttributes& record) {
    record.textType = page == EMethodPage::kJapanese ? '1' : '0';
    for (Flag flag : kPageFlags) {
        if (MethodPageShows(page, flag)) record.*flag = pageValues.*flag;
    }
    record.otherChars = pageValues.otherChars;
    return CMethodAttributes::Format(record);
}
