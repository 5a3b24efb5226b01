// CFindRun: carries out one search from its set-up to the summary line.
//
// The walk, for an area /a/ with patterns "*.txt;*.ini" and subdirectories:
//
//   /a/  *.txt files (finder order), then *.ini files, then each
//        subdirectory depth first: /a/x/ (its files, its subdirectories),
//        /a/y/ ...
//
// Within one folder a file is searched once, for the first pattern that
// selects it (so with archive search on, an archive that "*.*" and "*.zip"
// both select is entered once, as an archive). Each selected file
// is either listed without being read (empty keyword) or opened and handed
// to the matcher, which reports hits through the run (IHitSink) to the
// result store; the run hands the store the file being listed with every
// append (CListFileContext). Between files the run lets the user interface
// take its events (CSearchShell::PumpMessages); a stop request, a refusing
// store or a failed read ends every level of the walk.
//
// Nothing that cannot be read is skipped without a word: a folder that
// cannot be listed, a file that cannot be opened or read and a name
// without a CP932 form each get a log line with the path and, where the
// system gives one, its reason. Paths reach the disk through folder
// handles (platform/disk_path.h), so folders deeper than the system's
// path limit are searched too.
//
// With an archive manager, archives found by the walk are entered: each
// member that passes the file conditions is extracted to the work
// directory and searched like a file, listed under the directory of its
// outermost archive by its display chain ("a.lzh;inner.zip;x.txt").
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/find_matcher.h"
#include "engine/find_matcher_buffer.h"
#include "engine/hit_sink.h"
#include "fileaccess/archive_walker.h"
#include "fileaccess/dfile.h"
#include "text/dstring.h"
#include "fileaccess/finder.h"
#include "results/list_file_context.h"

class CDArchiveManager;
class CListEntryStore;
class CSearchShell;

// The search condition as the run takes it (the search dialog's fields).
struct CFindRunCondition {
    CDString m_strKeyword;    // as typed; empty lists files only
    CDString m_typeList;      // ';'-separated patterns, lower case, never empty
    CDString m_area;          // the area directory, ending in '/'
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
};

// String ids of the run's messages.
enum : unsigned {
    kMsgReadBuffer = 634,  // "検索用ﾘｰﾄﾞﾊﾞｯﾌｧのﾒﾓﾘが確保できませんでした。..."
    kMsgOpenError = 644,   // "ファイルオープンエラー：..." followed by the name
    kMsgOpenErrorLog = 661,  // "：ﾌｧｲﾙｵｰﾌﾟﾝ･ｴﾗｰ"
    kMsgFolderErrorLog = 671,  // "：ﾌｫﾙﾀﾞｵｰﾌﾟﾝ･ｴﾗｰ"
    kMsgReadErrorLog = 672,    // "：ﾌｧｲﾙﾘｰﾄﾞ･ｴﾗｰ"
};

// OpenFile results.
enum : int { kOpenOk = 1, kOpenStop = 3, kOpenSkip = 5 };

class CFindRun : public IHitSink, public IBlockReader {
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

    int SearchArea(const CDString& path);
    int WalkDirectory(const CDString& path);
    int OpenFile(const CDString& name);
    void CloseFile() { m_file.Close(); }
    bool AllocBuffer(std::uint32_t size, std::uint32_t minFill);

    // IHitSink
    bool PumpMessages() override;
    bool AddPathFile(HitEntryMode mode) override;
    bool AddLine(const HitLine& line, HitEntryMode mode) override;
    void DropLastPending() override;
    bool CommitPending(bool keep) override;

    // IBlockReader
    std::ptrdiff_t ReadBytes(void* dest, std::size_t size) override;

private:
    // A folder's files, pattern by pattern, each once.
    int WalkFiles(const CDString& path);
    int WalkPatterns(const CDString& path);
    int WalkSubdirectories(const CDString& path);
    bool SetupArchives();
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
    // A member's record in its outermost archive.
    const CDFindData& ArchiveMemberFindData() const;
    // Counts the file, then lists or scans it.
    int SearchOne(const CDString& item);
    int ScanItem(const CDString& item);
    // Opens `name` for reading through the handle of its folder, kept
    // open from one file to the next (the folder's path is then walked once
    // per folder, not once per file).
    bool OpenInFolder(const CDString& name);
    int MemoryFailure();
    // Within the folder whose files are being walked: true the first time
    // `path` comes (a file to search, or a name to report), false after.
    bool FirstInFolder(const CDString& path);
    // A log line: " path" and the message `id`, then the system's reason
    // for `error` in brackets (none when 0).
    void LogPathError(const CDString& path, unsigned id, int error);
    void LogOpenError(const CDString& name, int error = 0);
    // From the finder: a folder (path ending with '/') or an entry that
    // cannot be read.
    void LogReadError(const CDString& path, int error);
    int StopWalk();

    CSearchShell& m_shell;
    CListEntryStore& m_store;
    CFindRunCondition m_condition;
    CFindRunSettings m_settings;
    CDTokenList m_patterns;
    CDFinder m_finder;
    // The paths met so far in the folder being walked, kept only while a
    // second pattern could meet them again.
    std::unordered_set<std::string> m_folderPaths;
    bool m_trackFolderPaths = false;
    CDFile m_file;
    platform::Directory m_folder;  // the folder of the last file opened
    CDString m_folderPath;         // its path, ending with '/'
    mutable CDFindData m_currentFind;
    mutable bool m_findPending = false;  // m_currentFind lacks time and size
    CDString m_foundPath;                // where to read them then
    CListFileContext m_context;          // the file the store is told about
    CFindMatcher* m_pMatcher = nullptr;
    std::unique_ptr<CScanBuffer> m_buffer;
    CDArchiveManager* m_pArchives = nullptr;
    std::unique_ptr<CDArchiveWalker> m_walker;
    CDArchiveItem m_item;
    CDFile m_itemFile;  // what the walker hands out: the found file or a member
};
