// The settings the desktop program keeps in the profile folder: those it
// shares with pelmor-cli (the live settings, the file kind flags, the
// search condition with its histories and method entries, the keyword
// entries) and its own recent-file list in "PELMOR.INI". They are read
// once at start-up and written once at exit.
#pragma once

#include <string>

#include "settings/program_settings.h"
#include "settings/recent_files.h"

class CProfileSettings : public CProgramSettings {
public:
    // Makes the profile folder and reads both files. False, with a reason
    // (UTF-8), when the folder cannot be made or the settings file cannot
    // be read.
    bool Load(const COptionsEnvironment& environment, std::string& error);
    // Writes "PELMOR.INI" in one atomic replacement. False when it could
    // not be written; the previous file is then unchanged.
    bool Save() const;

    // The profile folder (CP932, no trailing '/').
    const std::string& ProfileDir() const { return m_profileDir; }

    CRecentFiles m_recent;

private:
    std::string m_profileDir;
};
