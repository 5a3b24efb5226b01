/*
 * One table ties each flag member to its settings key and mask bit; Load, Save and GetKindMask all
 * walk it, so a new row takes part in all three.
 */
#include "fileaccess/file_kind_flags.h"

#include "fileaccess/finder.h"
#include "platform/ini_file.h"

namespace {

constexpr const char* kSection = "FindOption";

struct FlagKey {
    int CFileKindFlags::*flag;
    const char* key;
    std::uint32_t bit;
};

constexpr FlagKey kFlagKeys[] = {
    {&CFileKindFlags::fSysFile, "fSysFile", kKindSystem},
    {&CFileKindFlags::fHideFile, "fHideFile", kKindHidden},
    {&CFileKindFlags::fProgFile, "fProgFile", kKindProgram},
    {&CFileKindFlags::fDocFile, "fDocFile", kKindDocument},
    {&CFileKindFlags::fOtherFile, "fOtherFile", kKindOther},
    {&CFileKindFlags::fDocFormat, "fDocFormat", kKindDocumentFormat},
};

}  // namespace

void CFileKindFlags::Load(const platform::CIniFile& ini) {
    // Fallbacks come from a fresh object, so a missing key does not keep what this object held
    // before.
    const CFileKindFlags defaults;
    for (const FlagKey& k : kFlagKeys) this->*k.flag = ini.GetInt(kSection, k.key, defaults.*k.flag);
}

void CFileKindFlags::Save(platform::CIniFile& ini) const {
    for (const FlagKey& k : kFlagKeys) ini.SetInt(kSection, k.key, this->*k.flag);
}

std::uint32_t CFileKindFlags::GetKindMask() const {
    std::uint32_t mask = 0;
    // The default flags give 8 + 16 + 32 = 56. With all flags 0 the mask is 0, which CDFinder
    // takes as no kind filter.
    for (const FlagKey& k : kFlagKeys)
        if (this->*k.flag != 0) mask |= k.bit;
    return mask;
}
