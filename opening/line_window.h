// Reading a few lines of a document around a hit without reading the
// document whole: the preview pane and the command line's context lines.
//
// The hit is known by its byte offset and its line number (as the result
// entry holds them). From the offset the reader looks back for the line
// starts before it and forward for the line ends after it, in steps, never
// further than kReachMax bytes each way: a line longer than that is shown
// from where the reach ends. So a hit deep in a 2 GB file costs a few
// small reads near the hit.
//
// Bytes are the document's own (CP932); the lines hold no line break (a
// carriage return before the line feed is left out).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

// Bytes of a document at given offsets.
class ILineSource {
public:
    virtual ~ILineSource() = default;
    // Reads up to `size` bytes at `offset`: the count read (less only at
    // the end of the document), or -1 on a read error.
    virtual std::int64_t ReadAt(std::int64_t offset, void* dest, std::size_t size) = 0;
};

// A file on disk as a line source.
class CFileLineSource : public ILineSource {
public:
    // Opens the CP932 path; false when it is not a readable regular file.
    bool Open(std::string_view path) { return m_file.OpenRead(path); }
    int Error() const { return m_file.Error(); }
    std::int64_t ReadAt(std::int64_t offset, void* dest, std::size_t size) override;

private:
    platform::File m_file;
};

// Bytes held in memory as a line source.
class CMemoryLineSource : public ILineSource {
public:
    explicit CMemoryLineSource(std::string_view bytes) : m_bytes(bytes) {}
    std::int64_t ReadAt(std::int64_t offset, void* dest, std::size_t size) override;

private:
    std::string_view m_bytes;
};

struct LineWindow {
    struct Line {
        std::uint32_t number = 0;  // 1-based
        std::size_t begin = 0;     // in `bytes`
        std::size_t end = 0;       // in `bytes`, before the line break
        std::int64_t at = 0;       // file offset of the line's first byte
    };
    std::string bytes;        // the document's bytes from `offset` on
    std::int64_t offset = 0;  // file offset of bytes[0]
    std::vector<Line> lines;

    std::string_view Text(const Line& line) const {
        return std::string_view(bytes).substr(line.begin, line.end - line.begin);
    }
};

// How far the reader reaches from the hit, each way.
inline constexpr std::size_t kReachMax = 1 << 20;

// The hit's line (`hitLine`, holding the byte at `hitOffset`) with up to
// `before` lines before it and `after` lines after it. False on a read
// error, and when the document ends before the offset (it changed since
// the search).
bool ReadLineWindow(ILineSource& source, std::int64_t hitOffset, std::uint32_t hitLine, unsigned before, unsigned after,
                    LineWindow& window);
