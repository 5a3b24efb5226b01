// Steps a search through the members of archives, nested archives
// included, one readable file at a time.
//
//     walker.Init(item, keywordEmpty, inArchive, &conditions);
//     item.pFile = &found;                  // each file the walk finds
//     for (int more = walker.Start(item); more; more = walker.Next(item)) {
//         read *item.pFile (a member when item.fMember is set);
//         item.pFile->SetPath(pathFoundByTheWalk);
//     }
//
// Every archive object keeps its own position, so each Next re-enters the
// nested archives down to the current member and each level resumes where
// it stopped.
#pragma once

#include "fileaccess/dfile.h"
#include "text/dstring.h"
#include "fileaccess/finder.h"

class CDArchiveFile;
class CDArchiveManager;

struct CDArchiveItem {
    CDArchiveFile* pOuterArchive = nullptr;  // outermost archive, none for a plain file
    CDFile* pFile = nullptr;                 // the file to read (extracted member, or its name when only listing)
    CDFile directory;                        // directory part (with '/') of the file the walk found
    CDTokenList displayChain{"", ';'};       // archive name, then member names: "a.lzh;docs/x.txt"
    CDTokenList extractedChain{"", ';'};     // extracted paths, outermost first
    bool fMember = false;                    // pFile is an archive member

    void ClearChains();
};

class CDArchiveWalker {
public:
    explicit CDArchiveWalker(CDArchiveManager& manager) : m_manager(manager) {}

    // Clears the item; gives the handlers `conditions` when given; starts
    // every archive over; keeps the two flags.
    void Init(CDArchiveItem& item, bool listOnly, bool inArchive,
              const CDFindCond* conditions = nullptr);
    // For a file just found: 1 when the item holds something to read (the
    // file itself or a member), 0 when not.
    int Start(CDArchiveItem& item);
    // After the item was read and its file restored: 1 for a further
    // member, 0 at the end.
    int Next(CDArchiveItem& item);

    // After a member was read: removes its extracted file when
    // `remainMode` (optFTRemain) is 0 (minimal work area), or when it is 1
    // (speed) and reading added no line. Nothing is removed for a plain
    // file or a listed-only member, nor anything that breaks the deletion
    // rule; errors are ignored. Files that stay go with their archive's
    // extraction directory at exit.
    void RemoveReadMember(const CDArchiveItem& item, int remainMode, bool addedLines) const;

    bool IsListOnly() const { return m_fListOnly; }
    bool IsInArchive() const { return m_fInArchive; }

private:
    // 0: not an archive (read the file itself); 1: a member is ready;
    // -1: no further member, or the search was stopped.
    int Advance(CDArchiveItem& item);
    int AdvanceIn(CDArchiveFile& archive, CDArchiveItem& item);
    // Makes the archive's current member the item's file. 1 on success.
    int ProcessMember(CDArchiveFile& archive, CDArchiveItem& item);
    int MapResult(int advanced, CDArchiveItem& item);

    CDArchiveManager& m_manager;
    bool m_fListOnly = false;
    bool m_fInArchive = false;
};
