/*
 * Finds the profile and work folders from the environment and creates them when asked. The Ensure
 * functions resolve a disk path, make its directories and convert it with FromDiskName for the
 * caller. An empty resolved path means that no home folder was found, and ends in false.
 */
#include "platform/profile_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/disk_name.h"

namespace platform {
namespace {

std::string Value(const EnvLookup& env, const char* name) {
    const char* v = env(name);
    return v ? std::string(v) : std::string();
}

// A relative value counts as unset, so the default below the home folder applies.
std::string XdgValue(const EnvLookup& env, const char* name) {
    std::string v = Value(env, name);
    return (!v.empty() && v.front() == '/') ? v : std::string();
}

std::string HomeDir(const EnvLookup& env) {
    std::string home = Value(env, "HOME");
    if (!home.empty()) return home;
    // Holds the strings that `pw` points to; the return copies the folder out before it is freed.
    std::vector<char> buffer(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

void TrimTrailingSlashes(std::string& path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
}

// `base` when set, else `homeRelative` below the home folder.
std::string Under(std::string base, const EnvLookup& env, const char* homeRelative, const char* tail) {
    if (base.empty()) {
        std::string home = HomeDir(env);
        if (home.empty()) return {};
        // "/home/u/" and "/.config" thus join with a single slash.
        TrimTrailingSlashes(home);
        base = home + homeRelative;
    }
    TrimTrailingSlashes(base);
    return base + tail;
}

bool EnsureDir(const std::string& diskPath, std::string& path) {
    // Cleared first, so that a failed creation leaves no old path behind.
    path.clear();
    if (diskPath.empty() || !MakeDirectories(diskPath)) return false;
    return FromDiskName(diskPath, path);
}

EnvLookup ProcessEnv() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

}  // namespace

std::string ResolveProfileDir(const EnvLookup& env) {
    // Taken as it stands, relative or not, with no "/pelmor" added; the work folder does not
    // follow it.
    std::string own = Value(env, "PELMOR_HOME");
    if (!own.empty()) {
        TrimTrailingSlashes(own);
        return own;
    }
    return Under(XdgValue(env, "XDG_CONFIG_HOME"), env, "/.config", "/pelmor");
}

std::string ResolveWorkDir(const EnvLookup& env) {
    return Under(XdgValue(env, "XDG_CACHE_HOME"), env, "/.cache", "/pelmor/work");
}

bool MakeDirectories(const std::string& diskPath) {
    // Starts at 1 to skip a leading '/'. "/a/b" makes "/a", then "/a/b" in the pass where no slash
    // is left.
    for (size_t slash = diskPath.find('/', 1);; slash = diskPath.find('/', slash + 1)) {
        std::string part = diskPath.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // EEXIST also comes for a plain file, so the final path must prove to be a directory.
    struct stat st {};
    return stat(diskPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EnsureProfileDir(std::string& path) { return EnsureDir(ResolveProfileDir(ProcessEnv()), path); }

bool EnsureWorkDir(std::string& path) { return EnsureDir(ResolveWorkDir(ProcessEnv()), path); }

}  // namespace platform
