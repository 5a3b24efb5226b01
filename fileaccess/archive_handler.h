// One handler per archive type. A handler is a finder whose entries are
// the members of its current archive; one handler serves every archive of
// its type, so each use names the archive first (ArchiveExists).
#pragma once

#include "fileaccess/archive_hooks.h"
#include "fileaccess/archive_library.h"
#include "fileaccess/dfile.h"
#include "fileaccess/finder.h"

#include <memory>

class CDArchiveHandler : public CDFinder {
public:
    explicit CDArchiveHandler(const CDArchiveHooks& hooks) : m_hooks(hooks) {}

    // The base lists nothing: FindFirst gives 1 with no member, FindNext 0.
    int FindFirst(const char* pathMask, bool filesOnly) override;
    int FindNext() override;

    // Stores the type (unless -1) and the work directory (only when none
    // is stored yet, then without a trailing '/'), and loads the backend
    // when `loadLibrary` is set. 1 on success, 0 when the backend is
    // missing.
    virtual int Load(int type, const char* workDir, bool loadLibrary);
    // Load(-1, nullptr, true) unless the backend is loaded already.
    virtual int EnsureLoaded();
    // Extracts `member` of the current archive; `outPath` receives the
    // extracted file, `extractionDir` the directory it was extracted
    // below (set here when empty). 0 on success.
    virtual int Extract(const CDString& member, CDString& outPath, CDString& extractionDir) = 0;

    // 0 when no backend is loaded; otherwise makes `path` the current
    // archive and gives whether that file exists.
    int ArchiveExists(const CDString& path);

    int GetType() const { return m_nType; }
    virtual bool IsLibraryLoaded() const { return false; }
    // The backend's name for the options page; "" when there is none.
    virtual const char* GetBackendName() const { return ""; }
    const CDString& GetWorkDir() const { return m_strWorkDir; }
    const CDFile& GetCurrentArchive() const { return m_archive; }

protected:
    virtual bool LoadLibrary() { return false; }

    const CDArchiveHooks& m_hooks;
    int m_nType = -1;
    CDString m_strWorkDir;
    CDFile m_archive;
};

// LHA, ZIP and ARJ: the members come from the type's backend.
class CDArchiveLibHandler : public CDArchiveHandler {
public:
    using CDArchiveHandler::CDArchiveHandler;

    // Lists the current archive: each member becomes the current entry.
    int FindFirst(const char* pathMask, bool filesOnly) override;
    int FindNext() override;
    int Extract(const CDString& member, CDString& outPath, CDString& extractionDir) override;

    bool IsLibraryLoaded() const override { return m_library != nullptr; }
    const char* GetBackendName() const override;

    // The finder entry of a member record: attributes from the letters,
    // the name (cut to the entry's field on a character boundary), the
    // size and the DOS date and time as a calendar time.
    static CDFindData MemberEntry(const CDArchiveMemberInfo& info);

protected:
    bool LoadLibrary() override;

private:
    int TakeListingResult(int result, const CDArchiveMemberInfo& info);

    std::unique_ptr<CDArchiveLibrary> m_library;
    std::unique_ptr<CDArchiveListing> m_listing;
};

// The placeholder type: loads nothing and is never enabled.
class CDArchivePlaceholderHandler : public CDArchiveHandler {
public:
    using CDArchiveHandler::CDArchiveHandler;

    int Load(int type, const char* workDir, bool loadLibrary) override;
    int Extract(const CDString& member, CDString& outPath, CDString& extractionDir) override;
};
