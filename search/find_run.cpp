#include "search/find_run.h"

#include <cstdio>
#include <new>
#include <string_view>

#include "fileaccess/archive_file.h"
#include "fileaccess/archive_manager.h"
#include "fileaccess/archive_types.h"
#include "platform/system_error.h"
#include "results/find_log.h"
#include "results/list_entry_store.h"
#include "search/narrow_search.h"
#include "search/search_shell.h"

namespace {

constexpr std::uint32_t kAttrDirectory = 0x10;

}  // namespace

CFindRun::CFindRun(CSearchShell& shell, CListEntryStore& store) : m_shell(shell), m_store(store) {
    // A name without an exact CP932 form cannot be opened; it is logged
    // like a file that cannot be opened, and the walk goes on.
    m_finder.SetNameErrorSink([this](const CDString& path) {
        if (FirstInFolder(path)) {
            LogOpenError(path);
        }
    });
    m_finder.SetReadErrorSink([this](const CDString& path, int error) { LogReadError(path, error); });
    // Most searched files give no result entry, so their time and size are
    // read only for those that do.
    m_finder.SetDetailsOnDemand(true);
    // A folder is read once for its files and its subfolders.
    m_finder.SetReuseListing(true);
    m_item.pFile = &m_itemFile;
}

CFindRun::~CFindRun() { SetArchiveManager(nullptr); }

void CFindRun::SetArchiveManager(CDArchiveManager* manager) {
    if (m_pArchives != nullptr) {
        CDArchiveHooks& old = m_pArchives->Hooks();
        old.status = nullptr;
        old.log = nullptr;
        old.stopped = nullptr;
    }
    m_pArchives = manager;
    m_walker.reset();
    if (manager == nullptr) {
        return;
    }
    m_walker = std::make_unique<CDArchiveWalker>(*manager);
    CDArchiveHooks& hooks = manager->Hooks();
    hooks.status = [this](const CDString& text) { m_shell.SetStatusText(text, kPaneText); };
    hooks.log = [this](const CDString& text) { m_store.Log().AppendLogLine(text, true); };
    // Outside a search (a result being opened) nothing stops an extraction.
    hooks.stopped = [this] { return m_shell.IsSearching() && PumpMessages(); };
}

bool CFindRun::Setup(const CFindRunCondition& condition, const CFindRunSettings& settings) {
    if (condition.m_area.IsEmpty() && !condition.m_fNarrow) {
        return false;
    }
    m_condition = condition;
    m_settings = settings;
    m_context.listOnly = condition.NoKeyword();
    m_patterns = condition.m_typeList.c_str();
    if (SetupArchives()) {
        return true;
    }
    m_finder.SetConditions(condition.m_nKindMask, m_patterns.Text(), condition.m_dateFrom,
                           condition.m_dateTo, condition.NoKeyword());
    if (m_walker) {
        m_walker->Init(m_item, condition.NoKeyword(), m_condition.fArc, &m_finder.GetConditions());
    }
    return true;
}

// The archive rule. A type list of archive patterns only ("*.lzh",
// "*.zip;*.lzh") with a keyword searches inside those archives whatever
// the archive flag says: the members get the finder's conditions with
// every name ("*.*"), and the finder finds the archives whatever their own
// date. Without a keyword such archives are listed as files. Otherwise,
// with the archive flag, the enabled archive patterns join the list so
// that the walk finds the archives. True when the set-up is complete.
bool CFindRun::SetupArchives() {
    if (!m_walker) {
        return false;
    }
    const CFindRunCondition& c = m_condition;
    if (IsArchiveOnlyTypeList(m_patterns)) {
        m_condition.fArc = !c.NoKeyword();
        if (!m_condition.fArc) {
            return false;
        }
        m_finder.SetConditions(c.m_nKindMask, m_patterns.Text(), c.m_dateFrom, c.m_dateTo, false);
        m_walker->Init(m_item, false, true, &m_finder.GetConditions());
        m_pArchives->SetHandlerPatterns("*.*");
        m_finder.SetConditions(c.m_nKindMask, m_patterns.Text(), 0, 0, false);
        return true;
    }
    if (c.fArc) {
        m_patterns.AddItems(m_pArchives->GetEnabledPatterns());
    }
    return false;
}

