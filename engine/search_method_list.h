// CSearchMethodList: the named search method entries offered by the search
// dialog, with the selected one. The settings file keeps them
// (settings/search_method_profile.h).
#pragma once

#include <vector>

#include "engine/search_method.h"
#include "text/dstring.h"

class CSearchMethodList {
public:
    // The two default entries ("デフォルト" and "ファジー") with the first
    // selected, as before anything was saved.
    void SetDefaults();

    // Parses the selected entry's attribute string into the current
    // attributes and returns them. Without a valid selection, or with an
    // attribute string shorter than 9 bytes, the current attributes stay
    // as they were.
    const CMethodAttributes& GetAttributes();
    // The attributes that entry `index` gives, the same way, without
    // selecting it.
    CMethodAttributes AttributesOf(int index) const;

    int GetSelected() const { return m_nSelected; }
    void SetSelected(int index) { m_nSelected = index; }
    int GetCount() const { return static_cast<int>(m_names.size()); }
    const std::vector<CDString>& GetNames() const { return m_names; }
    const std::vector<CDString>& GetAttributeStrings() const { return m_attributes; }

    // Replaces the entries (as an entry editor gives them back). The
    // attribute list is cut or padded with empty strings to the names.
    void SetEntries(std::vector<CDString> names, std::vector<CDString> attributes, int selected);

private:
    int m_nSelected = -1;
    std::vector<CDString> m_names;
    std::vector<CDString> m_attributes;
    CMethodAttributes m_current;
};
