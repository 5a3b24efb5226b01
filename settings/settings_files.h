// Where the settings live and how one owner writes its part of them.
//
// Several owners share "PELMOR.INI" (the settings, the search dialog's
// section, the search method entries), so each write reads the current file
// first and changes only its own keys.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class CIniFile;
}

inline constexpr const char* kSettingsFileName = "PELMOR.INI";
inline constexpr const char* kKeywordEntryFileName = "METASTR.INI";

// The on-disk path of `fileName` in the profile folder (created on first
// use). False when there is no profile folder.
bool ProfileFilePath(std::string_view fileName, std::filesystem::path& path);

// The CP932 folder for archive members when the setting names none: the
// private work folder, else the profile folder, else empty.
std::string DefaultWorkPath();

// Reads the file, lets `change` alter the image and writes it back
// atomically. False when the file cannot be read or written.
bool UpdateIniFile(const std::filesystem::path& path, const std::function<void(platform::CIniFile&)>& change);
