// The metacharacter table's keys in the settings file: section
// "FindOption", "MetaChar0" to "MetaChar12", one text each.
#pragma once

class CMetaCharTable;

namespace platform {
class CIniFile;
}

// Reads the thirteen keys (empty default) into `table`, validates it, and
// falls back to the Standard preset when the stored table is invalid.
void LoadMetaCharTable(const platform::CIniFile& ini, CMetaCharTable& table);
void SaveMetaCharTable(platform::CIniFile& ini, const CMetaCharTable& table);
