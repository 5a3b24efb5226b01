#include "search/narrow_search.h"

#include "fileaccess/archive_manager.h"
#include "fileaccess/dfile.h"
#include "fileaccess/finder.h"
#include "platform/file_ops.h"
#include "results/list_entry_array.h"
#include "results/list_entry_store.h"
#include "search/find_run.h"
#include "search/search_shell.h"

namespace {

// A file entry names an archive member when its name is a display chain
// or it carries an extracted chain.
bool IsMember(const CListEntry& entry) {
    return !entry.m_text.IsEmpty() || entry.m_file.GetPath().View().find(';') != std::string_view::npos;
}

// The member's record as the finder tests it: named by the member's own
// name, the last item of its display chain.
CDFindData MemberRecord(const CDFileExp& member) {
    CDFindData data;
    data.attributes = member.GetAttributes();
    data.lastWriteTime = member.GetTime();
    data.sizeHigh = member.GetSizeHigh();
    data.sizeLow = member.GetSizeLow();
    const CDTokenList chain(member.GetPath(), ';');
    data.name = chain.GetItem(chain.GetCount() - 1).ToStdString();
    return data;
}

}  // namespace

int SearchResultFiles(const CListEntryArray& old, INarrowSearchRun& run) {
    CDString dir;
    for (uint32_t i = 0; i < old.GetCount(); ++i) {
        if (run.PumpMessages()) {
            return 0;
        }
        const CDFileExp& entry = old[i].m_file;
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
        if (IsMember(old[i])) {
            const CDFindData record = MemberRecord(entry);
            if (run.MemberFinder().Accept(&record) && !run.SearchMember(dir, entry, old[i].m_text, record)) {
                return 0;
            }
            continue;
        }
        CDFinder& finder = run.Finder();
        // Paths reach files on a case-sensitive file system: the stored
        // name is used as it is.
        const CDString path = dir + name.c_str();
        // Searched only while it exists and passes the current conditions.
        if (!finder.FindExact(path, true)) {
            if (const char* kind = platform::SpecialFileKind(path.View())) {
                run.Log(path + ": not a regular file (" + kind + "); not searched");
            }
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

void CFindRunNarrowing::Log(const CDString& text) { m_run.m_store.Log().AppendLogLine(text, true); }

const CDFinder& CFindRunNarrowing::MemberFinder() {
    // Every handler holds the same member conditions.
    const CDArchiveHandler* handler =
        m_run.m_pArchives != nullptr ? m_run.m_pArchives->GetHandler(kArchiveLha) : nullptr;
    return handler != nullptr ? static_cast<const CDFinder&>(*handler) : m_run.m_finder;
}

int CFindRunNarrowing::SearchFile(const CDString& path, const CDFindData& found) {
    return m_run.SearchItem(path, found) ? 1 : m_run.StopWalk();
}

int CFindRunNarrowing::SearchMember(const CDString& dir, const CDFileExp& member, const CDString& extracted,
                                    const CDFindData& found) {
    CDArchiveItem& item = m_run.m_item;
    item.pOuterArchive = nullptr;  // the member's record is `found`
    item.held.Release();           // read from its extracted copy
    item.directory.SetPath(dir);
    item.displayChain = member.GetPath();
    item.extractedChain = extracted;
    CDString path;
    if (m_run.m_context.listOnly) {
        // Listed without reading, as the walk lists members: while the
        // outermost archive is there.
        if (!platform::PathExists((dir + item.displayChain.GetItem(0)).View())) {
            return 1;
        }
        path = member.GetPath();
        item.extractedChain = "";
    } else {
        path = ExtractedCopy(dir, item.displayChain, item.extractedChain);
        if (path.IsEmpty()) {
            Log(dir + member.GetPath() + ": cannot be extracted again; not searched");
            return 1;
        }
    }
    return SearchListedMember(path, found);
}

CDString CFindRunNarrowing::ExtractedCopy(const CDString& dir, const CDTokenList& display, CDTokenList& chain) {
    const CDString copy = chain.GetCount() > 0 ? chain.GetItem(chain.GetCount() - 1) : CDString();
    if (!copy.IsEmpty() && platform::PathExists(copy.View())) {
        return copy;
    }
    CDFile target;
    if (m_run.m_pArchives == nullptr || !m_run.m_pArchives->ReExtract(target, dir, display, chain, true)) {
        return CDString();
    }
    return target.GetPath();
}

int CFindRunNarrowing::SearchListedMember(const CDString& path, const CDFindData& found) {
    CDArchiveItem& item = m_run.m_item;
    m_run.TakeFound(path, found, true);
    item.fMember = true;
    m_run.m_itemFile.SetPath(path);
    const std::uint32_t lines = m_run.m_store.Lines();
    const int result = m_run.SearchOne(path);
    if (m_run.m_walker) {
        m_run.m_walker->FinishReadMember(item, m_run.m_settings.optFTRemain, m_run.m_store.Lines() != lines);
    }
    item.fMember = false;
    item.ClearChains();
    return result ? 1 : m_run.StopWalk();
}
