// A file opened for reading at offsets, without waiting (a FIFO put in its
// place is never blocked on), closed at the end of its scope.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

class CDReadOnlyFile {
public:
    explicit CDReadOnlyFile(const std::string& diskPath);
    ~CDReadOnlyFile();
    CDReadOnlyFile(const CDReadOnlyFile&) = delete;
    CDReadOnlyFile& operator=(const CDReadOnlyFile&) = delete;

    // The size of a regular file; -1 for anything else.
    off_t Size() const;
    // `count` bytes from `offset`; false when fewer are there.
    bool ReadAt(std::uint64_t offset, std::size_t count, std::string& bytes) const;

private:
    int m_fd;
};
