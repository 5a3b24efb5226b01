/*
 * Keeps a short list of paths, newest first, and stores index i under key i + 1. Add and Load both
 * drop empty paths and duplicates, so the list stays clear of them.
 */
#include "settings/recent_files.h"

#include <algorithm>

#include "platform/ini_file.h"

namespace {

constexpr const char* kSection = "Recent File List";

std::string KeyOf(std::size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

void CRecentFiles::Add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // Erasing before inserting moves a known path: adding C to A, B, C gives C, A, B.
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > kSize) {
        m_paths.resize(kSize);
    }
}

void CRecentFiles::Remove(std::size_t index) {
    if (index < m_paths.size()) {
        m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CRecentFiles::Load(const platform::CIniFile& ini) {
    m_paths.clear();
    for (std::size_t i = 0; i < kSize; ++i) {
        const std::string path = ini.GetString(kSection, KeyOf(i), "");
        // A gap closes up: without File2, the path of File3 lands at index 1 and is saved as
        // File2.
        if (!path.empty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end()) {
            m_paths.push_back(path);
        }
    }
}

void CRecentFiles::Save(platform::CIniFile& ini) const {
    for (std::size_t i = 0; i < kSize; ++i) {
        if (i < m_paths.size()) {
            ini.SetString(kSection, KeyOf(i), m_paths[i]);
        } else {
            ini.DeleteKey(kSection, KeyOf(i));
        }
    }
}
