/*
 * Gives up the two capabilities that let root pass file permission checks, then tests the effect
 * on a real folder. The answer comes from that probe alone, so it also holds for a user who never
 * had the capabilities.
 */
#include "file_permissions.h"

#include <dirent.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

bool DropOverrides() {
    // Without this, a program started by root would get them back from the bounding set at exec.
    for (int cap : kOverrides) prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // The current sets are read first so that the other capabilities stay as they are.
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : kOverrides) {
        const unsigned bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}

// Whether a folder with no permissions now refuses to be listed.
bool LockedFolderRefuses() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmor-probe-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return false;
    // Mode 0 shuts out even the owner, unless a capability overrides it.
    chmod(pattern.c_str(), 0);
    DIR* dir = opendir(pattern.c_str());
    const bool refused = dir == nullptr;
    if (dir != nullptr) closedir(dir);
    rmdir(pattern.c_str());
    return refused;
}

}  // namespace

bool ObeyFilePermissions() {
    DropOverrides();
    return LockedFolderRefuses();
}
