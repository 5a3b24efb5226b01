// File conditions and the directory enumerator that applies them.
//
// CDFindCond is the condition record: wildcard patterns, file kinds,
// attribute masks and a last-write date range. CDFinder enumerates one
// directory at a time and hands out only the entries that Accept takes.
//
// Walking a tree pattern by pattern (what a search does):
//
//     CDFinder finder;
//     finder.SetConditions(kinds, "*.txt;*.doc", from, to, keywordEmpty);
//     finder.SetNameErrorSink([&](const CDString& path) { /* log it */ });
//
//     bool Walk(const CDString& dir) {      // dir ends with '/'
//         for (each item p of the search's pattern list, up to the first
//              empty one)
//             if (finder.FindFirst(dir + p, true)) do {
//                 search dir + finder.GetCurrent().name;
//             } while (finder.FindNext());
//         if (finder.FindFirst(dir + "*.*", false)) do {
//             CDFinder::SearchState saved = finder.SaveState();
//             Walk(dir + finder.GetCurrent().name.c_str() + "/");
//             finder.RestoreState(std::move(saved));
//         } while (finder.FindNext());
//     }
//
// The finder keeps no stack: a walk that reuses it for a subdirectory
// saves the search state first and restores it afterwards. A file that two
// patterns select is found once for each. Paths reach the file system
// unchanged (it is case sensitive); only the masks and patterns compare
// names without regard to ASCII case. To re-check one known file, use
// FindExact, which takes '*' and '?' in the name literally.
//
// What an enumeration yields (see platform/dir_enum.h for the rules behind
// it): directories and regular files only, in ascending byte order of
// their CP932 names; links to files as files; links to directories never.
// Names beginning with "." are never accepted (so "." and ".." and hidden
// dot files are skipped, in file and in directory enumeration).
//
// A name that has no exact CP932 form cannot be handed out (nothing could
// open it by that name). When such an entry would otherwise be accepted,
// the finder passes its directory plus a display form of its name ('?'
// for each character without a CP932 form) to the name error sink, so the
// caller can log it like a file that cannot be opened, and goes on.
//
// Nothing that cannot be read is skipped without a word either: a folder
// whose enumeration fails (no permission, gone, ...) goes to the read
// error sink as its path (ending with '/') with the system's error number;
// so does, in file enumerations, an entry that could not be examined and
// whose name the patterns select. With a kept reading (SetReuseListing) a
// folder is reported once for all its masks. FindExact reports nothing.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fileaccess/find_data.h"
#include "platform/dir_enum.h"
#include "text/dstring.h"

// File kind bits of a kind mask (the same values in the settings, the
// search condition and the archive handlers).
enum : std::uint32_t {
    kKindSystem = 1,
    kKindHidden = 2,
    kKindProgram = 4,
    kKindDocument = 8,
    kKindOther = 16,
    // Office documents, books and PDFs (fileaccess/document_kind.h), whose
    // text is searched: a kind of their own, whatever the other kinds say.
    kKindDocumentFormat = 32,
};

struct CDFindCond {
    CDTokenList m_patterns{"*.*"};          // a name must match one of these
    std::uint32_t m_nKindMask = 0;          // kinds to accept; 0 accepts all
    std::uint32_t m_nAttrRequired = 0x1A7;  // a non-zero attribute word needs one of these
    std::uint32_t m_nAttrExcluded = 0;      // any of these rejects
    std::time_t m_dateFrom = 0;             // earliest last-write time; 0 = none
    std::time_t m_dateTo = 0;               // latest last-write time; 0 = none
};

class CDFinder {
public:
    // Receives the path (directory + display name) of an entry whose name
    // has no exact CP932 form.
    using NameErrorSink = std::function<void(const CDString& path)>;
    // Receives the path of a folder (ending with '/') or an entry that
    // cannot be read, and the system's error number.
    using ReadErrorSink = std::function<void(const CDString& path, int error)>;

    // An open enumeration: its remaining entries, its current entry and
    // the attribute masks its FindFirst chose (files or directories).
    struct SearchState {
        std::vector<platform::DirEntry> entries;
        std::size_t next = 0;
        CDString dir;
        CDFindData current;
        bool currentDescribed = true;
        std::uint32_t attrRequired = 0x1A7;
        std::uint32_t attrExcluded = 0;
    };

    CDFinder() = default;
    virtual ~CDFinder() = default;

    // Ends any open enumeration; sets the kind mask (0 when keywordEmpty:
    // a search that only lists files applies no kinds), the patterns when
    // `patterns` is not null, and both dates (0 = no bound); resets the
    // attribute masks. Unless keywordEmpty, a list of two or more items
    // that starts with "*.*" or "*" gets that item moved to the end as
    // "*.*", so explicit patterns match first and bypass the kind filter.
    // Returns 1.
    int SetConditions(std::uint32_t kindMask, const char* patterns, std::time_t dateFrom, std::time_t dateTo,
                      bool keywordEmpty);

    const CDFindCond& GetConditions() const { return m_cond; }
    // Takes a whole condition record as it is (no reordering); ends any
    // open enumeration.
    void SetConditionRecord(const CDFindCond& cond);

