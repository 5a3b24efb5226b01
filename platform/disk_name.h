// Conversion of names between the internal CP932 text and the UTF-8 bytes
// used by the file system.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The on-disk (UTF-8) form of a CP932 path or name. False when the text is
// not valid CP932; `disk` then holds the part converted so far.
bool ToDiskName(std::string_view cp932, std::string& disk);

// The CP932 form of a name read from disk. True only when that form leads
// back to exactly the same disk bytes, so the name can reach the entry
// again. Otherwise false, and `cp932` receives a form for messages only:
// each character without an exact CP932 form becomes '?'. (Examples of
// names that fail: U+301C WAVE DASH, which CP932 stores as U+FF5E; U+00A5
// YEN SIGN; bytes that are not UTF-8.)
bool FromDiskName(std::string_view disk, std::string& cp932);

}  // namespace platform
