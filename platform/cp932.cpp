#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

#include "platform/disk_name.h"

namespace platform {
namespace {

enum class Direction { kCp932ToUtf8, kUtf8ToCp932, kUtf16LeToCp932 };

// An iconv descriptor kept for the life of a thread. Opening one costs far
// more than converting a file name, and names are converted for every
// entry a search visits.
class Descriptor {
public:
    Descriptor(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Descriptor() {
        if (IsOpen()) iconv_close(m_cd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // The descriptor in its initial state: a failed conversion may have
    // left it inside a sequence; one that went through ended where it
    // began (the encodings here have no shift states).
    iconv_t Reset() {
        if (m_dirty) iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        m_dirty = false;
        return m_cd;
    }
    void Failed() { m_dirty = true; }

private:
    iconv_t m_cd;
    bool m_dirty = false;
};

// This thread's descriptor for one direction (all three are opened on the
// thread's first conversion).
Descriptor& DescriptorFor(Direction direction) {
    thread_local Descriptor descriptors[] = {{"UTF-8", "CP932"}, {"CP932", "UTF-8"}, {"CP932", "UTF-16LE"}};
    return descriptors[static_cast<int>(direction)];
}

// One conversion with this thread's descriptor for `direction`. Returns
// false on any input that cannot be converted; `failedAt` then gives the
// input offset.
bool Convert(Direction direction, std::string_view in, std::string& out, size_t* failedAt) {
    out.clear();
    Descriptor& descriptor = DescriptorFor(direction);
    if (!descriptor.IsOpen()) {
        if (failedAt) *failedAt = 0;
        return false;
    }
    iconv_t cd = descriptor.Reset();
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char chunk[1024];
    bool ok = true;
    // No shift state to close at the end: CP932, UTF-8 and UTF-16LE have
    // none, so the output is complete when the input is used up.
    while (srcLeft > 0) {
        char* dst = chunk;
        size_t dstLeft = sizeof chunk;
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(chunk, dst - chunk);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            descriptor.Failed();
            break;
        }
    }
    if (failedAt) *failedAt = in.size() - srcLeft;
    return ok;
}

}  // namespace

// Bytes 0x00-0x7F mean the same characters in CP932 and UTF-8, so text made
// of them alone converts to itself.
bool Cp932ToUtf8(std::string_view in, std::string& out) {
    if (IsAsciiText(in)) {
        out.assign(in);
        return true;
    }
    return Convert(Direction::kCp932ToUtf8, in, out, nullptr);
}

bool Utf8ToCp932(std::string_view in, std::string& out) {
    if (IsAsciiText(in)) {
        out.assign(in);
        return true;
    }
    return Convert(Direction::kUtf8ToCp932, in, out, nullptr);
}

std::string Cp932ToUtf8Lossy(std::string_view in) {
    std::string result;
    std::string piece;
    while (!in.empty()) {
        size_t failedAt = 0;
        if (Convert(Direction::kCp932ToUtf8, in, piece, &failedAt)) {
            result += piece;
            break;
        }
        result += piece;
        // Skip the bad character: a lead byte with its trail, or one byte.
        size_t skip = 1;
        if (in.substr(failedAt, 2) == kPlaceholder) {
            result += "\xE3\x80\x93";  // GETA MARK: a character the file's own encoding could not give
            in.remove_prefix(failedAt + 2);
            continue;
        }
        result += "\xEF\xBF\xBD";
        if (failedAt + 1 < in.size() && IsLeadByte(static_cast<unsigned char>(in[failedAt]))) {
            auto trail = static_cast<unsigned char>(in[failedAt + 1]);
            if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)) skip = 2;
        }
        in.remove_prefix(failedAt + skip);
    }
    return result;
}

}  // namespace platform

namespace platform {

std::string Utf16LeToCp932Lossy(std::string_view utf16le) {
    std::string result;
    std::string piece;
    for (size_t i = 0; i + 1 < utf16le.size(); i += 2) {
        // Surrogate pairs convert as one unit of four bytes.
        auto hi = static_cast<unsigned char>(utf16le[i + 1]);
        size_t unit = (hi >= 0xD8 && hi <= 0xDB && i + 3 < utf16le.size()) ? 4 : 2;
        size_t failedAt = 0;
        if (Convert(Direction::kUtf16LeToCp932, utf16le.substr(i, unit), piece, &failedAt))
            result += piece;
        else
            result += '?';
        i += unit - 2;
    }
    return result;
}

}  // namespace platform
