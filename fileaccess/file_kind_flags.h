// The six file kind flags of the file conditions, kept in the settings
// file under section "FindOption" as fSysFile, fHideFile, fProgFile,
// fDocFile, fOtherFile and fDocFormat (office documents, books, PDFs).
#pragma once

#include <cstdint>

namespace platform {
class CIniFile;
}

struct CFileKindFlags {
    int fSysFile = 0;
    int fHideFile = 0;
    int fProgFile = 0;
    int fDocFile = 1;
    int fOtherFile = 1;
    int fDocFormat = 1;

    // Reads the six keys; a missing key keeps its default above.
    void Load(const platform::CIniFile& ini);
    void Save(platform::CIniFile& ini) const;

    // The kind mask (finder.h bits): each flag that is not 0 adds its bit.
    std::uint32_t GetKindMask() const;
};
