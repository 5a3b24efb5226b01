// Environment variables of the test process set for the life of the
// object, then put back as they were.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

// Changes are undone in reverse, so a variable may be changed repeatedly: from 1, Set to 2 and
// then 3 saves 1 and 2, and puts back 2, then 1. Copying is barred because two objects would both
// restore.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had) {
                setenv(it->name.c_str(), it->value.c_str(), 1);
            } else {
                unsetenv(it->name.c_str());
            }
        }
    }

    void Set(const std::string& name, const std::string& value) {
        Save(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Save(name);
        unsetenv(name.c_str());
    }

private:
    // Must run before the change, and copies the value because setenv may invalidate getenv's
    // pointer.
    void Save(const std::string& name) {
        const char* old = std::getenv(name.c_str());
        m_saved.push_back({name, old != nullptr, old != nullptr ? old : ""});
    }

    struct Saved {
        std::string name;
        // Tells an unset variable from one set to "".
        bool had;
        std::string value;
    };
    std::vector<Saved> m_saved;
};
