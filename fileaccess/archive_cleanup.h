// Removal of an archive's extraction directory with everything in it.
#pragma once

#include "text/dstring.h"

// Removes `dir` and everything below it, names beginning with "." too (a
// member such as "docs/.profile" is extracted like any other). Links are
// removed as links, never followed. Nothing happens unless `dir` is a real
// directory (not a link) whose path passes the deletion rule. Failures are
// ignored.
void RemoveExtractionDir(const CDString& dir);
