// Finding a program by name the way the system's exec does with PATH.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The first "dir/name" of the ':'-separated folder list `pathList` that is
// an executable regular file; empty when none is, and for a name that is
// empty or holds a '/'. Empty entries of the list are skipped.
std::string FindOnPath(std::string_view name, std::string_view pathList);

}  // namespace platform