int CFindRun::Run(CFindMatcher* matcher, std::uint32_t readSize, std::uint32_t minFill) {
    // A matcher always needs the read buffer; a listing needs none.
    if ((readSize != 0 || matcher != nullptr) && !AllocBuffer(readSize, minFill)) {
        return 0;
    }
    m_pMatcher = matcher;
    m_store.SetMaxLines(m_settings.iMaxLines);
    m_shell.SetNoErrorBoxes(m_settings.fNoErrDsp);

    CFindLog& log = m_store.Log();
    log.ClearLog();
    log.AppendLogLine(FindLogHeader(m_condition.m_strKeyword, m_patterns.Text(),
                                    CDFile(m_condition.m_area).GetDriveDir(), m_condition.fSubDir),
                      false);
    m_shell.SetStatusText("", kPaneText);
    m_shell.SetStatusText(m_condition.NoKeyword() ? m_patterns.Text().c_str()
                                                  : m_condition.m_strKeyword.c_str(),
                          kPaneKeyword);

    const int result = SearchArea(m_condition.m_area);
    m_folder.Close();  // a later run must not open files through a stale handle
    if (m_pArchives != nullptr) {
        m_pArchives->EndExtractions();  // a stopped run leaves no archive open
    }

    const CDString summary =
        FindLogSummary(result ? FindOutcome::Finished : FindOutcome::Stopped, m_store.Paths(),
                       m_store.Files(), m_store.Lines());
    log.AppendLogLine(summary, true);
    m_shell.SetStatusText(summary, kPaneText);
    if (m_settings.fSound) {
        m_shell.Beep();
    }
    return result;
}

bool CFindRun::AllocBuffer(std::uint32_t size, std::uint32_t minFill) {
    if (size <= minFill) {
        return false;
    }
    m_buffer.reset();
    try {
        m_buffer = std::make_unique<CScanBuffer>(size);
    } catch (const std::bad_alloc&) {
        m_shell.ShowMessage(kMsgReadBuffer, kMbIconInformation, true, true, false);
        return false;
    }
    return true;
}

int CFindRun::SearchArea(const CDString& path) {
    if (path.IsEmpty()) {
        return CFindRunNarrowing::Search(*this);
    }
    m_store.ResetResults();
    return WalkDirectory(path);
}

int CFindRun::WalkDirectory(const CDString& path) {
    m_context.pathPending = true;
    m_shell.SetStatusText(path, kPaneText);
    if (!WalkFiles(path)) {
        return 0;
    }
    return m_condition.fSubDir ? WalkSubdirectories(path) : 1;
}

int CFindRun::WalkFiles(const CDString& path) {
    m_folder.Close();  // a folder's handle serves the files of one listing
    m_folderPaths.clear();
    m_trackFolderPaths = m_patterns.GetCount() > 1 && !m_patterns.GetItem(1).IsEmpty();
    const int result = WalkPatterns(path);
    m_trackFolderPaths = false;
    return result;
}

int CFindRun::WalkPatterns(const CDString& path) {
    const int count = m_patterns.GetCount();
    for (int i = 0; i < count; ++i) {
        const CDString pattern = m_patterns.GetItem(i);
        if (pattern.IsEmpty()) {
            break;
        }
        if (!m_finder.FindFirst(path + pattern, true)) {
            continue;
        }
        do {
            if (PumpMessages()) {
                return 0;
            }
            const CDFindData entry = m_finder.GetCurrent();
            const CDString found = path + entry.name.c_str();
            if (FirstInFolder(found) && !SearchFound(found, entry, m_finder.IsCurrentDescribed())) {
                return StopWalk();
            }
        } while (m_finder.FindNext());
    }
    return 1;
}

