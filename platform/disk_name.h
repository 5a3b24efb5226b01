// Conversion of names between the internal CP932 text and the bytes used
// by the file system.
//
// Names on disk are UTF-8, except in folders copied from Windows, whose
// names are often the raw CP932 bytes (not valid UTF-8). Such bytes
// already are the internal form and are taken as they are. Turning a CP932
// path back into a disk path needs a look at the disk (which form exists):
// see disk_path.h.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The UTF-8 form of a CP932 name or path, without looking at the disk.
// False when the text is not valid CP932; `disk` then holds the part
// converted so far.
bool ToDiskName(std::string_view cp932, std::string& disk);

// The CP932 form of a name or path read from disk, taken component by
// component (between '/'): a UTF-8 component whose CP932 form leads back
// to exactly the same bytes gives that form; a component that is not valid
// UTF-8 but is valid CP932 gives its own bytes. True when every component
// has such a form, so the name can reach the entry again. Otherwise false,
// and `cp932` receives a form for messages only: in the components that
// have no form, each character without an exact CP932 form becomes '?'.
// (Examples of names that fail: U+301C WAVE DASH, which CP932 stores as
// U+FF5E; U+00A5 YEN SIGN; bytes valid neither as UTF-8 nor as CP932.)
bool FromDiskName(std::string_view disk, std::string& cp932);

// The form for messages of a disk name that no CP932 name reaches: each
// character without an exact CP932 form, and each byte that does not
// start a UTF-8 character, becomes '?'.
std::string DiskNameForMessages(std::string_view disk);

// True when the text has only bytes below 0x80, which mean the same in
// CP932 and UTF-8.
bool IsAsciiText(std::string_view text);

}  // namespace platform
