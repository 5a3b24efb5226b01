// What a process killed midway leaves behind carries its process id in
// its name (the temporary file of a save, ".NAME.PID-N" beside the target,
// see atomic_save.h; the marker of an extraction folder), so that a later
// run removes what a process that no longer runs left, and nothing of a
// process still at work.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace platform {

// True when no process with the id runs.
bool ProcessGone(pid_t pid);

// Removes the save temporaries of gone processes from the open folder
// `folderFd` (a handle that may be O_PATH): regular files beside their
// target, which exists or is `targetName` (the file being saved), so that
// a user's file that only looks alike stays. Links and anything else are
// left alone, and so are failures.
void RemoveSaveLeftoversIn(int folderFd, std::string_view targetName);

// The same for the folder at the CP932 path, at the program's start.
void RemoveSaveLeftovers(std::string_view folder);

}  // namespace platform
