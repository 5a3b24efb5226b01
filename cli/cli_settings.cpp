/*
 * Load picks the profile folder, finds both files in it, then fills the settings from the INI file
 * and the keyword entries from their own. It stops at the first failure it reports. Save writes to
 * the path Load stored, so it needs a Load that got that far.
 */
#include "cli_settings.h"

#include <cstdlib>
#include <system_error>

#include "app/settings/settings_files.h"
#include "fileaccess/dir_helpers.h"
#include "platform/ini_file.h"

bool CCliSettings::Load(const std::string& profileDir, std::string& error) {
    if (!profileDir.empty()) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(profileDir, ec);
        if (ec) {
            error = "cannot use the profile folder " + profileDir;
            return false;
        }
        // Set before the paths below are looked up, since the folder is passed on through the
        // environment only; absolute, so a later directory change cannot redirect it.
        setenv("PELMOR_HOME", absolute.c_str(), 1);
    }
    std::filesystem::path entryPath;
    if (!ProfileFilePath(kSettingsFileName, m_iniPath) ||
        !ProfileFilePath(kKeywordEntryFileName, entryPath)) {
        error = "cannot create the profile folder (set PELMOR_HOME or use --profile)";
        return false;
    }
    platform::CIniFile ini(m_iniPath);
    if (!ini.Load()) {
        error = "cannot read " + m_iniPath.string();
        return false;
    }
    COptionsEnvironment environment;
    environment.defaultWorkPath = DefaultWorkPath;
    m_options.Load(ini, environment);
    m_kinds.Load(ini);
    CDString currentDir = GetCurDir();
    if (!currentDir.IsEmpty() && currentDir.View().back() != '/') {
        currentDir += '/';
    }
    m_condition.LoadProfile(ini, currentDir.View());
    m_registry = CKeywordRegistry(entryPath);
    // Needs the options already loaded, as the entries are read with their metaChars.
    m_registry.LoadEntries(m_options.metaChars);
    return true;
}

bool CCliSettings::Save() const {
    return UpdateIniFile(m_iniPath, [this](platform::CIniFile& ini) {
        m_condition.SaveProfile(ini);
        m_kinds.Save(ini);
        m_options.Save(ini);
    });
}
