// The archive types by extension. Extensions compare without regard to
// case (the stored names keep theirs).
#pragma once

#include "fileaccess/archive_member.h"
#include "text/dstring.h"

// The extension of a type ("lzh", "zip", "arj", "doc"); "" for others.
const char* ArchiveTypeExtension(int type);

// The first type whose extension equals `extension` (any case), in type
// order; kArchiveTypeCount (4) when none does.
int GetTypeOfExt(const char* extension);

// True for "lzh", "zip" and "arj" in any case, whether enabled or not.
bool IsArchiveExt(const char* extension);

// True when the file type list has items and the extension of every item
// is an archive extension ("*.lzh", "*.zip;*.LZH"): a search for such a
// list looks inside the archives rather than at them.
bool IsArchiveOnlyTypeList(const CDTokenList& types);
