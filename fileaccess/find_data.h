// CDFindData: one directory entry as the finder hands it out, and as the
// archive handlers describe archive members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

struct CDFindData {
    std::uint32_t attributes = 0;   // platform/file_attributes.h bits
    std::time_t lastWriteTime = 0;  // seconds since 1970-01-01 00:00 UTC
    std::uint32_t sizeHigh = 0;     // high 32 bits of the size
    std::uint32_t sizeLow = 0;      // low 32 bits of the size
    std::string name;               // CP932, the name without its folder
};