    void SetNameErrorSink(NameErrorSink sink) { m_nameErrorSink = std::move(sink); }
    void SetReadErrorSink(ReadErrorSink sink) { m_readErrorSink = std::move(sink); }

    // With details on demand, FindFirst leaves out what no condition needs
    // (the time, size and read-only bit of files when no date range is
    // set, and of directories), which saves a system call per entry. An
    // entry handed out without them has IsCurrentDescribed() false, time
    // and size 0; whoever keeps it completes it with Describe. Off by
    // default; FindExact always describes.
    void SetDetailsOnDemand(bool onDemand) { m_detailsOnDemand = onDemand; }
    bool IsCurrentDescribed() const { return m_currentDescribed; }
    // With reuse, FindFirst reads a folder once and serves every later mask
    // of the same folder, files or subfolders, from that reading, until a
    // folder is listed that is not it or the conditions are set again. For
    // a walk that lists a folder's files, searches them and then lists its
    // subfolders. Off by default.
    void SetReuseListing(bool reuse);
    // Fills the attributes, time and size of `data` from the entry at
    // `path`, as an enumeration does. False (data unchanged) when the path
    // names no directory or regular file.
    static bool Describe(const CDString& path, CDFindData& data);

    // Starts enumerating `pathMask`: a directory, '/', and a wildcard mask
    // such as "*.*" or "*.txt" (platform/name_mask.h; a mask without
    // wildcards names one entry). filesOnly selects files; otherwise only
    // directories are taken. Returns 1 when an accepted entry is current,
    // 0 when there is none or the directory cannot be read (no message).
    virtual int FindFirst(const char* pathMask, bool filesOnly);
    // Moves to the next accepted entry: 1, or 0 at the end (the
    // enumeration is then closed).
    virtual int FindNext();

    // Like FindFirst on one exact path, with '*' and '?' taken literally
    // (file names may hold them): 1 when that entry exists and is
    // accepted, so it is current; 0 otherwise. FindNext then gives 0.
    int FindExact(const char* path, bool filesOnly);

    const CDFindData& GetCurrent() const { return m_current; }

    // Moves the open enumeration out (the finder is then closed, but its
    // current entry stays readable) and puts it back.
    SearchState SaveState();
    void RestoreState(SearchState state);

    // The file predicate on `entry` (the current entry when null); see the
    // rules in finder.cpp. Archive handlers call it on member entries.
    bool Accept(const CDFindData* entry = nullptr) const;

    // A name whose extension (after its last '.') begins with EXE, COM or
    // CMD in any case.
    static bool IsProgramFile(const char* name);
    // Every name is a document file.
    static bool IsDocumentFile(const char* name);

protected:
    // For enumerators of other sources (archive members).
    void SetCurrent(const CDFindData& entry) { m_current = entry; }

    CDFindCond m_cond;

private:
    // Starts an enumeration of the directory and name parts of `path`: the
    // name is a mask, or with `exact` one literal name.
    int Open(const char* path, bool filesOnly, bool exact);
    // How much FindFirst needs to know of each entry.
    platform::EntryDetail ListingDetail() const;
    // Fills the open enumeration with the entries of the kinds wanted whose
    // names match `mask`, from the reading of m_dir (read now if the kept
    // one is of another folder or lacks details).
    bool ListFromReading(std::string_view mask, platform::EntryKinds kinds);
    void ForgetReading();
    void Close();
    // Steps to the next entry that Accept takes, reporting unnamed ones
    // and those that could not be examined.
    int Advance();
    // An entry that could not be examined, when a file enumeration would
    // look at its name: to the read error sink.
    void ReportUnexamined(const platform::DirEntry& entry);
    void ReportReadError(const CDString& path, int error) const;
    bool PassesAttributes(std::uint32_t attributes) const;
    bool PassesDates(std::time_t lastWrite) const;
    bool PassesKinds(const CDFindData& entry) const;
    // The patterns on the name part of `name`: 0, 1 or 2 as
    // CDTokenList::MatchName gives.
    int MatchPatterns(const std::string& name) const;
    // The part of `name` after its last '/'.
    static std::string_view BaseName(const std::string& name);

    std::vector<platform::DirEntry> m_entries;  // the open enumeration
    std::size_t m_next = 0;
    CDString m_dir;  // its directory, with '/'
    CDFindData m_current;
    CDFindData m_candidate;  // the entry Advance is testing
    bool m_currentDescribed = true;
    bool m_detailsOnDemand = false;
    bool m_reuseListing = false;
    // The kept reading: every entry of m_readingDir, and its detail.
    std::vector<platform::DirEntry> m_reading;
    CDString m_readingDir;
    bool m_readingValid = false;
    int m_readingError = 0;  // why m_readingDir could not be read; 0 when it was
    platform::EntryDetail m_readingDetail = platform::EntryDetail::kFull;
    // The items of m_cond.m_patterns, split when its text last changed.
    mutable std::string m_patternText;
    mutable char m_patternSeparator = 0;
    mutable std::vector<std::string> m_patternItems;
    NameErrorSink m_nameErrorSink;
    ReadErrorSink m_readErrorSink;
};
