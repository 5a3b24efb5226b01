// Whole files as byte strings, for fixtures and checks.
#pragma once

#include <filesystem>
#include <string>

// Writes `bytes` to `path`, replacing it.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// The whole content of `path` ("" when it cannot be read).
std::string ReadBytes(const std::filesystem::path& path);
