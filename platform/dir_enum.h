// Directory enumeration: the entries of one directory that a search may
// visit, in a fixed order.
//
// Rules:
//  - Entries come in ascending byte order of their CP932 names, so the same
//    tree always gives the same walk (the order of readdir is arbitrary).
//  - Only directories and regular files are returned. FIFOs, sockets and
//    device files never are (opening a FIFO would block the search).
//  - A symbolic link to a regular file is returned as that file (with the
//    target's size, time and permissions). A symbolic link to a directory
//    is not returned, so no walk ever descends through one (no cycles).
//    Dangling links are not returned.
//  - "." and ".." are not returned; other names beginning with "." are (the
//    finder decides about them).
//  - A name that has no exact CP932 form is still returned, with
//    `exactName` false and a display form of the name (see disk_name.h), so
//    that the caller can report it instead of dropping it silently. Such an
//    entry cannot be reached through its name. A name kept on disk as raw
//    CP932 bytes is exact, unless the folder also holds its UTF-8 form:
//    that one is what the name reaches, so the raw one is returned as
//    not exact.
//  - An entry that cannot be examined (a link into a folder that cannot
//    be searched, ...) is still returned, with `error` set to the system's
//    reason and nothing but its name known, in listings of files; listings
//    of folders leave it out. A link that leads nowhere is not returned.
//  - Paths reach the disk as platform/disk_path.h says: names copied from
//    Windows and paths longer than the system takes work too.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DirEntry {
    std::string name;  // CP932; a display form when !exactName
    bool exactName = true;
    bool rawDiskName = false;  // on disk as these CP932 bytes, not as UTF-8
    int error = 0;             // why the entry could not be examined; 0 when it was
    // False when only the kind is known (EntryDetail::kKindOnly): then
    // attributes is kAttrArchive or kAttrDirectory alone, time and size 0.
    bool described = true;
    std::uint32_t attributes = 0;  // file_attributes.h bits
    std::time_t lastWriteTime = 0;
    std::uint64_t size = 0;  // 0 for directories
};

// How much of each entry ListDirectory finds out.
enum class EntryDetail {
    kFull,  // attributes, time and size of every entry
    // Where readdir already tells a directory or a regular file, only that
    // kind (see DirEntry::described): no system call per entry. Links and
    // entries of unknown type are still examined, and described.
    kKindOnly,
};

enum class EntryKinds {
    kAll,
    kFiles,        // regular files (and links to them) only
    kDirectories,  // directories only
};

// Lists the entries of the directory `dir` (a CP932 path; empty means the
// current directory) of the wanted kinds whose names match `mask`
// (name_mask.h). A mask without wildcards looks up that one name without
// reading the directory. Returns false, with `out` empty, when the
// directory cannot be read (no such directory, not a directory, no
// permission, a path that is not valid CP932); `error` (when given) then
// receives the system's reason, else 0. A readable directory without
// matching entries returns true.
bool ListDirectory(std::string_view dir, std::string_view mask, EntryKinds kinds, std::vector<DirEntry>& out,
                   EntryDetail detail = EntryDetail::kFull, int* error = nullptr);

// Looks up the entry `name` of `dir` literally ('*' and '?' are ordinary
// characters here, as they may be in a file name). Returns like
// ListDirectory, with at most one entry.
bool LookUpEntry(std::string_view dir, std::string_view name, EntryKinds kinds, std::vector<DirEntry>& out);

// Fills the attributes, time and size of the entry at the CP932 `path` as
// ListDirectory does (a link to a regular file describes that file).
// False, with `entry` unchanged, when the path names nothing that
// ListDirectory would return.
bool DescribeEntry(std::string_view path, DirEntry& entry);

// Fills the attributes, time and size of `entry` from what stat or fstat
// gave, as the calls above do. False, leaving `entry` as it was, for
// anything but a directory or a regular file.
bool DescribeStat(const struct stat& st, DirEntry& entry);

}  // namespace platform
