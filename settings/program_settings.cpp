/*
 * Loads the shared settings and writes them back, with one INI image passed to each owner in turn
 * so that all of them see the same file state. Load must run first, because it sets the two paths
 * that Save and SaveEntryFile write to.
 */
#include "settings/program_settings.h"

#include "fileaccess/dir_helpers.h"
#include "platform/ini_file.h"
#include "platform/process_leftovers.h"
#include "platform/profile_dir.h"
#include "settings/keyword_entry_file.h"
#include "settings/settings_files.h"

CProgramSettings::LoadResult CProgramSettings::Load(COptionsEnvironment environment, const IniReader& ownKeys) {
    if (!ProfileFilePath(kSettingsFileName, m_iniPath) || !ProfileFilePath(kKeywordEntryFileName, m_entryPath)) {
        return LoadResult::kNoProfileFolder;
    }
    std::string profileFolder;
    if (platform::EnsureProfileDir(profileFolder)) {
        platform::RemoveSaveLeftovers(profileFolder);  // of saves killed midway
    }
    platform::CIniFile ini(m_iniPath);
    if (!ini.Load()) {
        return LoadResult::kUnreadable;
    }
    // Filled in before m_options.Load, which may call the function for an unusable work path.
    if (!environment.defaultWorkPath) {
        environment.defaultWorkPath = DefaultWorkPath;
    }
    m_options.Load(ini, environment);
    m_kinds.Load(ini);
    // "/home/a" becomes "/home/a/", while "/" keeps its single slash.
    CDString currentDir = GetCurDir();
    if (!currentDir.IsEmpty() && currentDir.View().back() != '/') {
        currentDir += '/';
    }
    m_condition.LoadProfile(ini, currentDir.View());
    if (ownKeys) {
        ownKeys(ini);
    }
    // Comes after m_options.Load, because it is given the metacharacter table that load has just
    // filled.
    LoadKeywordEntries(m_entryPath, m_options.metaChars, m_registry);
    return LoadResult::kOk;
}

bool CProgramSettings::Save(const IniWriter& ownKeys) const {
    return UpdateIniFile(m_iniPath, [this, &ownKeys](platform::CIniFile& ini) {
        m_condition.SaveProfile(ini);
        m_kinds.Save(ini);
        m_options.Save(ini);
        if (ownKeys) {
            ownKeys(ini);
        }
    });
}

bool CProgramSettings::SaveEntryFile() const { return SaveKeywordEntries(m_entryPath, m_registry); }
