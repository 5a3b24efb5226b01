// Writes one extracted member below its extraction directory. Folders are
// opened one by one without following symbolic links, the data goes to a
// temporary file in the member's folder, and only a complete member is
// renamed to its name, so an interrupted extraction leaves nothing that
// could be taken for the member later.
#pragma once

#include "fileaccess/archive_library.h"
#include "fileaccess/archive_names.h"

#include <string>

class CDMemberOutput {
public:
    CDMemberOutput() = default;
    ~CDMemberOutput();
    CDMemberOutput(const CDMemberOutput&) = delete;
    CDMemberOutput& operator=(const CDMemberOutput&) = delete;

    // Prepares the folders of `path` below `extractionDir` (CP932; the
    // directory is created when missing) and opens the temporary file.
    // kOk, or kRefused when a folder on the way or the member's own name is
    // a symbolic link, or kFailed; the message says which.
    CDExtractResult Open(const std::string& extractionDir, const CDMemberPath& path);

    bool Write(const void* data, size_t size);
    // Closes the temporary file and gives it the member's name.
    bool Commit();

    const std::string& GetErrorText() const { return m_strError; }

private:
    bool SetError(const char* what, int err);
    void Discard();

    int m_dirFd = -1;
    int m_fileFd = -1;
    std::string m_strTempName;
    std::string m_strFinalName;
    std::string m_strError;
};
