// Test help for folder trees deeper than any single path may name
// (PATH_MAX): they are made and filled through folder handles.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Makes the folders `name`/`name`/... below `root` until their relative
// path is at least `bytes` long. Returns that relative path, ending with
// '/'.
std::string MakeDeepFolders(const std::filesystem::path& root, const std::string& name, std::size_t bytes);

// Writes `content` to the file at `relative` below `root` (its folders
// must exist), whatever the length of the whole path.
void WriteDeepFile(const std::filesystem::path& root, const std::string& relative, std::string_view content);
