// Removal of an archive's extraction directory with everything in it.
#pragma once

#include "text/dstring.h"

#include <string_view>

// Removes `dir` and everything below it, names beginning with "." too (a
// member such as "docs/.profile" is extracted like any other). Links are
// removed as links, never followed. Nothing happens unless `dir` is a real
// directory (not a link) whose path passes the deletion rule. Failures are
// ignored. This process's marker of the folder (below) goes with it.
void RemoveExtractionDir(const CDString& dir);

// The marker that tells which process uses the extraction folder `dir`:
// ".NAME.pid-PID" beside it in the work folder, for this process.
CDString ExtractionMarker(const CDString& dir);

// Whether `name` (a name in the work folder) is such a marker.
bool IsExtractionMarkerName(std::string_view name);

// Makes the marker of `dir` (before the folder itself is made, so that no
// folder is ever without one); false when it cannot be made.
bool MarkExtractionDir(const CDString& dir);

// Removes the extraction folders of the work folder `workDir` whose
// markers name processes that no longer run (killed midway), with their
// markers. Folders without a marker are left alone.
void RemoveExtractionLeftovers(const CDString& workDir);
