#include "engine/search_method_list.h"

#include <string>
#include <utility>

#include "platform/ini_file.h"

namespace {

constexpr const char* kSection = "StrSpec";
constexpr const char* kSelectedKey = "FindStrSel";
constexpr const char* kNamePrefix = "FindStrEnt";
constexpr const char* kAttributePrefix = "FindStrAttr";

constexpr unsigned kDefaultNameId = 618;  // "デフォルト"
constexpr unsigned kFuzzyNameId = 620;    // "ファジー"
constexpr const char* kDefaultAttributes = "110000000";
constexpr const char* kFuzzyAttributes = "111001010";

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
    ini.SetString(kSection, prefix + std::to_string(list.size()), "");
}

CDString LoadText(unsigned id) {
    CDString text;
    text.LoadString(id);
    return text;
}

}  // namespace

void CSearchMethodList::SetDefaults() {
    m_names = {LoadText(kDefaultNameId), LoadText(kFuzzyNameId)};
    m_attributes = {CDString(kDefaultAttributes), CDString(kFuzzyAttributes)};
    m_nSelected = 0;
}

void CSearchMethodList::Load(const platform::CIniFile& ini) {
    m_nSelected = ini.GetInt(kSection, kSelectedKey, -1);
    if (m_nSelected == -1) {
        SetDefaults();
        return;
    }
    std::vector<CDString> names = LoadList(ini, kNamePrefix);
    std::vector<CDString> attributes = LoadList(ini, kAttributePrefix);
    SetEntries(std::move(names), std::move(attributes), m_nSelected);
}

void CSearchMethodList::Save(platform::CIniFile& ini) const {
    ini.SetInt(kSection, kSelectedKey, m_nSelected);
    SaveList(ini, kNamePrefix, m_names);
    SaveList(ini, kAttributePrefix, m_attributes);
}

const CMethodAttributes& CSearchMethodList::GetAttributes() {
    if (m_nSelected >= 0 && m_nSelected < GetCount()) {
        CMethodAttributes::Parse(m_attributes[static_cast<std::size_t>(m_nSelected)].View(), m_current);
    }
    return m_current;
}

void CSearchMethodList::SetEntries(std::vector<CDString> names, std::vector<CDString> attributes,
                                   int selected) {
    attributes.resize(names.size());
    m_names = std::move(names);
    m_attributes = std::move(attributes);
    m_nSelected = selected;
}
