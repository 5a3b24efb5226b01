// CFindRun: carries out one search from its set-up to the summary line.
//
// The directory walk (search/find_walk.h) hands the run its steps in walk
// order: folders, files and the paths that cannot be read. Each selected
// file is either listed without being read (empty keyword) or opened and
// handed to the matcher, which reports hits through the run (IHitSink) to
// the result store; the run hands the store the file being listed with
// every append (CListFileContext). Between files the run lets the user
// interface take its events (CSearchShell::PumpMessages); a stop request, a
// refusing store or a failed read ends every level of the walk.
//
// With more threads (CFindRunSettings::threads) the walk runs ahead on a
// thread of its own (search/read_ahead.h). When the matcher can be had for
// other threads, that thread and threads - 2 workers open and scan the files
// (documents read as their text; archives to be entered excepted), each
// recording its file's hits, and list folders ahead for the walk
// (search/parallel_walk.h); this thread takes the files in walk order and
// hands their hits to the result store, and scans too while its next file
// is not ready. Otherwise (one more thread at most) the opening of the files
// and the reading of their first blocks are shared between the walking
// thread and this one, which reads ahead whenever it has nothing to scan,
// and the scan stays here. Either way the result store, the log, the
// counters and the user interface stay on the thread that called Run, in
// the same order as with one thread, so all give the same results and the
// same log.
//
// Nothing that cannot be read is skipped without a word: a folder that
// cannot be listed, a file that cannot be opened or read and a name
// without a CP932 form each get a log line with the path and, where the
// system gives one, its reason. Paths reach the disk through folder
// handles (platform/disk_path.h), so folders deeper than the system's
// path limit are searched too.
//
// With an archive manager, archives found by the walk are entered on this
// thread: each member that passes the file conditions is extracted and
// searched like a file, listed under the directory of its outermost
// archive by its display chain ("a.lzh;inner.zip;x.txt"). A member of up
// to kHeldMemberLimit bytes is scanned from memory and written to the work
// directory only when the work area mode keeps it (it hit, speed mode);
// larger members and nested archives are extracted to files there.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>

#include "documents/document_text.h"
#include "engine/decoding_block_reader.h"
#include "engine/find_matcher.h"
#include "engine/find_matcher_buffer.h"
#include "engine/hit_sink.h"
#include "fileaccess/archive_walker.h"
#include "fileaccess/dfile.h"
#include "fileaccess/finder.h"
#include "results/list_file_context.h"
#include "search/find_walk.h"
#include "search/folder_opener.h"
#include "search/read_ahead.h"
#include "text/dstring.h"
#include "text/japanese_encoding.h"

class CDArchiveManager;
class CListEntryStore;
class CSearchShell;

// The search condition as the run takes it (the search dialog's fields).
struct CFindRunCondition {
    CDString m_strKeyword;  // as typed; empty lists files only
    CDString m_typeList;    // ';'-separated patterns, lower case, never empty
    CDString m_area;        // the area directory, ending in '/'
    bool fSubDir = true;
    bool fArc = false;
    std::uint32_t m_nKindMask = 0;  // file kinds (finder.h bits)
    std::time_t m_dateFrom = 0;     // last-write range; 0 = no bound
    std::time_t m_dateTo = 0;
    bool m_fNarrow = false;  // no area: search the files of the current results

    bool NoKeyword() const { return m_strKeyword.IsEmpty(); }
};

// Settings the run reads.
struct CFindRunSettings {
    std::uint32_t iMaxLines = 5000;
    bool fNoErrDsp = true;
    bool fSound = false;
    int optFTRemain = 0;  // extracted members: 0 removed after reading, 1 kept when they hit
    // Threads of the walk and the scan (iThreads): 0 one per processor
    // core, 1 this thread only (search/read_ahead.h).
    int threads = 1;
    // The work folder (CP932) whose subfolder "doctext" keeps the text of
    // documents from one search to the next, up to documentCacheLimit bytes
    // (0 keeps none); empty: no cache.
    CDString documentWorkDir;
    std::uint64_t documentCacheLimit = std::uint64_t{1} << 30;
    // The encoding every file is read in; none: each file's own, detected
    // from its first block (engine/decoding_block_reader.h).
    std::optional<text::EJapaneseEncoding> fileEncoding;
};

