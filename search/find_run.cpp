/*
 * Runs one search from its set-up to the summary line and collects the hits in the result store.
 * Setup fixes the conditions and the archive rule and must come before Run, which allocates the
 * read buffer, restarts the log and walks the area. Steps come from a walk on this thread or from
 * a read-ahead reader; both end in SearchStep, so entries reach the store on the calling thread. A
 * file step goes on through SearchFound and SearchOne to ScanItem, which chooses how the content
 * is read. A result of 0 means stop and is passed up through these levels.
 */
#include "search/find_run.h"

#include <cstdio>
#include <new>
#include <system_error>

#include "engine/memory_block_reader.h"
#include "fileaccess/archive_file.h"
#include "fileaccess/archive_manager.h"
#include "fileaccess/archive_types.h"
#include "platform/system_error.h"
#include "results/find_log.h"
#include "results/list_entry_store.h"
#include "search/narrow_search.h"
#include "search/search_shell.h"

CFindRun::CFindRun(CSearchShell& shell, CListEntryStore& store) : m_shell(shell), m_store(store) {
    // The item refers to the run's own file object, so a path set on m_itemFile is seen through
    // m_item. The run must stay at one address for this pointer to remain valid.
    m_item.pFile = &m_itemFile;
}

CFindRun::~CFindRun() { SetArchiveManager(nullptr); }

void CFindRun::SetArchiveManager(CDArchiveManager* manager) {
    if (m_pArchives != nullptr) {
        // The hooks capture this run, so they are cleared before it lets go of the manager; a
        // manager that outlives the run would otherwise call into a destroyed object. The old
        // manager must still exist here, also when the destructor makes this call.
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
    m_walker->SetMemoryLimit(kHeldMemberLimit);
    CDArchiveHooks& hooks = manager->Hooks();
    hooks.status = [this](const CDString& text) { m_shell.SetStatusText(text, kPaneText); };
    hooks.log = [this](const CDString& text) { m_store.Log().AppendLogLine(text, true); };
    // Outside a search (a result being opened) nothing stops an extraction.
    hooks.stopped = [this] { return m_shell.IsSearching() && PumpMessages(); };
}

bool CFindRun::Setup(const CFindRunCondition& condition, const CFindRunSettings& settings) {
    // An empty area is accepted for narrowing alone, and SearchArea later takes the empty path as
    // the sign for it. The refusal comes before any member changes, so an earlier set-up stays
    // intact.
    if (condition.m_area.IsEmpty() && !condition.m_fNarrow) {
        return false;
    }
    m_condition = condition;
    m_settings = settings;
    m_context.listOnly = condition.NoKeyword();
    m_patterns = condition.m_typeList.c_str();
    ConfigureDocuments();
    // Even when this returns false it may have added archive patterns to m_patterns or cleared
    // m_condition.fArc. The general set-up below therefore reads those two from the members and
    // not from the argument.
    if (SetupArchives()) {
        return true;
    }
    m_finder.SetConditions(condition.m_nKindMask, m_patterns.Text(), condition.m_dateFrom, condition.m_dateTo,
                           condition.NoKeyword());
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
        // The order matters: the walker is initialised while the finder holds the date range meant
        // for the members, and the second SetConditions call then sets the finder's own dates to 0
        // for finding the archives.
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
        // A run refused here has not yet touched the log, the results or the previous matcher.
        return 0;
    }
    m_pMatcher = matcher;
    // Worked out once per run, so that the read-ahead filter and the test in SearchFound agree on
    // which files are entered as archives.
    m_enteredTypes = EnteredArchiveTypes();
    m_scannedAhead = 0;
    m_store.SetMaxLines(m_settings.iMaxLines);
    m_shell.SetNoErrorBoxes(m_settings.fNoErrDsp);

    CFindLog& log = m_store.Log();
    log.ClearLog();
    log.AppendLogLine(FindLogHeader(m_condition.m_strKeyword, m_patterns.Text(),
                                    CDFile(m_condition.m_area).GetDriveDir(), m_condition.fSubDir),
                      false);
    m_shell.SetStatusText("", kPaneText);
    m_shell.SetStatusText(m_condition.NoKeyword() ? m_patterns.Text().c_str() : m_condition.m_strKeyword.c_str(),
                          kPaneKeyword);

    const int result = SearchArea(m_condition.m_area);
    m_opener.Close();  // a later run must not open files through a stale handle
    if (m_pArchives != nullptr) {
        m_pArchives->EndExtractions();  // a stopped run leaves no archive open
    }

    const CDString summary = FindLogSummary(result ? FindOutcome::Finished : FindOutcome::Stopped, m_store.Paths(),
                                            m_store.Files(), m_store.Lines());
    log.AppendLogLine(summary, true);
    m_shell.SetStatusText(summary, kPaneText);
    if (m_settings.fSound) {
        m_shell.Beep();
    }
    return result;
}

