// LHA, ZIP, 7z, tar, CAB and RAR archives (and single compressed files),
// listed and extracted in-process with libarchive.
// Extraction reads the archive once from its start: each member asked for
// is reached by reading on from the one before.
#pragma once

#include "fileaccess/archive_library.h"

class CDLibArchiveLibrary : public CDArchiveLibrary {
public:
    explicit CDLibArchiveLibrary(CDArchiveType type) : m_type(type) {}

    CDArchiveType GetType() const override { return m_type; }
    const char* GetBackendName() const override { return "libarchive"; }
    // Needs the C.UTF-8 locale, in which libarchive hands out the names.
    bool Load() override;
    bool IsLoaded() const override { return m_fLoaded; }
    std::unique_ptr<CDArchiveListing> OpenArchive(const std::string& path) override;
    // The plan is not needed: reading in order costs nothing extra.
    std::unique_ptr<CDArchiveExtraction> OpenExtraction(const std::string& path,
                                                        std::vector<std::size_t> plan) override;

private:
    CDArchiveType m_type;
    bool m_fLoaded = false;
};
