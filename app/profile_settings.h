// The settings the desktop program keeps in the profile folder: the live
// settings, the file kind flags, the search condition with its histories
// and search method entries and the recent-file list (all in
// "PELMOR.INI"), and the keyword entries ("METASTR.INI"). They are read
// once at start-up and written once at exit.
#pragma once

#include <filesystem>
#include <string>

#include "app/recent_files.h"
#include "app/settings/find_condition.h"
#include "app/settings/options.h"
#include "engine/keyword_registry.h"
#include "fileaccess/file_kind_flags.h"

class CProfileSettings {
public:
    // Makes the profile folder and reads both files. False, with a reason
    // (UTF-8), when the folder cannot be made or the settings file cannot
    // be read.
    bool Load(const COptionsEnvironment& environment, std::string& error);
    // Writes "PELMOR.INI" in one atomic replacement. False when it could
    // not be written; the previous file is then unchanged.
    bool Save() const;
    // Rewrites "METASTR.INI" with the keyword entries.
    bool SaveKeywordEntries() const { return m_registry.SaveEntries(); }

    // The profile folder (CP932, no trailing '/').
    const std::string& ProfileDir() const { return m_profileDir; }

    COptions m_options;
    CFileKindFlags m_kinds;
    CFindCondition m_condition;
    CKeywordRegistry m_registry;
    CRecentFiles m_recent;

private:
    std::string m_profileDir;
    std::filesystem::path m_iniPath;
};