bool CFindRun::AllocBuffer(std::uint32_t size, std::uint32_t minFill) {
    // The size must exceed the minimum fill: 4096 bytes with a minimum of 4096 is refused, without
    // a message.
    if (size <= minFill) {
        return false;
    }
    // The old buffer is freed first, so that two are not held at the same time. If the allocation
    // fails, the run has no buffer.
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
    // Narrowing branches off before ResetResults, so the results of the previous search are still
    // in the store when it starts.
    if (path.IsEmpty()) {
        return CFindRunNarrowing::Search(*this);
    }
    m_store.ResetResults();
    return WalkDirectory(path);
}

int CFindRun::WalkDirectory(const CDString& path) {
    return SearchThreadCount(m_settings.threads) > 1 ? WalkWithReadAhead(path) : WalkHere(path);
}

int CFindRun::WalkHere(const CDString& path) {
    CFindWalk walk(*this);
    walk.Setup(m_finder.GetConditions(), m_patterns, m_condition.fSubDir);
    return walk.Walk(path);
}

int CFindRun::WalkWithReadAhead(const CDString& path) {
    // A listing reads no file.
    const std::size_t capacity = m_condition.NoKeyword() || !m_buffer ? 0 : m_buffer->Capacity();
    const unsigned entered = m_enteredTypes;
    // The matcher is asked for a second one just to learn whether it can work on another thread;
    // that one is dropped at once. MatcherForThread makes those that are used.
    const bool scanAhead = capacity > 0 && m_pMatcher != nullptr && m_pMatcher->ForAnotherThread() != nullptr;
    // Documents are read as documents, not block by block: only a thread
    // that scans takes them.
    CReadAhead reader(capacity, [entered, scanAhead](const CDFile& file) {
        return !IsEnteredArchive(file, entered) && (scanAhead || !IsDocumentName(file.GetPath().View()));
    });
    if (scanAhead) {
        reader.SetScanner(this, SearchThreadCount(m_settings.threads));
    }
    reader.Setup(m_finder.GetConditions(), m_patterns, m_condition.fSubDir);
    try {
        reader.Start(path);
    } catch (const std::system_error&) {
        return WalkHere(path);  // no second thread: the walk runs here
    }
    for (;;) {
        CReadAhead::Slot* slot = reader.Next([this] { return PumpMessages(); });
        if (slot == nullptr) {
            return 0;
        }
        // The last slot carries the result of the whole walk instead of a step. Both values are
        // taken out before Release, after which the slot may be filled again and must not be read.
        const int result = slot->last ? slot->result : SearchStep(slot->step, &slot->read);
        const bool last = slot->last;
        reader.Release(slot);
        if (last || !result) {
            return result;
        }
    }
}

// The archive types the walker enters, as bits (1 << type); the walker
// reads any other file as it is.
unsigned CFindRun::EnteredArchiveTypes() const {
    unsigned types = 0;
    if (m_walker) {
        for (int type = 0; type < kArchiveTypeCount; ++type) {
            if (IsArchiveType(type) &&
                m_pArchives->IsSearchableExt(ArchiveTypeExtension(type), m_walker->IsInArchive())) {
                // One bit per type: type 3 sets the value 8, and IsEnteredArchive tests the same
                // bit.
                types |= 1u << type;
            }
        }
    }
    return types;
}

bool CFindRun::IsEnteredArchive(const CDFile& file, unsigned enteredTypes) {
    if (enteredTypes == 0) {
        return false;  // archives off: no name to look at
    }
    const int type = GetTypeOfExt(file.GetExtension());
    return IsArchiveType(type) && (enteredTypes & (1u << type)) != 0;
}

