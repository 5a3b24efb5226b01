#include "search/narrow_search.h"

#include "fileaccess/dfile.h"
#include "fileaccess/finder.h"
#include "results/list_entry_store.h"
#include "search/find_run.h"
#include "search/search_shell.h"
#include "results/list_entry_array.h"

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
        // Searched only while it exists and passes the current conditions.
        CDFinder& finder = run.Finder();
        if (!finder.FindExact(path, true)) {
            continue;
        }
        const CDFindData found = finder.GetCurrent();
        if (!run.SearchFile(path, found)) {
            return 0;
        }
    }
    return 1;
}

int CFindRunNarrowing::Search(CFindRun& run) {
    const std::unique_ptr<CListEntryArray> old = run.m_store.DetachEntries();
    run.m_store.ResetResults();
    CFindRunNarrowing narrowing(run);
    return SearchResultFiles(*old, narrowing);
}

bool CFindRunNarrowing::PumpMessages() { return m_run.PumpMessages(); }

void CFindRunNarrowing::EnterDirectory(const CDString& dir) {
    m_run.m_context.pathPending = true;
    m_run.m_shell.SetStatusText(dir, kPaneText);
}

CDFinder& CFindRunNarrowing::Finder() { return m_run.m_finder; }

int CFindRunNarrowing::SearchFile(const CDString& path, const CDFindData& found) {
    return m_run.SearchItem(path, found) ? 1 : m_run.StopWalk();
}
