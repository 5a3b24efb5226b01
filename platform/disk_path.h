// Where a CP932 path lies on disk.
//
// Each component of the path is taken in the form it has on disk: its
// UTF-8 form when that exists, else its own CP932 bytes when those exist
// (a folder copied from Windows), else the UTF-8 form (a name still to be
// made). ASCII components are the same in both forms and cost nothing.
//
// Two ways in. Locate looks first (one look when the whole UTF-8 form
// exists), for calls that create: they must not make a UTF-8 twin of a
// raw name. AtPath tries the call on the UTF-8 form and looks component
// by component only when that names nothing, so reading costs nothing
// extra.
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
    // Takes the path's UTF-8 form without looking (a long path still
    // becomes a chain of handles). False, with errno set, as Locate.
    bool Assume(std::string_view cp932);
    // After a call at an assumed location failed with errno ENOENT or
    // ENOTDIR: locates the path component by component, when that can
    // give another location. False otherwise, with errno kept.
    bool Retry();

    // The folder to start from: a handle, or AT_FDCWD.
    int Folder() const { return m_fd >= 0 ? m_fd : AT_FDCWD; }
    // The rest of the path, in disk bytes, relative to Folder() unless it
    // is absolute; "." for the folder itself.
    const char* Name() const { return m_rest.c_str(); }

private:
    void Reset();
    // The empty path (the current folder) and short ASCII paths need no
    // conversion: true when `cp932` was taken as it is.
    bool TakeAsIs(std::string_view cp932);
    // Takes the path component by component; with `chain`, a part that
    // grows too long becomes a folder handle.
    bool Walk(std::string_view cp932, bool chain);

    friend bool ToDiskPath(std::string_view cp932, std::string& disk);

    int m_fd = -1;
    std::string m_rest;
    std::string m_cp932;  // the path of an assumed location, for Retry
    bool m_canRetry = false;
};

// Runs `call(folder, name)` (true on success, errno set on failure) at the
// CP932 path: at its UTF-8 form, and again, when that names nothing, at
// the form found component by component. For calls that read, look or
// remove; never for calls that create.
template <typename Call>
bool AtPath(std::string_view cp932, Call&& call) {
    DiskLocation location;
    if (!location.Assume(cp932)) return false;
    for (;;) {
        if (call(location.Folder(), location.Name())) return true;
        if (!location.Retry()) return false;
    }
}

// The disk form of a CP932 path as one string (for programs and libraries
// that take a path): each component as DiskLocation takes it, with no
// handle chain. False, with errno set, as DiskLocation::Locate.
bool ToDiskPath(std::string_view cp932, std::string& disk);

// The disk form of the CP932 name `cp932Name` (one component, no '/') in
// the folder `dirFd`, taken as DiskLocation takes a component. False
// (EILSEQ) when the name is not valid CP932 and no entry has its bytes.
bool ToDiskNameAt(int dirFd, std::string_view cp932Name, std::string& disk);

}  // namespace platform
