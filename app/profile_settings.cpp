/*
 * Adds the recent-file list to the shared settings by handing the base class a callback, which
 * reads or writes the list on the same CIniFile as the rest. Load makes the profile folder first,
 * before anything is read.
 */
#include "app/profile_settings.h"

#include "platform/ini_file.h"
#include "platform/profile_dir.h"

bool CProfileSettings::Load(const COptionsEnvironment& environment, std::string& error) {
    if (!platform::EnsureProfileDir(m_profileDir)) {
        error = "the profile folder cannot be created (set PELMOR_HOME)";
        return false;
    }
    const auto readRecent = [this](const platform::CIniFile& ini) { m_recent.Load(ini); };
    switch (CProgramSettings::Load(environment, readRecent)) {
    case LoadResult::kOk:
        return true;
    case LoadResult::kNoProfileFolder:
        error = "the profile folder cannot be created (set PELMOR_HOME)";
        return false;
    case LoadResult::kUnreadable:
        error = "cannot read " + SettingsPath().string();
        return false;
    }
    // Reached only for a value outside the enumerators; it counts as a failure.
    return false;
}

bool CProfileSettings::Save() const {
    return CProgramSettings::Save([this](platform::CIniFile& ini) { m_recent.Save(ini); });
}
