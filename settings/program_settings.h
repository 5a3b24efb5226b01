// CProgramSettings: the settings that the desktop program and pelmor-cli
// share, kept in the profile folder: the live settings, the file kind
// flags and the search condition with its histories and search method
// entries in "PELMOR.INI", and the keyword entries in "METASTR.INI".
//
// Both are read when the program starts; "PELMOR.INI" is written when it
// ends (atomically, each owner changing only its own keys). The keyword
// entries are written only by a program that edits them.
#pragma once

#include <filesystem>
#include <functional>

#include "engine/keyword_registry.h"
#include "fileaccess/file_kind_flags.h"
#include "settings/find_condition.h"
#include "settings/options.h"

namespace platform {
class CIniFile;
}

class CProgramSettings {
public:
    // Keys of a program's own in "PELMOR.INI", read and written with the
    // shared ones in the same pass (the desktop program's recent files).
    using IniReader = std::function<void(const platform::CIniFile&)>;
    using IniWriter = std::function<void(platform::CIniFile&)>;

    enum class LoadResult {
        kOk,
        kNoProfileFolder,  // the profile folder cannot be made
        kUnreadable,       // the settings file exists but cannot be read
    };

    // Makes the profile folder (settings/settings_files.h) and reads both
    // files. `environment` gives the screen size; without a default work
    // path function the private work folder is used.
    LoadResult Load(COptionsEnvironment environment = {}, const IniReader& ownKeys = {});
    // Writes the search condition, the kind flags and the live settings
    // (and the caller's own keys) in one atomic replacement.
    bool Save(const IniWriter& ownKeys = {}) const;
    // Rewrites the keyword entry file with the registry.
    bool SaveEntryFile() const;

    const std::filesystem::path& SettingsPath() const { return m_iniPath; }

    COptions m_options;
    CFileKindFlags m_kinds;
    CFindCondition m_condition;
    CKeywordRegistry m_registry;

private:
    std::filesystem::path m_iniPath;
    std::filesystem::path m_entryPath;
};
