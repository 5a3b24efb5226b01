/*
 * Adds or changes an entry by trying it on a copy of the registry first. The name is checked
 * before the copy is made, the content after the entry is in place, so references resolve against
 * the list as it would become. The copy replaces the registry only when every check passes; on any
 * other result the entries and the selection stay as they were.
 */
#include "engine/keyword_entry_edit.h"

#include <utility>

#include "engine/keyword_content_check.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The checks that need no registry, in the order the user meets them.
EKeywordEntryCheck CheckName(std::string_view name) {
    if (name.find_first_not_of(" \t") == std::string_view::npos) return EKeywordEntryCheck::kEmptyName;
    return IsStorableKeywordName(name) ? EKeywordEntryCheck::kDone : EKeywordEntryCheck::kUnstorableName;
}

// The content expands in `trial`, the registry with the entry in place;
// it then becomes the registry.
EKeywordEntryCheck CheckAndApply(CKeywordRegistry& registry, CKeywordRegistry& trial, const CMetaCharTable& meta,
                                 std::string_view content) {
    // This runs before the storage checks, so an empty content gives kBadContent, with its
    // message, and not kUnstorableContent, which shows none here.
    if (!CheckContent(trial, content, meta)) return EKeywordEntryCheck::kBadContent;
    if (HasLineBreak(content) || content.size() > kMaxKeywordContentBytes) {
        return EKeywordEntryCheck::kUnstorableContent;
    }
    registry = std::move(trial);
    return EKeywordEntryCheck::kDone;
}

}  // namespace

bool IsStorableKeywordName(std::string_view name) {
    // The test for an empty name has to come first, because front() and back() below need at least
    // one character.
    if (name.empty() || HasLineBreak(name) || name.find('=') != std::string_view::npos) return false;
    if (name.front() == '[' || name.front() == ';') return false;
    return !IsBlank(name.front()) && !IsBlank(name.back());
}

EKeywordEntryCheck AddKeywordEntry(CKeywordRegistry& registry, const CMetaCharTable& meta, CKeywordEntry entry,
                                   bool insert, int& selection) {
    if (const EKeywordEntryCheck name = CheckName(entry.name.View()); name != EKeywordEntryCheck::kDone) return name;
    if (!registry.IsNameFree(entry.name.View(), true, -1)) return EKeywordEntryCheck::kNameTaken;
    // With three entries and selection 1, inserting puts the entry at 1; without insert, or with
    // selection -1, it goes to 3, the end.
    const bool before = insert && selection >= 0 && selection < registry.GetCount();
    const int at = before ? selection : registry.GetCount();
    // Copied because the entry is moved into the trial before its content is checked.
    const CDString content = entry.content;
    CKeywordRegistry trial = registry;
    trial.Insert(at, std::move(entry));
    const EKeywordEntryCheck result = CheckAndApply(registry, trial, meta, content.View());
    if (result == EKeywordEntryCheck::kDone) selection = at;
    return result;
}

EKeywordEntryCheck ChangeKeywordEntry(CKeywordRegistry& registry, const CMetaCharTable& meta, CKeywordEntry entry,
                                      int selection) {
    if (const EKeywordEntryCheck name = CheckName(entry.name.View()); name != EKeywordEntryCheck::kDone) return name;
    // Passing the selection lets the entry keep its name, unless another entry has the same one.
    if (!registry.IsNameFree(entry.name.View(), true, selection)) return EKeywordEntryCheck::kNameTaken;
    const CDString content = entry.content;
    CKeywordRegistry trial = registry;
    trial.Replace(selection, std::move(entry));
    return CheckAndApply(registry, trial, meta, content.View());
}
