/*
 * Converts a whole text with one iconv call into a buffer sized for the worst case, then trims it.
 */
#include "encoded_text.h"

#include <iconv.h>

#include <stdexcept>

std::string EncodeText(std::string_view utf8, const char* name) {
    iconv_t cd = iconv_open(name, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no converter for ") + name);
    std::string out(utf8.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(utf8.data());
    std::size_t srcLeft = utf8.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    // The second call, without input, writes what ends a stateful encoding: ISO-2022-JP returns to
    // ASCII there.
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &dst, &dstLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok) throw std::runtime_error(std::string("text has no form in ") + name);
    // `dstLeft` is the room not written.
    out.resize(out.size() - dstLeft);
    return out;
}
