// The search method entries' keys in the settings file, section "StrSpec":
// "FindStrSel" (the selection, -1 before anything was saved),
// "FindStrEnt0".. (names) and "FindStrAttr0".. (attribute strings), each
// list ended by an empty key.
#pragma once

class CSearchMethodList;

namespace platform {
class CIniFile;
}

// Replaces the entries of `list` with the stored ones; when nothing was
// saved yet, the two default entries with the first selected.
void LoadSearchMethods(const platform::CIniFile& ini, CSearchMethodList& list);
void SaveSearchMethods(platform::CIniFile& ini, const CSearchMethodList& list);
