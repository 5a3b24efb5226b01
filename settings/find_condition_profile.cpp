// The search condition's part of the settings file: section "FindDlg" and
// the search method entries.
#include <string>

#include "platform/ini_file.h"
#include "settings/find_condition.h"
#include "settings/search_method_profile.h"

namespace {

constexpr const char* kSection = "FindDlg";

std::string LowerCaseText(std::string_view text) { return LowerCaseName(text); }

}  // namespace

void CFindCondition::LoadProfile(const platform::CIniFile& ini, std::string_view currentDir) {
    fSubDir = ini.GetInt(kSection, "fSubDir", 1);
    fArc = ini.GetInt(kSection, "fArc", 1);
    fMetaChars = ini.GetInt(kSection, "fMetaChars", 0);

    m_histKeyword.Load(ini, kSection, "Str");
    // With no stored keyword, slot 0 holds an empty string, so the keyword simply starts empty.
    m_strKeyword = m_histKeyword[0];

    m_histType.Load(ini, kSection, "File", LowerCaseText);
    // The default goes into the text only and is not pushed, so the type history stays empty until
    // something pushes an entry.
    m_strType = m_histType[0].IsEmpty() ? CDString("*.txt") : m_histType[0];

    // Areas are paths on a case-sensitive file system: kept as stored.
    m_histArea.Load(ini, kSection, "Path");
    // Unlike the default file type, the starting directory is pushed, so slot 0 and m_strArea
    // agree and the next save stores it.
    if (m_histArea[0].IsEmpty()) {
        std::string area(currentDir);
        AddBackslash(area);
        m_histArea.Push(CDString(std::string_view(area)));
    }
    m_strArea = m_histArea[0];

    LoadSearchMethods(ini, m_methodEnt);
}

// The current texts are written only as far as the histories hold them: LoadProfile takes them
// back from slot 0, so a text that was never pushed is lost.
void CFindCondition::SaveProfile(platform::CIniFile& ini) const {
    ini.SetInt(kSection, "fSubDir", fSubDir);
    ini.SetInt(kSection, "fArc", fArc);
    ini.SetInt(kSection, "fMetaChars", fMetaChars);
    m_histKeyword.Save(ini, kSection, "Str");
    m_histType.Save(ini, kSection, "File");
    m_histArea.Save(ini, kSection, "Path");
    SaveSearchMethods(ini, m_methodEnt);
}
