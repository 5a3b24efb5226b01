// The wildcard mask that a directory enumeration applies to names, in the
// way the system's own find functions do (not the pattern-list rules of
// CDTokenList::MatchName, which the finder applies afterwards):
//   "*" and "*.*" match every name;
//   '*' matches any run of characters, dots included, also an empty one;
//   '?' matches exactly one character (a double-byte pair counts as one);
//   ASCII letters compare without regard to case, other bytes exactly.
// A mask without '*' or '?' names one entry and compares exactly, because
// the file system is case sensitive.
#pragma once

#include <string_view>

namespace platform {

bool HasWildcard(std::string_view mask);
bool MatchesNameMask(std::string_view mask, std::string_view name);

}  // namespace platform