// String ids of the run's messages.
enum : unsigned {
    kMsgReadBuffer = 634,  // "検索用ﾘｰﾄﾞﾊﾞｯﾌｧのﾒﾓﾘが確保できませんでした。..."
    kMsgOpenError = 644,   // "ファイルオープンエラー：..." followed by the name
    kMsgOpenErrorLog = 661,      // "：ﾌｧｲﾙｵｰﾌﾟﾝ･ｴﾗｰ"
    kMsgFolderErrorLog = 671,    // "：ﾌｫﾙﾀﾞｵｰﾌﾟﾝ･ｴﾗｰ"
    kMsgReadErrorLog = 672,      // "：ﾌｧｲﾙﾘｰﾄﾞ･ｴﾗｰ"
    kMsgDocumentErrorLog = 673,  // "：文書ﾃｷｽﾄ抽出･ｴﾗｰ"
    kMsgInvalidBytesLog = 674,   // "：文字ｺｰﾄﾞにないﾊﾞｲﾄを〓に置換" (encoding, count)
};

// Archive members up to this size are scanned from memory.
constexpr std::uint64_t kHeldMemberLimit = std::uint64_t{4} << 20;

// OpenFile results.
enum : int { kOpenOk = 1, kOpenStop = 3, kOpenSkip = 5 };

class CFindRun : public IHitSink, public IBlockReader, private IFindWalkSink, private IAheadScanner {
    friend class CFindRunNarrowing;  // the narrowing search, search/narrow_search.h

public:
    CFindRun(CSearchShell& shell, CListEntryStore& store);
    ~CFindRun() override;

    // The archive manager that later runs use (none: archives are read as
    // files). Its status, log and stop hooks are pointed at this run's
    // shell and search log; the type flags stay the caller's.
    void SetArchiveManager(CDArchiveManager* manager);

    // Takes the condition and sets up the finder. False when the run cannot
    // start (no area).
    bool Setup(const CFindRunCondition& condition, const CFindRunSettings& settings);

    // Runs the search to its end: the log header, the walk, the summary.
    // `matcher` is null (and readSize 0) for a search without keyword.
    // Returns 1 when the walk ran to its end, 0 when it stopped early.
    int Run(CFindMatcher* matcher, std::uint32_t readSize, std::uint32_t minFill);

    // Files of the last run whose scan was recorded ahead, by any thread,
    // and handed on (for tests and measurements).
    unsigned ScannedAhead() const { return m_scannedAhead; }

    int SearchArea(const CDString& path);
    // Walks the folder `path` and its subfolders, with the threads that
    // the settings ask for.
    int WalkDirectory(const CDString& path);
    int OpenFile(const CDString& name);
    void CloseFile();
    bool AllocBuffer(std::uint32_t size, std::uint32_t minFill);

    // IHitSink
    bool PumpMessages() override;
    bool AddPathFile(HitEntryMode mode) override;
    bool AddLine(const HitLine& line, HitEntryMode mode) override;
    void DropLastPending() override;
    bool CommitPending(bool keep) override;

