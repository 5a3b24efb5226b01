// The narrowing search: a search whose area is the files of the current
// result list instead of a directory. The run detaches the list's entries,
// resets the results, and walks the old entries here; only files that
// still exist and pass the current patterns and file conditions are
// searched again.
//
// An archive member of the old list (a name that is a display chain such
// as "a.lzh;docs/x.txt", or a file entry with an extracted chain) passes
// when its record does; it is searched again from its extracted copy,
// which is extracted again when it has gone. A member that cannot be
// extracted any more is logged and left out.
#pragma once

#include "text/dstring.h"

class CDFileExp;
class CDFinder;
class CFindRun;
class CListEntryArray;
struct CDFindData;

// What the walk needs from the search run.
class INarrowSearchRun {
public:
    virtual ~INarrowSearchRun() = default;
    // Lets the user interface take its events; true when the run must stop.
    virtual bool PumpMessages() = 0;
    // A path entry of the old list: sets path entry pending and shows the
    // directory in the status bar.
    virtual void EnterDirectory(const CDString& dir) = 0;
    // The run's finder, with the current patterns and file conditions.
    virtual CDFinder& Finder() = 0;
    // The conditions archive members are taken with (those of the archive
    // handlers, the finder's when archives are not searched).
    virtual const CDFinder& MemberFinder() = 0;
    // Adds `text` as a line to the search log.
    virtual void Log(const CDString& text) = 0;
    // Counts and searches one file as the directory walk does for a file
    // it found (no archive walker): 1 to go on, 0 to stop.
    virtual int SearchFile(const CDString& path, const CDFindData& found) = 0;
    // Counts and searches an archive member listed below `dir` as `member`
    // (its display chain), whose extracted chain was `extracted`, with its
    // record `found`: 1 to go on (also when it cannot be extracted), 0 to
    // stop.
    virtual int SearchMember(const CDString& dir, const CDFileExp& member, const CDString& extracted,
                             const CDFindData& found) = 0;
};

// Walks `old` in store order: path entries set the directory, file entries
// are looked up again with the finder (members: their records are tested
// with the member conditions) and searched, line entries are ignored. A
// listed file that has become a FIFO, socket or device is logged and never
// opened. Returns 1 at the end, 0 when the run stopped.
int SearchResultFiles(const CListEntryArray& old, INarrowSearchRun& run);

// The search run's side of the walk: a run whose area is empty searches
// the files of the current results. Search takes the store's entries away,
// resets the results, walks the old entries and then drops them; 1 when
// the walk ran to its end, 0 when it stopped.
class CFindRunNarrowing final : public INarrowSearchRun {
public:
    static int Search(CFindRun& run);

    bool PumpMessages() override;
    void EnterDirectory(const CDString& dir) override;
    CDFinder& Finder() override;
    const CDFinder& MemberFinder() override;
    void Log(const CDString& text) override;
    int SearchFile(const CDString& path, const CDFindData& found) override;
    int SearchMember(const CDString& dir, const CDFileExp& member, const CDString& extracted,
                     const CDFindData& found) override;

private:
    explicit CFindRunNarrowing(CFindRun& run) : m_run(run) {}

    // The member's extracted file (extracted again when gone), empty when
    // it cannot be had; `chain` is brought up to date.
    CDString ExtractedCopy(const CDString& dir, const CDTokenList& display, CDTokenList& chain);
    int SearchListedMember(const CDString& path, const CDFindData& found);

    CFindRun& m_run;
};
