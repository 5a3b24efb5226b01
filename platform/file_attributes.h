// Attribute bits of a directory entry, the same values everywhere (finder
// conditions, result entries, tag files, archive members).
//
// On this system the enumeration sets only kAttrDirectory, kAttrReadOnly
// (the owner has no write permission) and kAttrArchive (every regular
// file). Hidden and system bits come only from archive members.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
inline constexpr std::uint32_t kAttrNormal = 0x80;
inline constexpr std::uint32_t kAttrTemporary = 0x100;

// Every bit above except the directory bit.
inline constexpr std::uint32_t kAttrAnyFile = 0x1A7;

}  // namespace platform
