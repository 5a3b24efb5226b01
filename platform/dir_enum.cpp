#include "platform/dir_enum.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/disk_name.h"
#include "platform/disk_path.h"
#include "platform/file_attributes.h"
#include "platform/name_mask.h"

namespace platform {
namespace {

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// What examining an entry found.
enum class Examined {
    kListed,     // a directory or a regular file, described
    kNotListed,  // something else, a link that leads nowhere, or gone
    kFailed,     // the system refused; errno tells why
};

Examined StatFailure() { return (errno == ENOENT || errno == ELOOP) ? Examined::kNotListed : Examined::kFailed; }

// Describes the entry `name` of the directory open as `dirFd`. A symbolic
// link counts only when it leads to a regular file, which it then
// describes.
Examined DescribeAt(int dirFd, const char* name, DirEntry& entry) {
    struct stat st {};
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return StatFailure();
    if (S_ISLNK(st.st_mode)) {
        if (fstatat(dirFd, name, &st, 0) != 0) return StatFailure();
        if (!S_ISREG(st.st_mode)) return Examined::kNotListed;
    }
    return DescribeStat(st, entry) ? Examined::kListed : Examined::kNotListed;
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

// Opens the folder at the CP932 path `dir` with `flags`; -1 with errno
// when it is not one.
int OpenFolder(std::string_view dir, int flags) {
    int fd = -1;
    AtPath(dir, [&](int folder, const char* name) {
        fd = openat(folder, name, flags | O_DIRECTORY | O_CLOEXEC);
        return fd >= 0;
    });
    return fd;
}

// Looks up one name in the folder `dirFd`.
void LookUpOne(int dirFd, std::string_view name, EntryKinds kinds, std::vector<DirEntry>& out) {
    DirEntry entry;
    entry.name = name;
    const bool plainName = !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
    std::string diskName;
    if (plainName && ToDiskNameAt(dirFd, name, diskName) &&
        DescribeAt(dirFd, diskName.c_str(), entry) == Examined::kListed && IsWanted(entry, kinds))
        out.push_back(std::move(entry));
}

// A name kept both as UTF-8 and as raw CP932 bytes: the path reaches the
// UTF-8 one, so the raw one cannot be reached by its name; it gets the
// form for messages of its bytes.
void MarkShadowedRawNames(std::vector<DirEntry>& entries) {
    bool shadowed = false;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        DirEntry& a = entries[i - 1];
        DirEntry& b = entries[i];
        if (a.name != b.name || !a.exactName || !b.exactName) continue;
        for (DirEntry* twin : {&a, &b}) {
            if (!twin->rawDiskName) continue;
            twin->exactName = false;
            twin->name = DiskNameForMessages(twin->name);
            shadowed = true;
        }
    }
    if (shadowed) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    }
}

// The entry from readdir, or false when the rules leave it out.
bool TakeEntry(int dirFd, const dirent& d, std::string_view mask, EntryKinds kinds, EntryDetail detail,
               DirEntry& entry) {
    const std::string_view diskName = d.d_name;
    if (diskName == "." || diskName == ".." || TypeRulesOut(d.d_type, kinds)) return false;
    entry.exactName = FromDiskName(diskName, entry.name);
    entry.rawDiskName = entry.exactName && entry.name == diskName && !IsAsciiText(diskName);
    if (!MatchesNameMask(mask, entry.name)) return false;
    if (detail == EntryDetail::kKindOnly && TakeKindOnly(d.d_type, entry)) return IsWanted(entry, kinds);
    switch (DescribeAt(dirFd, d.d_name, entry)) {
    case Examined::kListed:
        return IsWanted(entry, kinds);
    case Examined::kFailed:
        entry.error = errno;
        entry.described = false;
        return kinds != EntryKinds::kDirectories;
    case Examined::kNotListed:
        break;
    }
    return false;
}

// Lists the folder open as `fd` (taken over). False, with `error` set,
// when it cannot be read.
bool ReadWholeDirectory(int fd, std::string_view mask, EntryKinds kinds, EntryDetail detail, std::vector<DirEntry>& out,
                        int& error) {
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
    if (!dir) {
        error = errno;
        close(fd);
        return false;
    }
    const int dirFd = dirfd(dir.get());
    for (;;) {
        errno = 0;
        const dirent* d = readdir(dir.get());
        if (d == nullptr) break;
        DirEntry entry;
        if (TakeEntry(dirFd, *d, mask, kinds, detail, entry)) out.push_back(std::move(entry));
    }
    error = errno;
    if (error != 0) return false;
    std::stable_sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    MarkShadowedRawNames(out);
    return true;
}

}  // namespace

bool ListDirectory(std::string_view dir, std::string_view mask, EntryKinds kinds, std::vector<DirEntry>& out,
                   EntryDetail detail, int* error) {
    out.clear();
    const bool whole = HasWildcard(mask);
    const int fd = OpenFolder(dir, whole ? O_RDONLY : O_PATH);
    int failure = fd >= 0 ? 0 : errno;
    bool ok = fd >= 0;
    if (ok && whole) {
        ok = ReadWholeDirectory(fd, mask, kinds, detail, out, failure);
    } else if (ok) {
        LookUpOne(fd, mask, kinds, out);
        close(fd);
    }
    if (error) *error = ok ? 0 : failure;
    if (!ok) out.clear();
    return ok;
}

bool LookUpEntry(std::string_view dir, std::string_view name, EntryKinds kinds, std::vector<DirEntry>& out) {
    out.clear();
    const int fd = OpenFolder(dir, O_PATH);
    if (fd < 0) return false;
    LookUpOne(fd, name, kinds, out);
    close(fd);
    return true;
}

bool DescribeStat(const struct stat& st, DirEntry& entry) {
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

bool DescribeEntry(std::string_view path, DirEntry& entry) {
    return AtPath(path, [&](int folder, const char* name) {
        errno = 0;  // only a failed look may lead to another form
        return DescribeAt(folder, name, entry) == Examined::kListed;
    });
}

}  // namespace platform
