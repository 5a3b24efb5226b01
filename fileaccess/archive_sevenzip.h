// ARJ archives through the 7-Zip program `7zz`, which libarchive cannot
// read: `7zz l -slt -ba -- ARCHIVE` lists, `7zz e -so -spd -y -- ARCHIVE
// NAME` streams one member to standard output.
#pragma once

#include "fileaccess/archive_library.h"
#include "fileaccess/archive_sevenzip_list.h"

class CDSevenZipLibrary : public CDArchiveLibrary {
public:
    explicit CDSevenZipLibrary(CDArchiveType type, std::string programName = "7zz")
        : m_type(type), m_strProgramName(std::move(programName)) {}

    CDArchiveType GetType() const override { return m_type; }
    const char* GetBackendName() const override { return "7zz"; }
    // Finds the program on PATH; without it the type stays unavailable.
    bool Load() override;
    bool IsLoaded() const override { return !m_strProgram.empty(); }
    std::unique_ptr<CDArchiveListing> OpenArchive(const std::string& path) override;
    CDExtractResult Extract(const std::string& path, const std::string& name,
                            const std::string& extractionDir) override;

private:
    // Runs the listing of the archive at `diskPath`; false with `error` set
    // when the program fails or reports a damaged archive.
    bool List(const std::string& diskPath, std::vector<CDSevenZipEntry>& entries,
              std::string& error) const;

    CDArchiveType m_type;
    std::string m_strProgramName;
    std::string m_strProgram;  // full path once loaded
};
