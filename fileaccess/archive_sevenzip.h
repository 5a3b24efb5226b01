// ARJ archives through the 7-Zip program `7zz`, which libarchive cannot
// read: `7zz l -slt -ba -- ARCHIVE` lists, `7zz e -so -spd -y -- ARCHIVE
// NAME...` streams members to standard output.
//
// An archive is listed once; the listing is kept for its extraction as
// long as the file is unchanged. Its members are extracted in one run that
// asks for every member of the plan and streams them in listing order (see
// archive_sevenzip_stream.h). A member that run cannot give (not in the
// plan, asked for out of order, or after the run went out of step) is
// extracted alone, in a run of its own.
#pragma once

#include "fileaccess/archive_library.h"
#include "fileaccess/archive_sevenzip_list.h"

#include <sys/types.h>

#include <ctime>
#include <optional>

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
    std::unique_ptr<CDArchiveExtraction> OpenExtraction(const std::string& path,
                                                        std::vector<std::size_t> plan) override;

    const std::string& GetProgram() const { return m_strProgram; }

private:
    // What tells a file apart from its earlier self.
    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};

        bool operator==(const FileStamp& other) const {
            return device == other.device && inode == other.inode && size == other.size &&
                   modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
        }
    };
    struct KeptListing {
        std::string strDiskPath;
        FileStamp stamp;
        std::vector<CDSevenZipEntry> entries;
    };

    static bool StampOf(const std::string& diskPath, FileStamp& stamp);
    // Runs the listing of the archive at `diskPath`; false with `error` set
    // when the program fails or reports a damaged archive.
    bool List(const std::string& diskPath, std::vector<CDSevenZipEntry>& entries, std::string& error) const;

    CDArchiveType m_type;
    std::string m_strProgramName;
    std::string m_strProgram;           // full path once loaded
    std::optional<KeptListing> m_kept;  // the last listing that succeeded
};
