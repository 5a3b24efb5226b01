// CListEntryStore: the result store side of the result list. It owns the
// entry array, the four result counters, the search log and the append
// state of a running search (scratch entry, pending count, last line), and
// decides for every append whether the entry is shown and counted now
// (HitEntryMode::kVisible) or kept pending until the file's expression is
// decided (HitEntryMode::kPending).
// The run hands over the file being listed as a CListFileContext with every
// append. Rows are shown through an IListEntryView, committed pending rows
// as one range; messages go out through an IRunMessageSink.
//
// Pending entries always sit at the end of the array: the last m_nPending
// entries are stored but neither shown nor counted.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/hit_sink.h"
#include "results/find_log.h"
#include "results/list_entry.h"
#include "results/list_entry_array.h"
#include "results/list_entry_view.h"
#include "text/dstring.h"

class IRunMessageSink;
struct CListFileContext;

// String ids of the store's messages.
enum : unsigned {
    kMsgListMemory = 629,  // "リスト表示メモリを越えました。..."
    kMsgMaxLines = 654,    // "リストが、指定した最大表示行数に達しました。"
};

class CListEntryStore {
public:
    // "…" in CP932: put before a line text that starts shortly before a hit
    // far into its line.
    static constexpr char kEllipsis[] = "\x81\x63";

    CListEntryStore(IListEntryView& view, IRunMessageSink& messages);

    // Most line entries shown in one run (the settings' iMaxLines).
    void SetMaxLines(uint32_t maxLines) { m_nMaxLines = maxLines; }

    // Each returns true to go on, false when the run must stop. The path
    // entry goes before the file entry while `file.pathPending` is set.
    bool AddPathFile(CListFileContext& file, HitEntryMode mode);
    // A hit on `line`: one entry per line of a file (the first hit's
    // offset), its text cut to kLineTextMax bytes at the line end (an
    // elided text after kEllipsis).
    bool AddLine(const CListFileContext& file, const HitLine& line, HitEntryMode mode);
    // keep: counts the pending entries and shows them as one range of
    // rows; otherwise, and for any left uncounted (a stop request, the line
    // limit), discards them. True when everything was committed or keep is
    // false.
    bool CommitPending(CListFileContext& file, bool keep);
    // Withdraws the line entry the last pending hit added. A hit that only
    // joined the entry of its line, already added by another hit, withdraws
    // nothing; after a withdrawal a later hit on that line is listed again.
    void DropLastPending();

    // Empties the store and the window for a new search.
    void ResetResults();
    // For a caller that needs no entry once it is shown (rows printed as
    // they come): forgets every entry but the last path entry, which
    // becomes entry 0, so that the next files of its folder still have
    // their path. Nothing happens while entries are pending. The counters
    // stay; memory stays flat in the number of hits.
    void ForgetShownEntries();
    // Hands the current entries to the caller and starts a new, empty array.
    std::unique_ptr<CListEntryArray> DetachEntries();
    // Takes in results read back from a tag file: the entries, the four
    // counters and the log replace the current ones; the counters are shown.
    void ReplaceResults(std::unique_ptr<CListEntryArray> entries, uint32_t filesSearched, uint32_t paths,
                        uint32_t files, uint32_t lines, const CDString& log);

    void CountSearchedFile() { ++m_nFilesSearched; }

    CListEntryArray& Entries() { return *m_pEntries; }
    const CListEntryArray& Entries() const { return *m_pEntries; }
    CFindLog& Log() { return m_log; }
    const CFindLog& Log() const { return m_log; }

    uint32_t FilesSearched() const { return m_nFilesSearched; }
    uint32_t Paths() const { return m_nPaths; }
    uint32_t Files() const { return m_nFiles; }
    uint32_t Lines() const { return m_nLines; }
    int PendingCount() const { return m_nPending; }

private:
    bool AppendVisible();
    bool AppendPending();
    bool AppendScratch();
    bool OverLineLimit();
    void NameScratchPath(const CListFileContext& file);
    void NameScratchFile(const CListFileContext& file);
    void SetScratchLineText(std::string_view line, bool elided);
    void Count(uint32_t& counter, EListCounter which, int delta);
    // Counts pending entry `index`; false when it is a line over the limit.
    bool CountCommitted(CListFileContext& file, uint32_t index);
    // Shows the appended rows first..last; false when the view refuses them.
    bool ShowAppended(uint32_t first, uint32_t last);

    IListEntryView& m_view;
    IRunMessageSink& m_messages;
    std::unique_ptr<CListEntryArray> m_pEntries;
    CFindLog m_log;
    uint32_t m_nMaxLines = 5000;

    int m_nLastLine = -1;
    CDString m_strLastFile;
    bool m_bLastHitAdded = false;  // the last pending hit added its line entry
    bool m_bCommitting = false;    // CommitPending is showing the pending entries
    CListEntry m_curEntry;
    int m_nPending = 0;
    uint32_t m_nFilesSearched = 0;
    uint32_t m_nPaths = 0;
    uint32_t m_nFiles = 0;
    uint32_t m_nLines = 0;
};
