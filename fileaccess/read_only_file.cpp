/*
 * Owns one descriptor: a failed open shows only later, as Size -1 or a false ReadAt, and pread
 * keeps reads independent of any file position.
 */
#include "fileaccess/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

CDReadOnlyFile::CDReadOnlyFile(const std::string& diskPath)
    : m_fd(open(diskPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}

CDReadOnlyFile::~CDReadOnlyFile() {
    if (m_fd >= 0) close(m_fd);
}

off_t CDReadOnlyFile::Size() const {
    struct stat st {};
    return m_fd >= 0 && fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
}

bool CDReadOnlyFile::ReadAt(std::uint64_t offset, std::size_t count, std::string& bytes) const {
    bytes.assign(count, '\0');
    std::size_t done = 0;
    // pread may deliver less than asked, so each round continues at done; a signal retries, and 0
    // means the file ended too early.
    while (done < count) {
        ssize_t got = pread(m_fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}
