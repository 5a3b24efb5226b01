/*
 * Reads and writes the metacharacter table as one numbered settings key per text, using the same
 * key names both ways so that a saved table loads in the same order.
 */
#include "settings/metachar_profile.h"

#include <string>

#include "engine/metachar_table.h"
#include "platform/ini_file.h"

namespace {

constexpr const char* kSection = "FindOption";

std::string KeyName(int index) { return "MetaChar" + std::to_string(index); }

}  // namespace

void LoadMetaCharTable(const platform::CIniFile& ini, CMetaCharTable& table) {
    for (int i = 0; i < CMetaCharTable::kCount; ++i) {
        table.SetText(i, CDString(std::string_view(ini.GetString(kSection, KeyName(i), ""))));
    }
    // One invalid text discards the whole stored table, so stored and standard texts are not
    // mixed.
    if (table.Validate() != 0) table.ApplyStandard();
}

void SaveMetaCharTable(platform::CIniFile& ini, const CMetaCharTable& table) {
    for (int i = 0; i < CMetaCharTable::kCount; ++i) {
        ini.SetString(kSection, KeyName(i), table.GetText(i).View());
    }
}
