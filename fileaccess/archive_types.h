// The archive types by extension. Extensions compare without regard to
// case (the stored names keep theirs).
#pragma once

#include "fileaccess/archive_member.h"

// The extension of a type ("lzh", "zip", "arj", "doc"); "" for others.
const char* ArchiveTypeExtension(int type);

// The first type whose extension equals `extension` (any case), in type
// order; kArchiveTypeCount (4) when none does.
int GetTypeOfExt(const char* extension);

// True for "lzh", "zip" and "arj" in any case, whether enabled or not.
bool IsArchiveExt(const char* extension);
