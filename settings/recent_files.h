// The list of the four tag files opened or saved most recently, shown on
// the File menu and kept in "PELMOR.INI", section "Recent File List", keys
// "File1" to "File4" (most recent first). Paths are CP932.
#pragma once

#include <string>
#include <vector>

namespace platform {
class CIniFile;
}

class CRecentFiles {
public:
    static constexpr std::size_t kSize = 4;

    const std::vector<std::string>& Paths() const { return m_paths; }

    // Puts `path` first; a path already listed moves up, the oldest of a
    // full list drops out.
    void Add(const std::string& path);
    void Remove(std::size_t index);

    void Load(const platform::CIniFile& ini);
    // Writes the listed paths and removes the keys of the free places.
    void Save(platform::CIniFile& ini) const;

private:
    std::vector<std::string> m_paths;
};
