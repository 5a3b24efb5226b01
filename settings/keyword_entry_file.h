// The keyword entries' file "METASTR.INI", section "MetaString": every key
// an entry name, its value the entry's content, in list order.
#pragma once

#include <cstddef>
#include <filesystem>

#include "engine/keyword_entry_edit.h"

class CKeywordRegistry;
class CMetaCharTable;

// Entry contents are read through a buffer of this size, so at most 259
// bytes of a content come back.
inline constexpr std::size_t kKeywordContentBufferSize = kMaxKeywordContentBytes + 1;

// Replaces the entries of `registry` with those of `file` (the first of
// several keys with the same name; an unreadable file counts as a missing
// one); when none are left, the four sample entries built from `meta`. An
// empty path stands for no entry file: only the samples are made.
void LoadKeywordEntries(const std::filesystem::path& file, const CMetaCharTable& meta, CKeywordRegistry& registry);

// Rewrites the section with every entry in list order, keeping the rest of
// the file. An entry whose name or content cannot be stored in the file (a
// line break, a name with '=' or starting with '[' or ';') is left out.
// False when there is no entry file, the file cannot be read, or anything
// was not written.
bool SaveKeywordEntries(const std::filesystem::path& file, const CKeywordRegistry& registry);

// SaveKeywordEntries to "METASTR.INI" in the profile folder, the file the
// programs load at start-up.
bool SaveProfileKeywordEntries(const CKeywordRegistry& registry);