bool CFindRun::IsEnteredArchiveName(const std::string& name, unsigned enteredTypes) {
    // Works on the bare name, without building a file object for each file found. The last dot
    // counts, so "a.b.zip" is judged by "zip", and a name without a dot is not an archive.
    const std::size_t dot = name.rfind('.');
    if (enteredTypes == 0 || dot == std::string::npos) {
        return false;
    }
    const int type = GetTypeOfExt(name.c_str() + dot + 1);
    return IsArchiveType(type) && (enteredTypes & (1u << type)) != 0;
}

// On a scanning thread: nothing here may touch the store, the log, the
// shell (but its stop flag) or the run's own file.
std::unique_ptr<CFindMatcher> CFindRun::MatcherForThread() { return m_pMatcher->ForAnotherThread(); }

bool CFindRun::TakeStep(CWalkStep& step) { return SearchStep(step, nullptr) != 0; }

int CFindRun::SearchStep(CWalkStep& step, CReadAheadFile* read) {
    switch (step.kind) {
    case CWalkStep::Kind::kFolder:
        if (!step.top && PumpMessages()) {
            return 0;
        }
        m_opener.Close();  // a folder's handle serves the files of one listing
        m_context.pathPending = true;
        m_shell.SetStatusText(step.path, kPaneText);
        return 1;
    case CWalkStep::Kind::kFile: {
        if (PumpMessages()) {
            return 0;
        }
        // The read-ahead data is offered for this one step and withdrawn right after it, because
        // the reading loop releases the slot it lies in.
        m_readAhead = read != nullptr && read->tried ? read : nullptr;
        const int result = SearchFound(step.path, step.entry, step.described);
        m_readAhead = nullptr;
        return result ? 1 : StopWalk();
    }
    // This failure and the next cost one entry and not the run: they are logged, and the 1 lets
    // the walk go on. Lack of memory ends it.
    case CWalkStep::Kind::kOpenError:
        LogOpenError(step.path, step.error);
        return 1;
    case CWalkStep::Kind::kFolderError:
        LogPathError(step.path, kMsgFolderErrorLog, step.error);
        return 1;
    case CWalkStep::Kind::kMemoryFailure:
        MemoryFailure();
        return StopWalk();
    }
    return 0;
}

// A stop can come from inside a file, such as an Abort answer or a read error, so the shell is
// told as well; the 0 ends the walk.
int CFindRun::StopWalk() {
    m_shell.StopSearch();
    return 0;
}

int CFindRun::SearchFound(const CDString& found, const CDFindData& entry, bool described) {
    // Only an archive to be entered needs the walker; any other file is
    // searched as it is.
    if (!m_walker || !IsEnteredArchiveName(entry.name, m_enteredTypes)) {
        return SearchItem(found, entry, described);
    }
    TakeFound(found, entry, described);
    m_itemFile.SetPath(found);
    try {
        for (int more = m_walker->Start(m_item); more; more = m_walker->Next(m_item)) {
            // The count before the scan is kept to tell the walker whether the member had hits: 40
            // lines before and 42 after give true, 40 and 40 give false.
            const std::uint32_t lines = m_store.Lines();
            const int result = SearchOne(m_itemFile.GetPath());
            m_walker->FinishReadMember(m_item, m_settings.optFTRemain, m_store.Lines() != lines);
            // During the loop the shared file names a member; it must name the outer archive again
            // before the walker moves on.
            m_itemFile.SetPath(found);
            // A whole archive is a single walk step, so the pump is asked between members too.
            // Otherwise a stop would have to wait for the end of a large archive.
            if (!result || (m_item.fMember && PumpMessages())) {
                return 0;
            }
        }
        return 1;
    } catch (const std::bad_alloc&) {
    } catch (const CDStringException&) {
    }
    // Both empty handlers above fall through to this line; a normal end has already returned.
    return MemoryFailure();
}

int CFindRun::SearchItem(const CDString& item, const CDFindData& entry, bool described) {
    TakeFound(item, entry, described);
    // An archive searched earlier may have left this flag set, and TakeItem would then describe a
    // plain file as a member.
    m_item.fMember = false;
    return SearchOne(item);
}

