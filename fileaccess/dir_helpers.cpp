/*
 * Paths lose a trailing slash before they reach the platform calls or the deletion rule.
 * RemoveTree applies that rule once, to the top path, and RemoveLevel then empties each directory
 * through one shared finder before removing the directory itself.
 */
#include "fileaccess/dir_helpers.h"

#include <string>

#include "fileaccess/finder.h"
#include "platform/file_ops.h"

namespace {

std::string WithoutTrailingSlash(const char* path) {
    std::string text(path ? path : "");
    RemoveBackslash(text);
    return text;
}

// Removes the files, then the subdirectories, then `dir` itself. The one
// finder serves every level: its search state is saved around each
// descent. `dir` is deletable, so every path below it is too.
void RemoveLevel(CDFinder& finder, const CDString& dir) {
    // Tested at every level, not just the top, so the recursion never descends through a symbolic
    // link.
    if (!platform::IsRealDirectory(dir.View())) return;
    const CDString prefix = dir + "/";
    if (finder.FindFirst(prefix + "*.*", true)) {
        do {
            platform::RemoveFile((prefix + finder.GetCurrent().name.c_str()).View());
        } while (finder.FindNext());
    }
    if (finder.FindFirst(prefix + "*.*", false)) {
        do {
            // The nested call starts its own searches on the same finder; without the saved state,
            // FindNext would not continue this level's search.
            CDFinder::SearchState saved = finder.SaveState();
            RemoveLevel(finder, prefix + finder.GetCurrent().name.c_str());
            finder.RestoreState(std::move(saved));
        } while (finder.FindNext());
    }
    platform::RemoveEmptyDirectory(dir.View());
}

}  // namespace

CDString GetCurDir() {
    std::string path;
    if (!platform::GetCurrentDir(path)) return CDString();
    return CDString(std::string_view(path));
}

bool SetCurDir(const char* path) { return platform::SetCurrentDir(WithoutTrailingSlash(path)); }

int DirExists(const char* path) { return platform::IsEnterableDirectory(WithoutTrailingSlash(path)) ? 1 : 0; }

bool IsDeletablePath(const char* path) {
    const std::string text = WithoutTrailingSlash(path);
    if (text.empty() || text[0] != '/') return false;
    int slashes = 0;
    size_t start = 1;
    for (;;) {
        ++slashes;
        size_t end = text.find('/', start);
        std::string_view part(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        // A doubled slash gives an empty part, so "/a//b" is refused, and so is "/" alone.
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // One slash is counted per component: "/tmp" gives 1 and is refused, "/tmp/work" gives 2 and
    // passes.
    return slashes >= 2;
}

void RemoveTree(const char* dir) {
    const std::string top = WithoutTrailingSlash(dir);
    if (top.empty() || !IsDeletablePath(top.c_str())) return;
    CDFinder finder;
    RemoveLevel(finder, CDString(std::string_view(top)));
}
