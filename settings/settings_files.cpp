/*
 * Locates the settings files and updates them by reading, changing and writing back.
 */
#include "settings/settings_files.h"

#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "platform/profile_dir.h"

bool ProfileFilePath(std::string_view fileName, std::filesystem::path& path) {
    std::string folder;
    std::string diskFolder;
    // The folder name comes as CP932, but the path on disk needs UTF-8.
    if (!platform::EnsureProfileDir(folder) || !platform::Cp932ToUtf8(folder, diskFolder)) return false;
    path = std::filesystem::path(diskFolder) / fileName;
    return true;
}

std::string DefaultWorkPath() {
    std::string folder;
    if (platform::EnsureWorkDir(folder) || platform::EnsureProfileDir(folder)) return folder;
    return {};
}

bool UpdateIniFile(const std::filesystem::path& path, const std::function<void(platform::CIniFile&)>& change) {
    platform::CIniFile ini(path);
    // Stops before saving, since an image that was not read would lose the other owners' keys.
    if (!ini.Load()) return false;
    change(ini);
    return ini.Save();
}
