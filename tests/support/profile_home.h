// Points the profile folder (PELMOR_HOME) at a test folder for the life of
// the object.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class ProfileHome {
public:
    explicit ProfileHome(const std::filesystem::path& folder) {
        if (const char* old = std::getenv("PELMOR_HOME")) m_old = old;
        setenv("PELMOR_HOME", folder.c_str(), 1);
    }
    ~ProfileHome() {
        if (m_old.empty()) {
            unsetenv("PELMOR_HOME");
        } else {
            setenv("PELMOR_HOME", m_old.c_str(), 1);
        }
    }
    ProfileHome(const ProfileHome&) = delete;
    ProfileHome& operator=(const ProfileHome&) = delete;

private:
    std::string m_old;
};
