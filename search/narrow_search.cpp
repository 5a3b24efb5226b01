#include "search/narrow_search.h"

#include "fileaccess/dfile.h"
#include "fileaccess/finder.h"
#include "results/list_entry_array.h"

bool FindExactFile(CDFinder& finder, const CDString& path, CDFindData& found) {
    const int slash = path.ReverseFind('/');
    const CDString name = path.Mid(slash + 1);
    // On this file system a name may contain '*' or '?', which the finder
    // takes as wildcards; only the entry of exactly this name counts.
    for (int more = finder.FindFirst(path, true); more; more = finder.FindNext()) {
        if (finder.GetCurrent().name == name.View()) {
            found = finder.GetCurrent();
            return true;
        }
    }
    return false;
}

int SearchResultFiles(const CListEntryArray& old, INarrowSearchRun& run) {
    CDString dir;
    for (uint32_t i = 0; i < old.GetCount(); ++i) {
        if (run.PumpMessages()) {
            return 0;
        }
        const CDFileExp& entry = *old[i].m_pFile;
        const CDString& name = entry.GetPath();
        if (name.IsEmpty()) {
            continue;
        }
        if (!entry.HasFileName()) {
            dir = name;
            run.EnterDirectory(dir);
            continue;
        }
        if (dir.IsEmpty()) {
            continue;  // a file without a directory before it names nothing
        }
        // Paths reach files on a case-sensitive file system: the stored
        // name is used as it is.
        const CDString path = dir + name.c_str();
        CDFindData found;
        if (!FindExactFile(run.Finder(), path, found)) {
            continue;
        }
        if (!run.SearchFile(path, found)) {
            return 0;
        }
    }
    return 1;
}
