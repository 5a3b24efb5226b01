// The archive types by extension. Extensions compare without regard to
// case (the stored names keep theirs).
#pragma once

#include "fileaccess/archive_member.h"
#include "text/dstring.h"

// The first extension of a type ("lzh", "zip", "arj", "doc", "7z", "tar",
// "cab", "rar"); "" for others.
const char* ArchiveTypeExtension(int type);
// Every extension of a type, separated by ';' ("tar;tgz;...;gz;bz2;xz").
const char* ArchiveTypeExtensions(int type);

// The first type with `extension` (any case) among its extensions, in type
// order; kArchiveTypeCount when none has it.
int GetTypeOfExt(const char* extension);

// True for the extensions of every archive type (not the placeholder) in
// any case, whether enabled or not.
bool IsArchiveExt(const char* extension);

// True when the file type list has items and the extension of every item
// is an archive extension ("*.lzh", "*.zip;*.LZH"): a search for such a
// list looks inside the archives rather than at them.
bool IsArchiveOnlyTypeList(const CDTokenList& types);