bool CFindRun::FirstInFolder(const CDString& path) {
    return !m_trackFolderPaths || m_folderPaths.insert(path.ToStdString()).second;
}

int CFindRun::WalkSubdirectories(const CDString& path) {
    if (!m_finder.FindFirst(path + "*.*", false)) {
        return 1;
    }
    do {
        const CDFindData& entry = m_finder.GetCurrent();
        if (entry.name.empty() || entry.name[0] == '.' || !(entry.attributes & kAttrDirectory)) {
            continue;
        }
        if (PumpMessages()) {
            return 0;
        }
        CDString sub = path + entry.name.c_str();
        sub += '/';
        CDFinder::SearchState saved = m_finder.SaveState();
        const int result = WalkDirectory(sub);
        m_finder.RestoreState(std::move(saved));
        if (!result) {
            return 0;
        }
    } while (m_finder.FindNext());
    return 1;
}

int CFindRun::StopWalk() {
    m_shell.StopSearch();
    return 0;
}

int CFindRun::SearchFound(const CDString& found, const CDFindData& entry, bool described) {
    if (!m_walker) {
        return SearchItem(found, entry, described);
    }
    TakeFound(found, entry, described);
    m_itemFile.SetPath(found);
    try {
        for (int more = m_walker->Start(m_item); more; more = m_walker->Next(m_item)) {
            const std::uint32_t lines = m_store.Lines();
            const int result = SearchOne(m_itemFile.GetPath());
            m_walker->RemoveReadMember(m_item, m_settings.optFTRemain, m_store.Lines() != lines);
            m_itemFile.SetPath(found);
            if (!result || (m_item.fMember && PumpMessages())) {
                return 0;
            }
        }
        return 1;
    } catch (const std::bad_alloc&) {
    } catch (const CDStringException&) {
    }
    return MemoryFailure();
}

int CFindRun::SearchItem(const CDString& item, const CDFindData& entry, bool described) {
    TakeFound(item, entry, described);
    m_item.fMember = false;
    return SearchOne(item);
}

int CFindRun::SearchOne(const CDString& item) {
    TakeItem(item);
    if (m_item.fMember) {
        const CDString chain(LowerCaseName(m_item.displayChain.Text().View()));
        m_shell.SetStatusText(chain, kPaneText);
    } else {
        m_shell.SetStatusText(item, kPaneText);
    }
    m_store.CountSearchedFile();
    char searched[16];
    std::snprintf(searched, sizeof searched, "%6u", m_store.FilesSearched());
    m_shell.SetStatusText(searched, kPaneSearched);
    try {
        if (m_condition.NoKeyword()) {
            return m_store.AddPathFile(m_context, kAppendVisible);
        }
        return ScanItem(item);
    } catch (const std::bad_alloc&) {
    } catch (const CDStringException&) {
    }
    return MemoryFailure();
}

// Memory ran out while a file was listed or searched: its pending entries
// go, and the run ends.
int CFindRun::MemoryFailure() {
    CloseFile();
    m_store.CommitPending(m_context, 0);
    m_shell.RunMessage(kMsgListMemory, kMbIconInformation, true);
    return 0;
}

void CFindRun::TakeItem(const CDString& item) {
    m_context.path = item;
    m_context.inArchive = m_item.fMember;
    if (!m_item.fMember) {
        m_context.SetFindData(m_currentFind, !m_findPending);
        return;
    }
    m_context.archiveDir = m_item.directory.GetPath();
    m_context.displayChain = m_item.displayChain.Text();
    m_context.extractedChain = m_item.extractedChain.Text();
    m_context.SetFindData(ArchiveMemberFindData());
}

const CDFindData& CFindRun::ArchiveMemberFindData() const {
    const CDFindData* member =
        m_item.pOuterArchive != nullptr ? m_item.pOuterArchive->Current() : nullptr;
    return member != nullptr ? *member : FoundData();
}

