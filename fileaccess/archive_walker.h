// Steps a search through the members of archives, nested archives
// included, one readable file at a time.
//
//     walker.Init(item, keywordEmpty, inArchive, &conditions);
//     item.pFile = &found;                  // each file the walk finds
//     for (int more = walker.Start(item); more; more = walker.Next(item)) {
//         read item.held's bytes when it holds the member, else *item.pFile
//         (a member when item.fMember is set);
//         walker.FinishReadMember(item, remainMode, addedLines);
//         item.pFile->SetPath(pathFoundByTheWalk);
//     }
//
// With a memory limit (SetMemoryLimit), a member whose stated size is
// within it comes in memory (item.held) and its file is written only when
// it has to stay after reading (FinishReadMember); nested archives are
// always extracted to files, which their own walk opens.
//
// Every archive object keeps its own position, so each Next re-enters the
// nested archives down to the current member and each level resumes where
// it stopped.
#pragma once

#include "fileaccess/archive_held_member.h"
#include "fileaccess/dfile.h"
#include "fileaccess/finder.h"
#include "text/dstring.h"

#include <cstdint>

class CDArchiveFile;
class CDArchiveManager;

struct CDArchiveItem {
    CDArchiveFile* pOuterArchive = nullptr;  // outermost archive, none for a plain file
    CDFile* pFile = nullptr;                 // the file to read (extracted member, or its name when only listing)
    CDFile directory;                        // directory part (with '/') of the file the walk found
    CDTokenList displayChain{"", ';'};       // archive name, then member names: "a.lzh;docs/x.txt"
    CDTokenList extractedChain{"", ';'};     // extracted paths, outermost first
    bool fMember = false;                    // pFile is an archive member
    // The member's bytes when it came in memory; pFile then names where
    // its file would be, which does not exist.
    CDHeldMember held;

    void ClearChains();
};

class CDArchiveWalker {
public:
    explicit CDArchiveWalker(CDArchiveManager& manager) : m_manager(manager) {}

    // Clears the item; gives the handlers `conditions` when given; starts
    // every archive over; keeps the two flags.
    void Init(CDArchiveItem& item, bool listOnly, bool inArchive, const CDFindCond* conditions = nullptr);
    // For a file just found: 1 when the item holds something to read (the
    // file itself or a member), 0 when not.
    int Start(CDArchiveItem& item);
    // After the item was read and its file restored: 1 for a further
    // member, 0 at the end.
    int Next(CDArchiveItem& item);

    // Members of at most `bytes` stated size come in memory (0, the
    // default: every member is extracted to its file).
    void SetMemoryLimit(std::uint64_t bytes) { m_nMemoryLimit = bytes; }

    // After a member was read: it stays in the work folder only when
    // `remainMode` (optFTRemain) is 1 (speed) and reading added lines. An
    // extracted file that does not stay is removed (when `remainMode` is 0,
    // minimal work area, or no line was added); a member held in memory
    // that stays is written to its file then (a failure is logged) and is
    // released either way. Nothing is removed for a plain file or a
    // listed-only member, nor anything that breaks the deletion rule;
    // removal errors are ignored. Files that stay go with their archive's
    // extraction directory at exit.
    void FinishReadMember(CDArchiveItem& item, int remainMode, bool addedLines) const;

    bool IsInArchive() const { return m_fInArchive; }

private:
    // 0: not an archive (read the file itself); 1: a member is ready;
    // -1: no further member, or the search was stopped.
    int Advance(CDArchiveItem& item);
    int AdvanceIn(CDArchiveFile& archive, CDArchiveItem& item);
    // Makes the archive's current member the item's file. 1 on success.
    int ProcessMember(CDArchiveFile& archive, CDArchiveItem& item);
    int MapResult(int advanced, CDArchiveItem& item);
    // Writes a held member that stays; a failure is logged.
    void WriteHeldMember(const CDHeldMember& held) const;

    CDArchiveManager& m_manager;
    bool m_fListOnly = false;
    bool m_fInArchive = false;
    std::uint64_t m_nMemoryLimit = 0;
};
