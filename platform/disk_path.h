// Where a CP932 path lies on disk.
//
// Each component of the path is taken in the form it has on disk: its
// UTF-8 form when that exists, else its own CP932 bytes when those exist
// (a folder copied from Windows), else the UTF-8 form (a name still to be
// made). ASCII components are the same in both forms and cost nothing; a
// path whose whole UTF-8 form exists costs one look.
//
// A path longer than the system takes in one call (PATH_MAX, 4096 bytes)
// is reached through a chain of folder handles, each opened below the one
// before, so that the deepest folders of a tree stay reachable. The
// system calls that take a folder handle and a name (openat, fstatat,
// unlinkat, ...) then work on any path.
#pragma once

#include <fcntl.h>

#include <string>
#include <string_view>

namespace platform {

class DiskLocation {
public:
    DiskLocation() = default;
    ~DiskLocation() { Reset(); }
    DiskLocation(const DiskLocation&) = delete;
    DiskLocation& operator=(const DiskLocation&) = delete;

    // Locates the CP932 path (empty: the current folder). False, with
    // errno set, when it cannot be located: a component is not valid CP932
    // and no entry has its bytes (EILSEQ), or a folder on the way of a
    // long path cannot be opened.
    bool Locate(std::string_view cp932);

    // The folder to start from: a handle, or AT_FDCWD.
    int Folder() const { return m_fd >= 0 ? m_fd : AT_FDCWD; }
    // The rest of the path, in disk bytes, relative to Folder() unless it
    // is absolute; "." for the folder itself.
    const char* Name() const { return m_rest.c_str(); }

private:
    void Reset();
    // Takes the path component by component; with `chain`, a part that
    // grows too long becomes a folder handle.
    bool Walk(std::string_view cp932, bool chain);

    friend bool ToDiskPath(std::string_view cp932, std::string& disk);

    int m_fd = -1;
    std::string m_rest;
};

// The disk form of a CP932 path as one string (for programs and libraries
// that take a path): each component as DiskLocation takes it, with no
// handle chain. False, with errno set, as DiskLocation::Locate.
bool ToDiskPath(std::string_view cp932, std::string& disk);

// The disk form of the CP932 name `cp932Name` (one component, no '/') in
// the folder `dirFd`, taken as DiskLocation takes a component. False
// (EILSEQ) when the name is not valid CP932 and no entry has its bytes.
bool ToDiskNameAt(int dirFd, std::string_view cp932Name, std::string& disk);

}  // namespace platform
