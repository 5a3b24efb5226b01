// The check of a keyword entry's content before the entry editor saves it.
#pragma once

#include <string_view>

class CKeywordRegistry;
class CMetaCharTable;

// True when `content` is not empty and its entry references expand without
// error in `registry` (the editor's working copy). Otherwise the registry's
// message hook is told 649 (empty content) or 656 (a reference to a missing
// or empty entry, or one that expands without end) and false is returned.
bool CheckContent(const CKeywordRegistry& registry, std::string_view content, const CMetaCharTable& meta);
