// Directory helpers on CP932 paths: the current directory, the directory
// test, the deletion safety rule and the recursive delete.
#pragma once

#include "text/dstring.h"

// The current directory; empty when it cannot be read.
CDString GetCurDir();

// Makes `path` (a trailing '/' removed, except from "/") the current
// directory. True on success.
bool SetCurDir(const char* path);

// 1 when `path` is a directory that could be made the current directory,
// else 0. The current directory is not touched.
int DirExists(const char* path);

// The rule every deletion obeys: the path (trailing '/' removed) is
// absolute, has at least two '/', and has no "." or ".." component. So
// nothing in "/" itself or directly below it is ever deleted, and no path
// climbs out of the directory it names.
bool IsDeletablePath(const char* path);

// Removes the directory `dir` with everything the finder's default
// conditions enumerate in it, depth first, then the directory itself.
// Nothing happens when `dir` is empty, breaks the deletion rule, or is
// not itself a directory (a symbolic link to one is refused). Symbolic
// links inside are removed as links, never followed. Entries the finder
// skips (names beginning with ".", names without a CP932 form, FIFOs and
// the like) stay, and so do the directories holding them. Failures are
// ignored.
void RemoveTree(const char* dir);