void CFindRun::TakeFound(const CDString& found, const CDFindData& entry, bool described) {
    m_currentFind = entry;
    m_findPending = !described;
    if (m_findPending) {
        m_foundPath = found;
    }
}

const CDFindData& CFindRun::FoundData() const {
    if (m_findPending) {
        m_findPending = false;
        CDFinder::Describe(m_foundPath, m_currentFind);
    }
    return m_currentFind;
}

int CFindRun::ScanItem(const CDString& item) {
    switch (OpenFile(item)) {
        case kOpenOk:
            break;
        case kOpenSkip:
            return 1;
        default:
            return 0;
    }
    const int result = m_pMatcher->ScanFile(*this, *m_buffer, *this);
    CloseFile();
    return result;
}

int CFindRun::OpenFile(const CDString& name) {
    m_file.Close();
    m_file.SetPath(name);
    for (;;) {
        if (OpenInFolder(name)) {
            return kOpenOk;
        }
        if (m_settings.fNoErrDsp) {
            LogOpenError(name, m_file.LastError());
            return kOpenSkip;
        }
        CDString text;
        text.LoadString(kMsgOpenError);
        text += name;
        const int answer =
            m_shell.ShowText(text, kMbAbortRetryIgnore | kMbIconExclamation, false, true, false);
        if (answer == kIdRetry) {
            continue;
        }
        LogOpenError(name, m_file.LastError());
        return answer == kIdAbort ? kOpenStop : kOpenSkip;
    }
}

bool CFindRun::OpenInFolder(const CDString& name) {
    // A '/' is never the trail byte of a double-byte character.
    const std::string_view path = name.View();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return m_file.OpenRead();
    }
    const std::string_view folder = path.substr(0, slash + 1);
    if (!m_folder.IsOpen() || m_folderPath.View() != folder) {
        m_folderPath = CDString(folder);
        if (!m_folder.Open(folder)) {
            return m_file.OpenRead();
        }
    }
    if (m_file.OpenReadIn(m_folder, path.substr(slash + 1))) {
        return true;
    }
    // The handle may hold a folder since removed (an extraction folder made
    // again at the same path): the path itself decides.
    m_folder.Close();
    return m_file.OpenRead();
}

void CFindRun::LogPathError(const CDString& path, unsigned id, int error) {
    CDString message;
    message.LoadString(id);
    if (error != 0) {
        message += " (";
        message += platform::SystemErrorText(error).c_str();
        message += ")";
    }
    CFindLog& log = m_store.Log();
    log.AppendLog(path, true);
    log.AppendLogLine(message, true);
}

void CFindRun::LogOpenError(const CDString& name, int error) {
    LogPathError(name, kMsgOpenErrorLog, error);
}

void CFindRun::LogReadError(const CDString& path, int error) {
    const bool folder = !path.IsEmpty() && path.View().back() == '/';
    if (folder) {
        LogPathError(path, kMsgFolderErrorLog, error);
    } else if (FirstInFolder(path)) {
        LogOpenError(path, error);
    }
}

bool CFindRun::PumpMessages() { return m_shell.PumpMessages(); }

bool CFindRun::AddPathFile(HitEntryMode mode) {
    return m_store.AddPathFile(m_context, static_cast<int>(mode)) == 1;
}

bool CFindRun::AddLine(const HitLine& line, HitEntryMode mode) {
    return m_store.AddLine(m_context, line, static_cast<int>(mode)) == 1;
}

void CFindRun::DropLastPending() { m_store.DropLastPending(); }

bool CFindRun::CommitPending(bool keep) {
    return m_store.CommitPending(m_context, keep ? 1 : 0) == 1;
}

std::ptrdiff_t CFindRun::ReadBytes(void* dest, std::size_t size) {
    const std::int64_t got = m_file.Read(dest, size);
    if (got < 0) {
        // The scan ends the run; the log says which file failed and why.
        LogPathError(m_file.GetPath(), kMsgReadErrorLog, m_file.LastError());
    }
    return static_cast<std::ptrdiff_t>(got);
}
