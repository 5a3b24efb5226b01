#include "platform/dir_enum.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/disk_name.h"
#include "platform/file_attributes.h"
#include "platform/name_mask.h"

namespace platform {
namespace {

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// Fills the attributes, time and size from `st`. False, leaving `entry`
// as it was, for anything but a directory or a regular file.
bool FillFromStat(const struct stat& st, DirEntry& entry) {
    if (S_ISDIR(st.st_mode)) {
        entry.attributes = kAttrDirectory;
        entry.size = 0;
    } else if (S_ISREG(st.st_mode)) {
        entry.attributes = kAttrArchive;
        entry.size = static_cast<std::uint64_t>(st.st_size);
    } else {
        return false;
    }
    if ((st.st_mode & S_IWUSR) == 0) entry.attributes |= kAttrReadOnly;
    entry.lastWriteTime = st.st_mtime;
    entry.described = true;
    return true;
}

// Describes the entry `name` of the directory open as `dirFd` (AT_FDCWD:
// `name` is a path). A symbolic link counts only when it leads to a
// regular file, which it then describes.
bool DescribeAt(int dirFd, const char* name, DirEntry& entry) {
    struct stat st {};
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
        if (fstatat(dirFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return false;
    }
    return FillFromStat(st, entry);
}

// Takes the kind that readdir reports, when it is a directory or a
// regular file, without examining the entry.
bool TakeKindOnly(unsigned char type, DirEntry& entry) {
    if (type == DT_REG) {
        entry.attributes = kAttrArchive;
    } else if (type == DT_DIR) {
        entry.attributes = kAttrDirectory;
    } else {
        return false;
    }
    entry.described = false;
    return true;
}

bool IsWanted(const DirEntry& entry, EntryKinds kinds) {
    bool isDir = (entry.attributes & kAttrDirectory) != 0;
    return kinds == EntryKinds::kAll || isDir == (kinds == EntryKinds::kDirectories);
}

// Whether the type that readdir reports already rules the entry out, so
// that it need not be examined (examining costs a system call).
bool TypeRulesOut(unsigned char type, EntryKinds kinds) {
    // FIFOs, sockets and devices are never returned.
    if (type != DT_REG && type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) return true;
    if (kinds == EntryKinds::kFiles) return type == DT_DIR;
    if (kinds == EntryKinds::kDirectories) return type != DT_DIR && type != DT_UNKNOWN;
    return false;
}

std::string DiskDirPrefix(const std::string& diskDir) {
    if (diskDir.empty()) return {};
    return diskDir.back() == '/' ? diskDir : diskDir + '/';
}

bool LookUpOne(const std::string& diskDir, std::string_view name, EntryKinds kinds,
               std::vector<DirEntry>& out) {
    std::string diskName;
    if (!ToDiskName(name, diskName)) return false;
    struct stat st {};
    if (stat(diskDir.empty() ? "." : diskDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    DirEntry entry;
    entry.name = name;
    bool plainName = !name.empty() && name != "." && name != ".." &&
                     name.find('/') == std::string_view::npos;
    if (plainName && DescribeAt(AT_FDCWD, (DiskDirPrefix(diskDir) + diskName).c_str(), entry) &&
        IsWanted(entry, kinds))
        out.push_back(std::move(entry));
    return true;
}

bool ReadWholeDirectory(const std::string& diskDir, std::string_view mask, EntryKinds kinds,
                        EntryDetail detail, std::vector<DirEntry>& out) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(diskDir.empty() ? "." : diskDir.c_str()));
    if (!dir) return false;
    const int dirFd = dirfd(dir.get());
    while (const dirent* d = readdir(dir.get())) {
        std::string_view diskName = d->d_name;
        if (diskName == "." || diskName == ".." || TypeRulesOut(d->d_type, kinds)) continue;
        DirEntry entry;
        entry.exactName = FromDiskName(diskName, entry.name);
        if (!MatchesNameMask(mask, entry.name)) continue;
        const bool known = (detail == EntryDetail::kKindOnly && TakeKindOnly(d->d_type, entry)) ||
                           DescribeAt(dirFd, d->d_name, entry);
        if (known && IsWanted(entry, kinds)) out.push_back(std::move(entry));
    }
    std::sort(out.begin(), out.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return true;
}

}  // namespace

bool ListDirectory(std::string_view dir, std::string_view mask, EntryKinds kinds,
                   std::vector<DirEntry>& out, EntryDetail detail) {
    out.clear();
    std::string diskDir;
    if (!ToDiskName(dir, diskDir)) return false;
    bool ok = HasWildcard(mask) ? ReadWholeDirectory(diskDir, mask, kinds, detail, out)
                                : LookUpOne(diskDir, mask, kinds, out);
    if (!ok) out.clear();
    return ok;
}

bool LookUpEntry(std::string_view dir, std::string_view name, EntryKinds kinds,
                 std::vector<DirEntry>& out) {
    out.clear();
    std::string diskDir;
    if (!ToDiskName(dir, diskDir) || !LookUpOne(diskDir, name, kinds, out)) {
        out.clear();
        return false;
    }
    return true;
}

bool DescribeEntry(std::string_view path, DirEntry& entry) {
    std::string diskPath;
    return ToDiskName(path, diskPath) && DescribeAt(AT_FDCWD, diskPath.c_str(), entry);
}

}  // namespace platform
