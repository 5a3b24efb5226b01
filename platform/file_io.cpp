#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dir_enum.h"
#include "platform/disk_name.h"
#include "platform/disk_path.h"
#include "platform/system_error.h"

namespace platform {

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_error = other.m_error;
        m_attributes = other.m_attributes;
        m_lastWriteTime = other.m_lastWriteTime;
        m_size = other.m_size;
        m_openedSize = other.m_openedSize;
        m_remaining = other.m_remaining;
        m_unexamined = other.m_unexamined;
        m_readSoFar = other.m_readSoFar;
        other.m_fd = -1;
    }
    return *this;
}

bool Directory::Open(std::string_view path) {
    Close();
    AtPath(path, [this](int folder, const char* name) {
        m_fd = openat(folder, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
        return m_fd >= 0;
    });
    m_error = m_fd >= 0 ? 0 : errno;
    return m_fd >= 0;
}

void Directory::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

bool File::OpenRead(std::string_view path) {
    Close();
    m_error = 0;
    const bool opened = AtPath(path, [this](int folder, const char* name) { return OpenReadAt(folder, name); });
    if (!opened && m_error == 0) m_error = errno;  // the path itself could not be taken
    return opened;
}

bool File::OpenReadIn(const Directory& dir, std::string_view name, ListedAs listed) {
    Close();
    if (!dir.IsOpen()) {
        m_error = EBADF;
        return false;
    }
    // The UTF-8 form first: the usual one, and it costs no look. It is made
    // in this thread's own string, which every file opened here reuses.
    thread_local std::string disk;
    if (ToDiskName(name, disk)) {
        if (OpenReadAt(dir.m_fd, disk.c_str(), listed)) return true;
        if (m_error != ENOENT || IsAsciiText(name)) return false;
    }
    // Then the name's own bytes: a name copied from Windows.
    return OpenReadAt(dir.m_fd, std::string(name).c_str(), listed);
}

bool File::OpenReadAt(int dirFd, const char* disk, ListedAs listed) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the
    // type test then refuses it. The flag stays set: it does not change
    // reads of a regular file, and clearing it would cost two more system
    // calls per file.
    const bool regular = listed == ListedAs::kRegularFile;
    int fd = openat(dirFd, disk, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (regular ? O_NOFOLLOW : 0));
    if (fd < 0 && regular && errno == ELOOP) {
        return OpenReadAt(dirFd, disk);  // a link took the name since the listing
    }
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    m_fd = fd;
    m_readSoFar = 0;
    if (regular) {
        // A listed file is looked at only when needed (see ListedAs).
        m_unexamined = true;
        return true;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        m_error = errno;
    } else if (TakeStat(st)) {
        return true;
    }
    Close();
    errno = m_error > 0 ? m_error : 0;
    return false;
}

bool File::TakeStat(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) {
        m_error = S_ISDIR(st.st_mode) ? EISDIR : kErrNotRegularFile;
        return false;
    }
    // Kept for a result entry, which would otherwise look again.
    DirEntry details;
    DescribeStat(st, details);
    m_attributes = details.attributes;
    m_lastWriteTime = details.lastWriteTime;
    m_size = details.size;
    m_openedSize = static_cast<std::uint64_t>(st.st_size);
    m_remaining = m_openedSize > m_readSoFar ? m_openedSize - m_readSoFar : 0;
    return true;
}

bool File::Examine() {
    m_unexamined = false;
    struct stat st {};
    if (fstat(m_fd, &st) != 0) {
        m_error = errno;
        return false;
    }
    return TakeStat(st);
}

bool File::OpenWrite(std::string_view path) {
    Close();
    DiskLocation location;
    if (location.Locate(path))
        m_fd = openat(location.Folder(), location.Name(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    m_error = m_fd >= 0 ? 0 : errno;
    return m_fd >= 0;
}

void File::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_attributes = 0;
    m_unexamined = false;
}

bool File::Describe(DirEntry& entry) {
    if (m_fd >= 0 && m_unexamined && !Examine()) return false;
    if (m_fd < 0 || m_attributes == 0) return false;
    entry.attributes = m_attributes;
    entry.lastWriteTime = m_lastWriteTime;
    entry.size = m_size;
    entry.described = true;
    return true;
}

std::int64_t File::Read(void* buffer, std::size_t count) {
    if (m_fd < 0) {
        m_error = EBADF;
        return -1;
    }
    // An unexamined file's first read goes ahead; any later one needs its
    // size bound first.
    if (m_unexamined && m_readSoFar > 0 && !Examine()) return -1;
    // A file opened for reading ends where it ended when it was opened: a
    // file that grows meanwhile is not followed.
    const bool bounded = Bounded();
    if (bounded && count > m_remaining) count = static_cast<std::size_t>(m_remaining);
    for (;;) {
        ssize_t got = count == 0 ? 0 : read(m_fd, buffer, count);
        if (got >= 0) {
            if (bounded) m_remaining -= static_cast<std::uint64_t>(got);
            m_readSoFar += static_cast<std::uint64_t>(got);
            // A first read that filled its request did not end the file: its
            // size now bounds the rest. One that read nothing found an empty
            // file, or what else took the name.
            const auto filled = static_cast<std::size_t>(got) == count;
            if (m_unexamined && (got == 0 || filled) && count > 0 && !Examine()) return -1;
            return got;
        }
        if (errno != EINTR) {
            m_error = errno;
            return -1;
        }
    }
}

bool File::Write(const void* buffer, std::size_t count) {
    if (m_fd < 0) return false;
    const char* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        ssize_t put = write(m_fd, bytes, count);
        if (put < 0) {
            if (errno == EINTR) continue;
            m_error = errno;
            return false;
        }
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

bool File::SeekFromCurrent(std::int64_t delta) {
    if (m_fd < 0 || (m_unexamined && !Examine())) return false;
    const off_t at = lseek(m_fd, static_cast<off_t>(delta), SEEK_CUR);
    if (at < 0) return false;
    if (Bounded()) {
        const auto position = static_cast<std::uint64_t>(at);
        m_remaining = position < m_openedSize ? m_openedSize - position : 0;
    }
    return true;
}

std::int64_t File::Position() const { return m_fd >= 0 ? lseek(m_fd, 0, SEEK_CUR) : -1; }

}  // namespace platform
