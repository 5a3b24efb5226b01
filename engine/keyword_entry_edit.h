// New and changed keyword entries as the entry editor hands them to its
// working registry, with the checks that keep the registry usable: a name
// that is free and that the entry file can keep, and a content that is not
// empty, expands in the registry as it will be after the change (so an
// entry that refers to itself, or to nothing, is refused) and that the
// entry file gives back whole.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/keyword_registry.h"

class CMetaCharTable;

// The entry file reads a content through a buffer of 260 bytes.
inline constexpr std::size_t kMaxKeywordContentBytes = 259;

enum class EKeywordEntryCheck {
    kDone,
    kEmptyName,          // nothing but blanks
    kUnstorableName,     // see IsStorableKeywordName
    kNameTaken,          // the registry told the user (648)
    kBadContent,         // the registry told the user (649 or 656)
    kUnstorableContent,  // a line break, or longer than kMaxKeywordContentBytes
};

// A name the entry file keeps as a key and gives back unchanged: no line
// break and no '=', not starting with '[' or ';', no blank at either end.
bool IsStorableKeywordName(std::string_view name);

// Adds `entry` at the end, or before the selected entry with `insert`,
// once the checks pass; the selection moves to the new entry. Otherwise
// nothing changes.
EKeywordEntryCheck AddKeywordEntry(CKeywordRegistry& registry, const CMetaCharTable& meta, CKeywordEntry entry,
                                   bool insert, int& selection);
// Replaces the name and content of the selected entry (`selection` names
// one) once the checks pass; the entry may keep its own name.
EKeywordEntryCheck ChangeKeywordEntry(CKeywordRegistry& registry, const CMetaCharTable& meta, CKeywordEntry entry,
                                      int selection);
