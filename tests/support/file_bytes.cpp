/*
 * Reads and writes in binary mode, so bytes such as line ends and NULs pass unchanged; neither
 * function reports a failure.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <sstream>

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
