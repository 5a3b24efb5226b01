#include "settings/program_settings.h"

#include "fileaccess/dir_helpers.h"
#include "platform/ini_file.h"
#include "settings/keyword_entry_file.h"
#include "settings/settings_files.h"

CProgramSettings::LoadResult CProgramSettings::Load(COptionsEnvironment environment) {
    if (!ProfileFilePath(kSettingsFileName, m_iniPath) ||
        !ProfileFilePath(kKeywordEntryFileName, m_entryPath)) {
        return LoadResult::kNoProfileFolder;
    }
    platform::CIniFile ini(m_iniPath);
    if (!ini.Load()) {
        return LoadResult::kUnreadable;
    }
    if (!environment.defaultWorkPath) {
        environment.defaultWorkPath = DefaultWorkPath;
    }
    m_options.Load(ini, environment);
    m_kinds.Load(ini);
    CDString currentDir = GetCurDir();
    if (!currentDir.IsEmpty() && currentDir.View().back() != '/') {
        currentDir += '/';
    }
    m_condition.LoadProfile(ini, currentDir.View());
    LoadKeywordEntries(m_entryPath, m_options.metaChars, m_registry);
    return LoadResult::kOk;
}

bool CProgramSettings::Save() const {
    return UpdateIniFile(m_iniPath, [this](platform::CIniFile& ini) {
        m_condition.SaveProfile(ini);
        m_kinds.Save(ini);
        m_options.Save(ini);
    });
}

bool CProgramSettings::SaveEntryFile() const { return SaveKeywordEntries(m_entryPath, m_registry); }
