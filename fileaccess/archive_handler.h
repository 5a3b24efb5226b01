// One handler per archive type. A handler is a finder whose entries are
// the members of its current archive; one handler serves every archive of
// its type, so each use names the archive first (ArchiveExists).
#pragma once

#include "fileaccess/archive_held_member.h"
#include "fileaccess/archive_hooks.h"
#include "fileaccess/archive_library.h"
#include "fileaccess/dfile.h"
#include "fileaccess/finder.h"

#include <functional>
#include <memory>
#include <vector>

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
    // Extracts the first member named `member` of the current archive, in
    // an extraction of its own; `outPath` receives the extracted file,
    // `extractionDir` the directory it was extracted below (set here when
    // empty). 0 on success.
    virtual int Extract(const CDString& member, CDString& outPath, CDString& extractionDir) = 0;
    // Starts extracting members of the current archive in one pass; `plan`
    // holds the indexes that will be asked for. nullptr when there is no
    // backend.
    virtual std::unique_ptr<CDArchiveExtraction> OpenExtraction(std::vector<std::size_t> plan);
    // Like Extract, for the member `request` names, through the extraction
    // `session` gives (called only when the backend is needed; it may give
    // nullptr). The member's file is not extracted again while it exists.
    // A member that comes in memory (the request's nMemoryLimit) goes to
    // `held`, which may be null only when that limit is 0; `outPath` is
    // then where its file would be.
    virtual int ExtractMember(const CDMemberRequest& request, const std::function<CDArchiveExtraction*()>& session,
                              CDString& outPath, CDString& extractionDir, CDHeldMember* held);

    // 0 when no backend is loaded; otherwise makes `path` the current
    // archive and gives whether that file exists.
    int ArchiveExists(const CDString& path);

    int GetType() const { return m_nType; }
    virtual bool IsLibraryLoaded() const { return false; }
    // The backend's name for the options page; "" when there is none.
    virtual const char* GetBackendName() const { return ""; }
    const CDString& GetWorkDir() const { return m_strWorkDir; }
    // The record of the current entry: its index and its whole name.
    const CDArchiveMemberInfo& GetCurrentInfo() const { return m_currentInfo; }

protected:
    virtual bool LoadLibrary() { return false; }

    const CDArchiveHooks& m_hooks;
    int m_nType = -1;
    CDString m_strWorkDir;
    CDFile m_archive;
    CDArchiveMemberInfo m_currentInfo;
};

// LHA, ZIP and ARJ: the members come from the type's backend.
class CDArchiveLibHandler : public CDArchiveHandler {
public:
    using CDArchiveHandler::CDArchiveHandler;

    // Lists the current archive: each member becomes the current entry.
    int FindFirst(const char* pathMask, bool filesOnly) override;
    int FindNext() override;
    int Extract(const CDString& member, CDString& outPath, CDString& extractionDir) override;
    std::unique_ptr<CDArchiveExtraction> OpenExtraction(std::vector<std::size_t> plan) override;
    int ExtractMember(const CDMemberRequest& request, const std::function<CDArchiveExtraction*()>& session,
                      CDString& outPath, CDString& extractionDir, CDHeldMember* held) override;

    bool IsLibraryLoaded() const override { return m_library != nullptr; }
    const char* GetBackendName() const override;

    // The finder entry of a member record: attributes from the letters,
    // the whole name (so that the file type is matched against all of
    // it), the size and the DOS date and time as a calendar time.
    static CDFindData MemberEntry(const CDArchiveMemberInfo& info);

protected:
    bool LoadLibrary() override;

private:
    // Takes a listing result as the current entry (1), or ends (0); members
    // the listing leaves out are logged and passed over.
    int TakeListingResult(int result, CDArchiveMemberInfo& info);
    // The extraction directory (set when empty); false, logged, when there
    // is no usable one.
    bool PrepareExtractionDir(CDString& extractionDir) const;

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
