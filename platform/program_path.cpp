/*
 * Searches a folder list from left to right and returns the first match.
 */
#include "platform/program_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string FindOnPath(std::string_view name, std::string_view pathList) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    while (true) {
        const std::size_t colon = pathList.find(':');
        const std::string_view dir = pathList.substr(0, colon);
        if (!dir.empty()) {
            std::string candidate(dir);
            candidate += '/';
            candidate += name;
            struct stat info;
            // Folders often carry the execute bit too, hence the regular file test; stat follows
            // symbolic links, so a link to a program counts.
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        // Tested only after the last folder was tried. It must precede the removal: npos + 1 wraps
        // to 0, which would remove nothing and loop forever.
        if (colon == std::string_view::npos) return {};
        pathList.remove_prefix(colon + 1);
    }
}

}  // namespace platform