int CFindRun::SearchOne(const CDString& item) {
    // The context must describe this item before anything is stored, since entries are built from
    // it. The file is counted before ShowProgress, so the number shown includes it.
    TakeItem(item);
    m_store.CountSearchedFile();
    ShowProgress(item);
    try {
        if (m_condition.NoKeyword()) {
            return m_store.AddPathFile(m_context, HitEntryMode::kVisible) ? 1 : 0;
        }
        return ScanItem(item);
    } catch (const std::bad_alloc&) {
    } catch (const CDStringException&) {
    }
    return MemoryFailure();
}

void CFindRun::ShowProgress(const CDString& item) {
    if (!m_shell.ShowsStatus()) {
        m_shell.SetStatusText(item, kPaneText);  // tells that the run moved on
        return;
    }
    if (m_item.fMember) {
        const CDString chain(LowerCaseName(m_item.displayChain.Text().View()));
        m_shell.SetStatusText(chain, kPaneText);
    } else {
        m_shell.SetStatusText(item, kPaneText);
    }
    char searched[16];
    std::snprintf(searched, sizeof searched, "%6u", m_store.FilesSearched());
    m_shell.SetStatusText(searched, kPaneSearched);
}

// Memory ran out while a file was listed or searched: its pending entries
// go, and the run ends.
int CFindRun::MemoryFailure() {
    CloseFile();
    m_store.CommitPending(m_context, false);
    m_shell.RunMessage(kMsgListMemory, kMbIconInformation, true);
    return 0;
}

void CFindRun::TakeItem(const CDString& item) {
    m_context.path = item;
    m_context.inArchive = m_item.fMember;
    m_context.encoding = text::EJapaneseEncoding::kCp932;  // until a scan reads it
    if (!m_item.fMember) {
        // The second argument says whether the find data is already described. If not,
        // DescribeFromOpenFile can complete it when the first hit is stored.
        m_context.SetFindData(m_currentFind, !m_findPending);
        return;
    }
    m_context.archiveDir = m_item.directory.GetPath();
    m_context.displayChain = m_item.displayChain.Text();
    m_context.extractedChain = m_item.extractedChain.Text();
    m_context.SetFindData(ArchiveMemberFindData());
}

const CDFindData& CFindRun::ArchiveMemberFindData() const {
    const CDFindData* member = m_item.pOuterArchive != nullptr ? m_item.pOuterArchive->Current() : nullptr;
    return member != nullptr ? *member : FoundData();
}

void CFindRun::TakeFound(const CDString& found, const CDFindData& entry, bool described) {
    m_currentFind = entry;
    // Looking up the details of an undescribed file is put off until they are needed, which spares
    // files without a hit the extra system call.
    m_findPending = !described;
    m_foundListedRegular = !described;
    if (m_findPending) {
        m_foundPath = found;
    }
}

const CDFindData& CFindRun::FoundData() const {
    if (m_findPending) {
        // Cleared before the lookup, so that it is tried once per file even if it fails.
        m_findPending = false;
        CDFinder::Describe(m_foundPath, m_currentFind);
    }
    return m_currentFind;
}

int CFindRun::ScanItem(const CDString& item) {
    // The path is compared because the read-ahead data belongs to the file of the walk step, while
    // the item may be another one, such as an archive member.
    if (m_readAhead != nullptr && m_readAhead->scanned && m_readAhead->file.GetPath() == item) {
        return ReplayScan(item, *m_readAhead);
    }
    // The document test comes before the test for held bytes, so a member kept in memory that has
    // a document name is still read as a document.
    if (const EDocumentKind document = DocumentKindOfName(item.View()); document != EDocumentKind::kNone) {
        return ScanDocument(item, document);
    }
    if (m_item.fMember && m_item.held.IsHeld()) {
        const std::vector<char>& bytes = m_item.held.GetBytes();
        CMemoryBlockReader reader(std::string_view(bytes.data(), bytes.size()));
        return ScanDecoded(reader);
    }
    switch (OpenFile(item)) {
    case kOpenOk:
        break;
    case kOpenSkip:
        return 1;
    default:
        return 0;
    }
    m_describeOnEntry = true;
    const int result = ScanDecoded(*this);
    CloseFile();
    return result;
}

