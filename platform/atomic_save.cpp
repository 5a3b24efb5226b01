#include "platform/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/disk_path.h"
#include "platform/process_leftovers.h"
#include "platform/system_error.h"

namespace platform {
namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;
// Room left in a name for the temporary file's additions.
constexpr std::size_t kMaxTemporaryStem = 200;

// A folder handle and a name in it: where the file to replace lies.
class Target {
public:
    ~Target() { Drop(); }

    // From `folder` (a handle or AT_FDCWD) and the relative or absolute
    // disk path `path`. False with errno set.
    bool Set(int folder, const std::string& path) {
        const std::size_t slash = path.rfind('/');
        const std::string part = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        const int fd = openat(folder, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        Drop();
        m_fd = fd;
        m_name = slash == std::string::npos ? path : path.substr(slash + 1);
        return true;
    }

    int Folder() const { return m_fd; }
    const std::string& Name() const { return m_name; }

private:
    void Drop() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

    int m_fd = -1;
    std::string m_name;
};

SaveResult Failure(int error, SaveResult::Status status = SaveResult::Status::kNotCreated) {
    return {status, SystemErrorText(error)};
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a file";
}

// Follows links from `target` to the entry that is to be replaced. Sets
// `exists` and, when it exists, `st`. A refusal or failure comes back in
// the result.
SaveResult FollowLinks(Target& target, bool& exists, struct stat& st) {
    for (int links = 0;; ++links) {
        if (target.Name().empty()) return {SaveResult::Status::kRefused, "Not a regular file (a folder)"};
        if (fstatat(target.Folder(), target.Name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            exists = false;
            return errno == ENOENT ? SaveResult{} : Failure(errno);
        }
        exists = true;
        if (!S_ISLNK(st.st_mode)) break;
        if (links == kMaxLinks) return Failure(ELOOP);
        std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = readlinkat(target.Folder(), target.Name().c_str(), to.data(), to.size());
        if (length < 0) return Failure(errno);
        if (static_cast<std::size_t>(length) >= to.size()) return Failure(ENAMETOOLONG);
        to.resize(static_cast<std::size_t>(length));
        if (!target.Set(target.Folder(), to)) return Failure(errno);
    }
    if (!S_ISREG(st.st_mode))
        return {SaveResult::Status::kRefused, std::string("Not a regular file (") + KindOf(st.st_mode) + ")"};
    return {};
}

// Creates a new temporary file beside the target; -1 with errno set.
int CreateTemporary(const Target& target, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = "." + target.Name().substr(0, kMaxTemporaryStem) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
        const int fd =
            openat(target.Folder(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

SaveResult SaveAt(int folder, const std::string& path, std::string_view bytes) {
    Target target;
    if (!target.Set(folder, path)) return Failure(errno);
    bool exists = false;
    struct stat st {};
    SaveResult followed = FollowLinks(target, exists, st);
    if (!followed.Saved()) return followed;

    std::string temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) return Failure(errno);
    // A mode that cannot be kept is no reason to lose the save.
    if (exists) (void)fchmod(fd, st.st_mode & 07777);
    int error = 0;
    if (!WriteAll(fd, bytes) || fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && renameat(target.Folder(), temporary.c_str(), target.Folder(), target.Name().c_str()) != 0)
        error = errno;
    RemoveSaveLeftoversIn(target.Folder(), target.Name());
    if (error == 0) return {};
    unlinkat(target.Folder(), temporary.c_str(), 0);
    return Failure(error, SaveResult::Status::kNotWritten);
}

}  // namespace

SaveResult SaveWholeFile(std::string_view path, std::string_view bytes) {
    DiskLocation location;
    if (!location.Locate(path)) return Failure(errno);
    return SaveAt(location.Folder(), location.Name(), bytes);
}

SaveResult SaveWholeDiskFile(const std::string& diskPath, std::string_view bytes) {
    return SaveAt(AT_FDCWD, diskPath, bytes);
}

}  // namespace platform
