#include "app/profile_settings.h"

#include "app/settings/settings_files.h"
#include "fileaccess/dir_helpers.h"
#include "platform/ini_file.h"
#include "platform/profile_dir.h"

bool CProfileSettings::Load(const COptionsEnvironment& environment, std::string& error) {
    std::filesystem::path entryPath;
    if (!platform::EnsureProfileDir(m_profileDir) || !ProfileFilePath(kSettingsFileName, m_iniPath) ||
        !ProfileFilePath(kKeywordEntryFileName, entryPath)) {
        error = "the profile folder cannot be created (set PELMOR_HOME)";
        return false;
    }
    platform::CIniFile ini(m_iniPath);
    if (!ini.Load()) {
        error = "cannot read " + m_iniPath.string();
        return false;
    }
    m_options.Load(ini, environment);
    m_kinds.Load(ini);
    CDString currentDir = GetCurDir();
    if (!currentDir.IsEmpty() && currentDir.View().back() != '/') {
        currentDir += '/';
    }
    m_condition.LoadProfile(ini, currentDir.View());
    m_recent.Load(ini);
    m_registry = CKeywordRegistry(entryPath);
    m_registry.LoadEntries(m_options.metaChars);
    return true;
}

bool CProfileSettings::Save() const {
    return UpdateIniFile(m_iniPath, [this](platform::CIniFile& ini) {
        m_condition.SaveProfile(ini);
        m_kinds.Save(ini);
        m_options.Save(ini);
        m_recent.Save(ini);
    });
}
