/*
 * Deletes extraction folders and tracks their owners through marker files whose names carry a
 * process id. A run marks its folder with MarkExtractionDir and removes it with
 * RemoveExtractionDir. RemoveExtractionLeftovers reads the markers in the work folder to find
 * folders whose process has ended.
 */
#include "fileaccess/archive_cleanup.h"

#include "fileaccess/dir_helpers.h"
#include "platform/dir_enum.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "platform/process_leftovers.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Works depth first, so a directory's contents go before the directory itself. The test for a real
// directory is repeated at each level, which sends a link to RemoveFile instead of into the
// recursion.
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

constexpr std::string_view kMarkerTag = ".pid-";

// The process id and folder name of a marker name; 0 when `name` is none.
// An extraction folder is named after an archive, never with a leading
// '.' (so never "." or "..").
pid_t MarkerOwner(std::string_view name, std::string& folder) {
    // The last tag counts, because the folder name may contain one itself: ".a.pid-1.zip.pid-42"
    // gives folder "a.pid-1.zip" and owner 42.
    const std::size_t tag = name.rfind(kMarkerTag);
    if (name.size() < 2 || name[0] != '.' || name[1] == '.' || tag == std::string_view::npos || tag < 2) return 0;
    const std::string_view digits = name.substr(tag + kMarkerTag.size());
    // Nine digits are at most 999999999, which fits a 32-bit id and keeps std::stol from throwing.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    folder = name.substr(1, tag - 1);
    return static_cast<pid_t>(std::stol(std::string(digits)));
}

}  // namespace

bool IsExtractionMarkerName(std::string_view name) {
    std::string folder;
    return MarkerOwner(name, folder) != 0;
}

CDString ExtractionMarker(const CDString& dir) {
    const int slash = dir.ReverseFind('/');
    // For "/work/a.zip" and process 42 this builds "/work/.a.zip.pid-42", the form MarkerOwner
    // takes apart.
    CDString marker = dir.Left(slash + 1) + "." + dir.Mid(slash + 1).c_str() + kMarkerTag.data();
    marker.AppendLong(static_cast<long>(getpid()));
    return marker;
}

bool MarkExtractionDir(const CDString& dir) {
    platform::File marker;
    return marker.OpenWrite(ExtractionMarker(dir).View());
}

void RemoveExtractionLeftovers(const CDString& workDir) {
    CDString top = workDir;
    RemoveBackslash(top);
    if (top.IsEmpty()) return;
    std::vector<platform::DirEntry> entries;
    platform::ListDirectory(top.View(), ".*", platform::EntryKinds::kFiles, entries);
    std::string folder;
    for (const platform::DirEntry& entry : entries) {
        const pid_t owner = MarkerOwner(entry.name, folder);
        if (owner == 0 || owner == getpid() || !platform::ProcessGone(owner)) continue;
        RemoveExtractionDir(top + "/" + folder.c_str());
        // RemoveExtractionDir deletes only the marker of the running process, so the ended owner's
        // marker is removed here.
        platform::RemoveFile((top + "/" + entry.name.c_str()).View());
    }
}

void RemoveExtractionDir(const CDString& dir) {
    CDString top = dir;
    RemoveBackslash(top);
    if (top.IsEmpty() || !IsDeletablePath(top)) return;
    RemoveBelow(top);
    // While the folder still exists its marker stays, so that a later run can find the folder once
    // this process has ended.
    if (!platform::PathExists(top.View())) platform::RemoveFile(ExtractionMarker(top).View());
}
