#include "fileaccess/archive_cleanup.h"

#include "fileaccess/dir_helpers.h"
#include "platform/dir_enum.h"
#include "platform/file_ops.h"

#include <vector>

namespace {

void RemoveBelow(const CDString& dir) {
    if (!platform::IsRealDirectory(dir.View())) return;
    std::vector<platform::DirEntry> entries;
    platform::ListDirectory(dir.View(), "*", platform::EntryKinds::kAll, entries);
    for (const platform::DirEntry& entry : entries) {
        if (!entry.exactName) continue;  // never made by an extraction
        const CDString path = dir + "/" + entry.name.c_str();
        if (platform::IsRealDirectory(path.View())) {
            RemoveBelow(path);
        } else {
            platform::RemoveFile(path.View());
        }
    }
    platform::RemoveEmptyDirectory(dir.View());
}

}  // namespace

void RemoveExtractionDir(const CDString& dir) {
    CDString top = dir;
    RemoveBackslash(top);
    if (top.IsEmpty() || !IsDeletablePath(top)) return;
    RemoveBelow(top);
}
