// Writes one extracted member below its extraction directory. Folders are
// opened one by one without following symbolic links, the data goes to a
// temporary file in the member's folder, and only a complete member is
// renamed to its name, so an interrupted extraction leaves nothing that
// could be taken for the member later.
#pragma once

#include "fileaccess/archive_library.h"
#include "fileaccess/archive_member_sink.h"
#include "fileaccess/archive_names.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The folder of the last member written, kept open for the next member of
// the same folder (members are mostly stored folder by folder), so the
// folder chain is opened once per folder, not once per member. The handle
// was opened the safe way; a folder removed since is opened anew.
class CDMemberFolders {
public:
    CDMemberFolders() = default;
    ~CDMemberFolders() { Forget(); }
    CDMemberFolders(const CDMemberFolders&) = delete;
    CDMemberFolders& operator=(const CDMemberFolders&) = delete;

    // The kept handle of `folders` below `root`, or -1.
    int Find(const std::string& root, const std::vector<std::string>& folders) const;
    // Keeps `fd` (which it then closes) as the handle of `folders`.
    void Keep(const std::string& root, const std::vector<std::string>& folders, int fd);
    void Forget();

private:
    std::string m_strRoot;
    std::vector<std::string> m_folders;
    int m_fd = -1;
};

class CDMemberOutput : public CDMemberSink {
public:
    // `folders` (optional) keeps folder handles from one member to the next.
    explicit CDMemberOutput(CDMemberFolders* folders = nullptr) : m_pFolders(folders) {}
    ~CDMemberOutput() override;
    CDMemberOutput(const CDMemberOutput&) = delete;
    CDMemberOutput& operator=(const CDMemberOutput&) = delete;

    // Prepares the folders of `path` below `extractionDir` (CP932; the
    // directory is created when missing) and opens the temporary file.
    // kOk, or kRefused when a folder on the way or the member's own name is
    // a symbolic link, or kFailed; the message says which.
    CDExtractResult Open(const std::string& extractionDir, const CDMemberPath& path);

    bool Write(const void* data, size_t size) override;
    // Closes the temporary file and gives it the member's name.
    bool Commit();

    const std::string& GetErrorText() const override { return m_strError; }

private:
    // Opens the member's folder into m_dirFd, from the kept handle when
    // `mayReuse` and it is there.
    CDExtractResult OpenFolder(const std::string& extractionDir, const std::string& root, const CDMemberPath& path,
                               bool mayReuse);
    CDExtractResult OpenTempFile();
    bool SetError(const char* what, int err);
    void Discard();
    void CloseFolder();

    CDMemberFolders* m_pFolders;
    int m_dirFd = -1;
    bool m_fBorrowedDir = false;  // m_dirFd belongs to m_pFolders
    int m_fileFd = -1;
    std::string m_strTempName;
    std::string m_strFinalName;
    std::string m_strError;
};

// Commits `output` as the member `target`: kOk with the member's path, or
// kFailed.
CDExtractResult CommitMember(CDMemberOutput& output, const CDMemberPath& target);

// Where the data of one member goes: its file (written as CDMemberOutput
// writes it) or, when it is to come in memory, a memory buffer, in which
// case nothing is written.
class CDMemberDestination {
public:
    // `statedSize` is reserved for a member that comes in memory;
    // `folders` as for CDMemberOutput.
    CDMemberDestination(const CDMemberPath& target, bool inMemory, std::uint64_t statedSize, CDMemberFolders* folders);

    // For a file: CDMemberOutput::Open. In memory: kOk.
    CDExtractResult Open(const std::string& extractionDir);
    CDMemberSink& Sink();
    // After all data went to Sink: kOk with the member's path (and its
    // bytes, when in memory), or kFailed.
    CDExtractResult Finish();

private:
    const CDMemberPath& m_target;
    std::optional<CDMemberOutput> m_file;
    std::optional<CDMemberMemory> m_memory;
};
