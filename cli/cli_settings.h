// The settings pelmor-cli shares with the desktop program, read from
// "PELMOR.INI" in the profile folder at start and written back when the
// program ends: the live settings, the file kind flags and the search
// condition with its histories and search method entries. The keyword
// entries ("METASTR.INI") are read for expressions and never written.
#pragma once

#include <filesystem>
#include <string>

#include "app/settings/find_condition.h"
#include "app/settings/options.h"
#include "engine/keyword_registry.h"
#include "fileaccess/file_kind_flags.h"

class CCliSettings {
public:
    // Makes the profile folder (PELMOR_HOME, ... unless `profileDir` is
    // given) and reads the settings. False, with a reason, when the folder
    // cannot be made or the settings file cannot be read.
    bool Load(const std::string& profileDir, std::string& error);
    // Writes the search condition, the kind flags and the live settings.
    bool Save() const;

    COptions m_options;
    CFileKindFlags m_kinds;
    CFindCondition m_condition;
    CKeywordRegistry m_registry;

private:
    std::filesystem::path m_iniPath;
};
