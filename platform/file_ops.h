// File system operations on CP932 paths: existence, removal, the current
// directory and new temporary files. Every function converts the path to
// its on-disk form; a path that is not valid CP932 makes it fail.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True when an entry of any kind exists at the path (a symbolic link
// counts, even a dangling one, so nothing existing is ever taken for free).
bool PathExists(std::string_view path);

// True when the path is a directory that can be entered (a symbolic link
// to one counts).
bool IsEnterableDirectory(std::string_view path);

// True when the path itself is a directory and not a symbolic link.
bool IsRealDirectory(std::string_view path);

// What a special file at the path is (a symbolic link followed): "a FIFO",
// "a socket" or "a device"; nullptr for a regular file, a folder or
// nothing at all.
const char* SpecialFileKind(std::string_view path);

// Removes a non-directory entry (a symbolic link is removed, not its
// target). False on failure.
bool RemoveFile(std::string_view path);

// Removes an empty directory. False on failure.
bool RemoveEmptyDirectory(std::string_view path);

// The current directory in CP932; false when it cannot be read or has no
// exact CP932 form.
bool GetCurrentDir(std::string& path);
bool SetCurrentDir(std::string_view path);

// Creates a new empty file with a unique name beginning with `prefix` in
// `dir` (mode 0600) and gives its CP932 path. False when it cannot.
bool CreateUniqueFile(std::string_view dir, std::string_view prefix, std::string& path);

}  // namespace platform
