// A member the walk handed over in memory: its bytes, and what writing its
// file takes, for when the member has to stay in the work folder after it
// was read.
#pragma once

#include "fileaccess/archive_library.h"

#include <string>
#include <vector>

class CDHeldMember {
public:
    bool IsHeld() const { return m_fHeld; }
    const std::vector<char>& GetBytes() const { return m_bytes; }
    // The member's archive and name for a log line ("a.zip;docs/x.txt").
    const std::string& GetLogName() const { return m_strLogName; }

    // Holds `bytes` of the member `name` (as listed) whose file belongs
    // below `extractionDir` (CP932).
    void Hold(std::vector<char> bytes, std::string extractionDir, std::string name, std::string logName);
    // Forgets the member.
    void Release();

    // Writes the member's file where its extraction would have put it, the
    // same safe way. kOk, or why not (nothing is left behind then).
    CDExtractResult Write() const;

private:
    bool m_fHeld = false;
    std::vector<char> m_bytes;
    std::string m_strExtractionDir;
    std::string m_strName;
    std::string m_strLogName;
};