void CFindRun::DescribeFromOpenFile() {
    // Cleared first, so the open file is asked at most once, however many lines it adds. If it
    // cannot answer, m_findPending stays set and the context is left as it was.
    m_describeOnEntry = false;
    if (m_item.fMember || !m_findPending || !m_file.DescribeOpen(m_currentFind)) {
        return;
    }
    m_findPending = false;
    m_context.SetFindData(m_currentFind, true);
}

int CFindRun::OpenFile(const CDString& name) {
    m_file.Close();
    m_file.SetPath(name);
    const platform::ListedAs listed =
        !m_item.fMember && m_foundListedRegular ? platform::ListedAs::kRegularFile : platform::ListedAs::kUnknown;
    // True from TakeReadAhead means that the open was tried ahead, not that it succeeded. A failed
    // one brings its error along in the moved file and is handled below like a failure here; a
    // retry opens the file afresh.
    bool opened = TakeReadAhead(name) ? m_file.IsOpen() : m_opener.Open(m_file, name, listed);
    for (;;) {
        if (opened) {
            return kOpenOk;
        }
        if (m_settings.fNoErrDsp) {
            LogOpenError(name, m_file.LastError());
            return kOpenSkip;
        }
        CDString text;
        text.LoadString(kMsgOpenError);
        text += name;
        const int answer = m_shell.ShowText(text, kMbAbortRetryIgnore | kMbIconExclamation, false, true, false);
        if (answer == kIdRetry) {
            opened = m_opener.Open(m_file, name, listed);
            continue;
        }
        LogOpenError(name, m_file.LastError());
        return answer == kIdAbort ? kOpenStop : kOpenSkip;
    }
}

bool CFindRun::TakeReadAhead(const CDString& name) {
    if (m_readAhead == nullptr || !m_readAhead->tried || m_readAhead->file.GetPath() != name) {
        return false;
    }
    // Cleared so that the same attempt is not handed out twice. The first block and its count stay
    // in the slot until TakeFirstBlock fetches them.
    m_readAhead->tried = false;
    m_file = std::move(m_readAhead->file);
    m_blockAhead = m_file.IsOpen();
    return true;
}

void CFindRun::CloseFile() {
    m_file.Close();
    // A block that was not fetched must not be taken for the start of the next file.
    m_blockAhead = false;
    m_describeOnEntry = false;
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

void CFindRun::LogOpenError(const CDString& name, int error) { LogPathError(name, kMsgOpenErrorLog, error); }

bool CFindRun::PumpMessages() { return m_shell.PumpMessages(); }

bool CFindRun::AddPathFile(HitEntryMode mode) {
    // AddLine makes the same check, because either call may be the first to store something for
    // the open file.
    if (m_describeOnEntry) {
        DescribeFromOpenFile();
    }
    return m_store.AddPathFile(m_context, mode);
}

bool CFindRun::AddLine(const HitLine& line, HitEntryMode mode) {
    if (m_describeOnEntry) {
        DescribeFromOpenFile();
    }
    return m_store.AddLine(m_context, line, mode);
}

void CFindRun::DropLastPending() { m_store.DropLastPending(); }

bool CFindRun::CommitPending(bool keep) { return m_store.CommitPending(m_context, keep); }

std::ptrdiff_t CFindRun::ReadBytes(void* dest, std::size_t size) {
    const std::int64_t got = m_file.Read(dest, size);
    if (got < 0) {
        // The scan ends the run; the log says which file failed and why.
        LogPathError(m_file.GetPath(), kMsgReadErrorLog, m_file.LastError());
    }
    return static_cast<std::ptrdiff_t>(got);
}

// The reading thread's arrays have the scan buffer's capacity (it was
// given m_buffer->Capacity()), so the arrays can change places.
bool CFindRun::TakeFirstBlock(std::unique_ptr<unsigned char[]>& data, std::size_t, std::ptrdiff_t& count) {
    // Succeeds once per file; later calls return false, and the scan goes on with ReadBytes from
    // where the block ended.
    if (!m_blockAhead) {
        return false;
    }
    m_blockAhead = false;
    data.swap(m_readAhead->block);
    count = m_readAhead->count;
    // A negative count is a read that failed ahead of time. It is logged here as ReadBytes would
    // log it, and the scan receives the count unchanged.
    if (count < 0) {
        LogPathError(m_file.GetPath(), kMsgReadErrorLog, m_readAhead->readError);
    }
    return true;
}