    // IBlockReader
    std::ptrdiff_t ReadBytes(void* dest, std::size_t size) override;
    bool TakeFirstBlock(std::unique_ptr<unsigned char[]>& data, std::size_t capacity, std::ptrdiff_t& count) override;

private:
    bool SetupArchives();
    // The walk on this thread alone, or with the reading thread.
    int WalkHere(const CDString& path);
    int WalkWithReadAhead(const CDString& path);
    // The archive types the walker enters (bits 1 << type), and whether
    // `file` is such an archive: the reading thread does not read those.
    unsigned EnteredArchiveTypes() const;
    static bool IsEnteredArchive(const CDFile& file, unsigned enteredTypes);
    static bool IsEnteredArchiveName(const std::string& name, unsigned enteredTypes);
    // IAheadScanner: a file scanned on another thread.
    std::unique_ptr<CFindMatcher> MatcherForThread() override;
    void ScanAhead(CWalkStep& step, CReadAheadFile& read, CAheadScanTools& tools,
                   const std::function<bool()>& stopped) override;
    // ScanAhead's scan of a plain file, read on from the open file and
    // converted from its encoding.
    void ScanDecodedAhead(CReadAheadFile& read, CAheadScanTools& tools);
    // The hits a thread recorded for the file being searched, handed to the
    // store as the scan here would have.
    int ReplayScan(const CDString& item, CReadAheadFile& read);
    // IFindWalkSink: one step of the walk, in walk order.
    bool TakeStep(CWalkStep& step) override;
    // A step and what the reading thread read for it (null: nothing):
    // 1 to go on, 0 to stop.
    int SearchStep(CWalkStep& step, CReadAheadFile* read);
    // A file the walk found: the file itself, or the members of an
    // archive being entered, one after the other.
    // `described` false: the finder left out the entry's time, size and
    // read-only bit, which are then read only if a result entry needs them.
    int SearchFound(const CDString& found, const CDFindData& entry, bool described = true);
    // A plain file (the narrowing search, no archive walker).
    int SearchItem(const CDString& item, const CDFindData& entry, bool described = true);
    // Makes `entry` (found at `found`) the current find data.
    void TakeFound(const CDString& found, const CDFindData& entry, bool described);
    // The current find data, completed first when its details are pending.
    const CDFindData& FoundData() const;
    // Makes `item` the file the store is told about.
    void TakeItem(const CDString& item);
    // A found file open for its scan, at its first entry: the entry takes
    // the details of the open file, so that it needs no further look.
    void DescribeFromOpenFile();
    // A member's record in its outermost archive.
    const CDFindData& ArchiveMemberFindData() const;
    // Counts the file, then lists or scans it.
    int SearchOne(const CDString& item);
    // The item being searched and the count of files searched, in the
    // status panes the shell shows.
    void ShowProgress(const CDString& item);
    int ScanItem(const CDString& item);
    // A document (search/find_run_documents.cpp): its text is scanned, from
    // the cache or extracted now; one that cannot be read is logged.
    int ScanDocument(const CDString& item, EDocumentKind kind);
    // The same on a scanning thread, for the document file `item` opened
    // ahead: its text is scanned into read.hits, a failure to read it is
    // recorded there. Returns what ScanFile returns.
    int ScanDocumentAhead(const CDString& item, EDocumentKind kind, CReadAheadFile& read, CAheadScanTools& tools);
    // " PATH" and "：文書ﾃｷｽﾄ抽出･ｴﾗｰ (REASON)", REASON in UTF-8.
    void LogDocumentError(const CDString& path, std::string_view reason);
    void ConfigureDocuments();
    // Scans the file `source` reads, converted to CP932 from its encoding
    // (search/find_run_decoding.cpp).
    int ScanDecoded(IBlockReader& source);
    // The file the reading thread opened for `name`, when it did: true,
    // with m_file holding it (or its open error).
    bool TakeReadAhead(const CDString& name);
    int MemoryFailure();
    // A log line: " path" and the message `id`, then the system's reason
    // for `error` in brackets (none when 0).
    void LogPathError(const CDString& path, unsigned id, int error);
    void LogOpenError(const CDString& name, int error = 0);
    int StopWalk();

    CSearchShell& m_shell;
    CListEntryStore& m_store;
    CFindRunCondition m_condition;
    CFindRunSettings m_settings;
    CDTokenList m_patterns;
    CDFinder m_finder;
    CDFile m_file;
    CFolderOpener m_opener;
    // What the reading thread read for the file step being searched, and
    // whether its first block is still to be scanned (m_file is its file).
    CReadAheadFile* m_readAhead = nullptr;
    bool m_blockAhead = false;
    mutable CDFindData m_currentFind;
    mutable bool m_findPending = false;  // m_currentFind lacks time and size
    // The finder listed the found file by kind alone: a regular file.
    bool m_foundListedRegular = false;
    // The file open for its scan describes the entry at the first entry.
    bool m_describeOnEntry = false;
    CDString m_foundPath;        // where to read them then
    CListFileContext m_context;  // the file the store is told about
    CFindMatcher* m_pMatcher = nullptr;
    std::unique_ptr<CScanBuffer> m_buffer;
    CDecodingBlockReader m_decoding;
    CDArchiveManager* m_pArchives = nullptr;
    std::unique_ptr<CDArchiveWalker> m_walker;
    unsigned m_enteredTypes = 0;  // EnteredArchiveTypes() of the run
    unsigned m_scannedAhead = 0;
    CDArchiveItem m_item;
    CDFile m_itemFile;  // what the walker hands out: the found file or a member
    CDocumentReader m_documents;
};
