// An open file, read or written by bytes through a POSIX descriptor.
//
// OpenRead opens regular files only: a FIFO, socket, device or directory
// is refused without blocking (the open itself does not wait for a FIFO
// writer). Failures are reported by return values, never by exceptions;
// Error() then gives the system's reason (system_error.h). Paths are
// located on disk as disk_path.h says (names copied from Windows, paths
// longer than the system takes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string_view>

struct stat;

namespace platform {

struct DirEntry;

// What the caller knows of an entry it opens by name. kRegularFile: the
// folder's listing said the name was a regular file, not a link. Such an
// open makes no look at the file until a read or a caller needs one: when
// the first read fills its request (the size bound is then taken), when
// it reads nothing (an empty file, or something else that took the
// name), or for Describe; most files are opened, read once and closed. A
// link that took the name since the listing is opened as any name is;
// a folder or a FIFO without data fails its first read instead of its
// open (a FIFO whose writer has written reads as a short file: the
// price of no look, and a file that the folder's owner could as well
// have written).
enum class ListedAs { kUnknown, kRegularFile };

// An open folder whose files can be opened by their names alone, so that
// opening many files of one folder walks the folder's path only once.
class Directory {
public:
    Directory() = default;
    ~Directory() { Close(); }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Opens the folder at the CP932 path; false when it is not a folder
    // that can be reached.
    bool Open(std::string_view path);
    bool IsOpen() const { return m_fd >= 0; }
    void Close();
    // The error number of the last failed Open.
    int Error() const { return m_error; }

private:
    friend class File;
    int m_fd = -1;
    int m_error = 0;
};

class File {
public:
    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept
        : m_fd(other.m_fd),
          m_error(other.m_error),
          m_attributes(other.m_attributes),
          m_lastWriteTime(other.m_lastWriteTime),
          m_size(other.m_size),
          m_openedSize(other.m_openedSize),
          m_remaining(other.m_remaining),
          m_unexamined(other.m_unexamined),
          m_readSoFar(other.m_readSoFar) {
        other.m_fd = -1;
    }
    File& operator=(File&& other) noexcept;

    // Opens the CP932 path for reading; false unless it is a regular file
    // (a symbolic link to one counts) that can be read.
    bool OpenRead(std::string_view path);
    // Opens the entry `name` (CP932, no '/') of the open folder `dir` for
    // reading, with the same rules as OpenRead. The name is tried in its
    // UTF-8 form, then, when that is missing, as its own CP932 bytes.
    bool OpenReadIn(const Directory& dir, std::string_view name, ListedAs listed = ListedAs::kUnknown);
    // Creates or truncates the CP932 path for writing (mode 0666 less the
    // umask).
    bool OpenWrite(std::string_view path);

    bool IsOpen() const { return m_fd >= 0; }
    void Close();

    // A file opened for reading, as its open found it: fills the
    // attributes, time and size of `entry` as DescribeEntry (dir_enum.h)
    // would for its path then, without looking again (a file opened as
    // ListedAs::kRegularFile is looked at now, once). False when no file
    // is open for reading.
    bool Describe(DirEntry& entry);

    // Bytes read into `buffer` (0 at the end of the file), or -1 on error.
    // A file opened for reading ends at the size it had when it was opened
    // (opened as ListedAs::kRegularFile: when its first read filled its
    // request), however it grows meanwhile; one that had size 0 then is read to
    // its end (system files such as those in /proc state no size).
    std::int64_t Read(void* buffer, std::size_t count);
    // True when every byte was written.
    bool Write(const void* buffer, std::size_t count);
    // Moves the position by `delta` bytes from the current one (negative
    // moves back); false on error or before the start.
    bool SeekFromCurrent(std::int64_t delta);
    // The current position, or -1 on error.
    std::int64_t Position() const;
    // The error number of the last failed open or read
    // (kErrNotRegularFile when an open met something else than a file).
    int Error() const { return m_error; }

private:
    // Opens the disk path `disk`, relative to the folder `dirFd` or to the
    // current folder (AT_FDCWD).
    bool OpenReadAt(int dirFd, const char* disk, ListedAs listed = ListedAs::kUnknown);
    // Takes what fstat found for the open file; false, with the error
    // set, unless it is a regular file.
    bool TakeStat(const struct stat& st);
    // A file opened unexamined: looked at now, its size bound counted from
    // the bytes read so far. False when it is no regular file.
    bool Examine();
    // Reads end at the size of the file when it was opened.
    bool Bounded() const { return m_attributes != 0 && m_openedSize != 0; }

    int m_fd = -1;
    int m_error = 0;
    // What the open of a file for reading found (m_attributes 0: none).
    std::uint32_t m_attributes = 0;
    std::time_t m_lastWriteTime = 0;
    std::uint64_t m_size = 0;
    // A file opened for reading: its size then, and the bytes of it not
    // read yet (Read stops there).
    std::uint64_t m_openedSize = 0;
    std::uint64_t m_remaining = 0;
    // Opened as ListedAs::kRegularFile and not looked at yet; the bytes
    // read until then.
    bool m_unexamined = false;
    std::uint64_t m_readSoFar = 0;
};

}  // namespace platform
