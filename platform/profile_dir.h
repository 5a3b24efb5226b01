// The per-user folders of the program.
//
// Profile folder: holds every file the program writes or keeps (the
// settings "PELMOR.INI", the keyword entries "METASTR.INI", "_auto_.tax",
// "_tagtxt_.txt"). It is $PELMOR_HOME when set, else
// $XDG_CONFIG_HOME/pelmor, else $HOME/.config/pelmor.
//
// Work folder: the default folder for extracted archive members, private
// to the user: $XDG_CACHE_HOME/pelmor/work, else $HOME/.cache/pelmor/work.
//
// Environment values that are empty count as unset; an XDG value that is
// not an absolute path is ignored, as the XDG rules say. Folders are made
// with mode 0700 (missing parents too). Paths are CP932 and carry no
// trailing '/'.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Looks up an environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

// The folder paths (on-disk bytes) from the given environment; empty when
// no home folder can be found.
std::string ResolveProfileDir(const EnvLookup& env);
std::string ResolveWorkDir(const EnvLookup& env);

// Makes `diskPath` and its missing parents (mode 0700). True when it is a
// directory afterwards.
bool MakeDirectories(const std::string& diskPath);

// Resolves the folder from the process environment, creates it, and gives
// its CP932 path. False when there is no home folder, the folder cannot be
// made, or its path has no exact CP932 form.
bool EnsureProfileDir(std::string& path);
bool EnsureWorkDir(std::string& path);

}  // namespace platform
