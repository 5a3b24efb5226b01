// An opened archive: its path, its type and handler, and the directory its
// members are extracted into. CDArchiveListFile keeps the member list and
// steps through the members its handler's conditions accept, extracting
// them in one pass over the archive (an extraction session that lasts
// until the member list ends, the archive is reset or the run ends it).
#pragma once

#include "fileaccess/archive_handler.h"
#include "fileaccess/dfile.h"
#include "fileaccess/find_data.h"

#include <memory>
#include <vector>

class CDArchiveManager;

class CDArchiveFile : public CDFile {
public:
    explicit CDArchiveFile(CDArchiveManager& manager) : m_manager(manager) {}
    // Removes the extraction directory with everything in it.
    ~CDArchiveFile() override;
    CDArchiveFile(const CDArchiveFile&) = delete;
    CDArchiveFile& operator=(const CDArchiveFile&) = delete;

    // Binds to the manager's handler of `type` and checks that the file
    // exists. 1 on success.
    virtual int Open(int type, const CDString& path);
    virtual int Reset() { return 1; }
    virtual int FindByName(const char*) { return 1; }
    virtual int Next(const char* /*name*/) { return 0; }
    // Extracts `member` into the extraction directory; 1 on success with
    // `outPath` set to the extracted file.
    int Extract(const CDString& member, CDString& outPath);
    // Extracts the current member, reading on in the archive from the
    // member extracted before; 1 on success with `outPath` set. A member
    // whose stated size is at most `memoryLimit` (0: none) goes to `held`
    // instead of its file, which is then not written.
    virtual int ExtractCurrent(CDString& /*outPath*/, std::uint64_t /*memoryLimit*/, CDHeldMember& /*held*/) {
        return 0;
    }
    // Ends the extraction session, releasing the archive.
    virtual void EndExtraction() {}
    virtual const CDFindData* Current() const { return nullptr; }
    // Removes the extraction directory.
    virtual void ClearCache();

    int GetType() const { return m_nType; }
    CDArchiveHandler* GetHandler() const { return m_pHandler; }
    const CDString& GetExtractionDir() const { return m_strExtractionDir; }
    void SetExtractionDir(const CDString& dir) { m_strExtractionDir = dir; }

    // Set while the walk is inside this archive, so that a chain of nested
    // archives never enters the same archive twice.
    bool IsWalking() const { return m_fWalking; }
    void SetWalking(bool walking) { m_fWalking = walking; }

protected:
    CDArchiveManager& m_manager;
    int m_nType = -1;
    CDArchiveHandler* m_pHandler = nullptr;
    CDString m_strExtractionDir;
    bool m_fWalking = false;
};

class CDArchiveListFile : public CDArchiveFile {
public:
    using CDArchiveFile::CDArchiveFile;

    // Lists the archive into the member list; 1 also for an empty list.
    int Open(int type, const CDString& path) override;
    int Reset() override;
    // 1 when a member has exactly this name; the position stays.
    int FindByName(const char* name) override;
    // With a name: FindByName. Without: moves to the next member that the
    // handler's conditions accept (starting over after the end); 1, or 0
    // at the end of the list.
    int Next(const char* name) override;
    int ExtractCurrent(CDString& outPath, std::uint64_t memoryLimit, CDHeldMember& held) override;
    void EndExtraction() override;
    const CDFindData* Current() const override;
    // Frees the member list.
    void ClearCache() override;

    int GetMemberCount() const { return static_cast<int>(m_members.size()); }

private:
    // The handler's conditions take the member.
    bool Selects(const CDFindData& member) const;
    // The indexes of the members from the current one on that Next will
    // give, for the extraction session.
    std::vector<std::size_t> Plan() const;

    std::vector<CDFindData> m_members;
    std::vector<CDMemberRequest> m_requests;  // per member: its index and whole name
    int m_nCurrent = -1;
    std::unique_ptr<CDArchiveExtraction> m_session;
};
