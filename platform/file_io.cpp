#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/disk_name.h"

namespace platform {

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool Directory::Open(std::string_view path) {
    Close();
    std::string disk;
    if (!ToDiskName(path, disk)) return false;
    m_fd = open(disk.empty() ? "." : disk.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return m_fd >= 0;
}

void Directory::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

bool File::OpenRead(std::string_view path) {
    Close();
    std::string disk;
    return ToDiskName(path, disk) && OpenReadAt(AT_FDCWD, disk.c_str());
}

bool File::OpenReadIn(const Directory& dir, std::string_view name) {
    Close();
    std::string disk;
    return dir.IsOpen() && ToDiskName(name, disk) && OpenReadAt(dir.m_fd, disk.c_str());
}

bool File::OpenReadAt(int dirFd, const char* disk) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the
    // type test below then refuses it. The flag stays set: it does not
    // change reads of a regular file, and clearing it would cost two more
    // system calls per file.
    int fd = openat(dirFd, disk, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool File::OpenWrite(std::string_view path) {
    Close();
    std::string disk;
    if (!ToDiskName(path, disk)) return false;
    m_fd = open(disk.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    return m_fd >= 0;
}

void File::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

std::int64_t File::Read(void* buffer, std::size_t count) {
    if (m_fd < 0) return -1;
    for (;;) {
        ssize_t got = read(m_fd, buffer, count);
        if (got >= 0) return got;
        if (errno != EINTR) return -1;
    }
}

bool File::Write(const void* buffer, std::size_t count) {
    if (m_fd < 0) return false;
    const char* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        ssize_t put = write(m_fd, bytes, count);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

bool File::SeekFromCurrent(std::int64_t delta) {
    return m_fd >= 0 && lseek(m_fd, static_cast<off_t>(delta), SEEK_CUR) >= 0;
}

std::int64_t File::Position() const {
    return m_fd >= 0 ? lseek(m_fd, 0, SEEK_CUR) : -1;
}

}  // namespace platform
