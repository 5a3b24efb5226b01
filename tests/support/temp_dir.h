// A temporary folder for one test, removed with everything in it when the
// object goes away.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

    // Writes `bytes` to the file `name` below the folder (folders created).
    std::filesystem::path WriteFile(std::string_view name, std::string_view bytes) const;
    // The whole content of a file below the folder ("" when missing).
    std::string ReadFile(std::string_view name) const;

private:
    std::filesystem::path m_path;
};
