/*
 * Tests a keyword content by expanding it against the given registry, and turns each failure into
 * a message and false.
 */
#include "engine/keyword_content_check.h"

#include "engine/key_exception.h"
#include "engine/key_expand.h"
#include "engine/keyword_registry.h"

namespace {
constexpr unsigned kMsgEnterKeyword = 649;
constexpr unsigned kMsgEntryExpansion = 656;
}  // namespace

bool CheckContent(const CKeywordRegistry& registry, std::string_view content, const CMetaCharTable& meta) {
    if (content.empty()) {
        registry.ShowMessage(kMsgEnterKeyword);
        return false;
    }
    try {
        // The expanded text is not used; only whether the expansion throws matters.
        ExpandEntries(content, meta, &registry);
    } catch (const CMacroException&) {
        registry.ShowMessage(kMsgEntryExpansion);
        return false;
    }
    return true;
}
