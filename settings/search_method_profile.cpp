/*
 * Moves the search method entries between the list object and numbered INI keys. Names and
 * attribute strings are two parallel lists, read and written with the same pair of helpers, and
 * the stored selection also tells whether anything was saved.
 */
#include "settings/search_method_profile.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/search_method_list.h"
#include "platform/ini_file.h"

namespace {

constexpr const char* kSection = "StrSpec";
constexpr const char* kSelectedKey = "FindStrSel";
constexpr const char* kNamePrefix = "FindStrEnt";
constexpr const char* kAttributePrefix = "FindStrAttr";

std::vector<CDString> LoadList(const platform::CIniFile& ini, const char* prefix) {
    std::vector<CDString> list;
    for (int n = 0;; ++n) {
        const std::string value = ini.GetString(kSection, prefix + std::to_string(n), "");
        if (value.empty()) return list;
        list.emplace_back(std::string_view(value));
    }
}

// The entries, then one empty key that ends the list for the reader.
void SaveList(platform::CIniFile& ini, const char* prefix, const std::vector<CDString>& list) {
    for (std::size_t n = 0; n < list.size(); ++n) {
        ini.SetString(kSection, prefix + std::to_string(n), list[n].View());
    }
    // After shrinking from five entries to three, FindStrEnt3 is emptied, so reading stops there
    // and the old FindStrEnt4 stays unread.
    ini.SetString(kSection, prefix + std::to_string(list.size()), "");
}

}  // namespace

void LoadSearchMethods(const platform::CIniFile& ini, CSearchMethodList& list) {
    const int selected = ini.GetInt(kSection, kSelectedKey, -1);
    // A missing key reads as -1, and so does a stored -1; both give the defaults.
    if (selected == -1) {
        list.SetDefaults();
        return;
    }
    list.SetEntries(LoadList(ini, kNamePrefix), LoadList(ini, kAttributePrefix), selected);
}

void SaveSearchMethods(platform::CIniFile& ini, const CSearchMethodList& list) {
    ini.SetInt(kSection, kSelectedKey, list.GetSelected());
    SaveList(ini, kNamePrefix, list.GetNames());
    SaveList(ini, kAttributePrefix, list.GetAttributeStrings());
}
