#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

// One conversion with a fresh iconv descriptor. Returns false on any input
// that cannot be converted; `failedAt` then gives the input offset.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out,
             size_t* failedAt) {
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (failedAt) *failedAt = 0;
        return false;
    }
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char chunk[1024];
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = chunk;
        size_t dstLeft = sizeof chunk;
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(chunk, dst - chunk);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    if (ok) {
        char* dst = chunk;
        size_t dstLeft = sizeof chunk;
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(chunk, dst - chunk);
    }
    if (failedAt) *failedAt = in.size() - srcLeft;
    iconv_close(cd);
    return ok;
}

}  // namespace

bool Cp932ToUtf8(std::string_view in, std::string& out) {
    return Convert("UTF-8", "CP932", in, out, nullptr);
}

bool Utf8ToCp932(std::string_view in, std::string& out) {
    return Convert("CP932", "UTF-8", in, out, nullptr);
}

std::string Cp932ToUtf8Lossy(std::string_view in) {
    std::string result;
    std::string piece;
    while (!in.empty()) {
        size_t failedAt = 0;
        if (Convert("UTF-8", "CP932", in, piece, &failedAt)) {
            result += piece;
            break;
        }
        result += piece;
        result += "\xEF\xBF\xBD";
        // Skip the bad character: a lead byte with its trail, or one byte.
        size_t skip = 1;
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
        if (Convert("CP932", "UTF-16LE", utf16le.substr(i, unit), piece, &failedAt))
            result += piece;
        else
            result += '?';
        i += unit - 2;
    }
    return result;
}

}  // namespace platform
