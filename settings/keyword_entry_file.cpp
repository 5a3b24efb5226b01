#include "settings/keyword_entry_file.h"

#include <utility>
#include <vector>

#include "engine/keyword_registry.h"
#include "platform/ini_file.h"
#include "settings/settings_files.h"

namespace {

constexpr const char* kSection = "MetaString";

}  // namespace

void LoadKeywordEntries(const std::filesystem::path& file, const CMetaCharTable& meta, CKeywordRegistry& registry) {
    std::vector<CKeywordEntry> stored;
    if (!file.empty()) {
        platform::CIniFile ini(file);
        ini.Load();  // an unreadable file counts as a missing one
        // Each key with its own value, so names that differ only in case
        // keep their own contents.
        for (const platform::CIniFile::Entry& entry : ini.GetEntries(kSection, kKeywordContentBufferSize)) {
            stored.push_back({CDString(std::string_view(entry.key)), CDString(std::string_view(entry.value))});
        }
    }
    registry.ReplaceEntries(std::move(stored), meta);
}

bool SaveKeywordEntries(const std::filesystem::path& file, const CKeywordRegistry& registry) {
    if (file.empty()) return false;
    platform::CIniFile ini(file);
    if (!ini.Load()) return false;  // never replace a file that could not be read
    ini.DeleteSection(kSection);
    bool allStored = true;
    for (const CKeywordEntry& entry : registry.GetEntries()) {
        allStored = ini.AppendEntry(kSection, entry.name.View(), entry.content.View()) && allStored;
    }
    return ini.Save() && allStored;
}

bool SaveProfileKeywordEntries(const CKeywordRegistry& registry) {
    std::filesystem::path file;
    return ProfileFilePath(kKeywordEntryFileName, file) && SaveKeywordEntries(file, registry);
}
