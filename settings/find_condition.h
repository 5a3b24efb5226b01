// CFindCondition: the search condition that the search dialog holds and
// the search run reads: keyword, file type list, area, the flags, the
// selected search method and the three histories of recent keywords, file
// types and areas. It keeps its values from one search to the next, is
// stored in the settings file (section "FindDlg", plus the search method
// entries) and is serialised into tag files.
//
// The dialog copies its controls into the public text and flag members;
// once the search session has confirmed a search of them, TakeConfirmed
// keeps what it confirmed. The widgets themselves live in the user
// interface.
#pragma once

#include <string_view>
#include <vector>

#include "engine/metachar_table.h"
#include "engine/search_method_list.h"
#include "fileaccess/date_condition.h"
#include "fileaccess/dfile.h"
#include "settings/find_history.h"
#include "text/dstring.h"

class CKeywordRegistry;
class CSerialReader;
class CSerialWriter;

namespace platform {
class CIniFile;
}

class CFindCondition {
public:
    static constexpr int kMaxKeywordChars = 255;
    static constexpr unsigned kPseudoAreaTextId = 637;  // "絞り込み検索"

    CFindCondition();

    // The section "FindDlg" and the search method entries. `currentDir` is
    // the area used when no area was stored.
    void LoadProfile(const platform::CIniFile& ini, std::string_view currentDir);
    void SaveProfile(platform::CIniFile& ini) const;

    // A confirmed search of this condition's texts and flags: selects the
    // chosen method, takes the file type list (lower case) and the area
    // (empty for narrowing) as the search confirmed them, and pushes the
    // histories.
    void TakeConfirmed(const CDString& typeList, const CDString& area, bool noKeyword);

    // Pushes the keyword, the file type list text and the area path.
    void PushHistories();
    // Pushes these texts; the file type text also becomes m_strType.
    void PushHistories(const CDString& keyword, const CDString& typeList, const CDString& area);

    // The expression flag that a keyword text implies: 1 for a single entry
    // reference (the block-open metacharacter twice at the start and the
    // first block-close pair at the very end: "[[name]]" with the standard
    // set), otherwise 1 when it holds a blank, else 0.
    static int ExpressionFlagFor(const CDString& keyword, const CMetaCharTable& meta = CMetaCharTable());
    // Sets fMetaChars from the keyword text; true when it changed.
    bool FollowKeyword(const CMetaCharTable& meta = CMetaCharTable());

    // The narrowing pseudo-area text ("絞り込み検索").
    const CDString& PseudoAreaText() const { return m_pseudoArea; }
    bool IsPseudoArea(const CDString& text) const { return text == m_pseudoArea; }

    // The entry references offered by the keyword drop button: the
    // block-open metacharacter twice, the entry name, the block-close
    // metacharacter twice, for every entry in order.
    static std::vector<CDString> EntryReferences(const CKeywordRegistry& registry, const CMetaCharTable& meta);

    // Tag file form: keyword, file type list text, area path (archive
    // strings), then fSubDir, m_fNoKeyword and fArc as 16-bit words.
    void Store(CSerialWriter& out) const;
    // Reads that form (nothing changes when it is cut short: the reader
    // throws) and pushes the histories.
    void Load(CSerialReader& in);

    // --- the condition
    CSearchMethodList m_methodEnt;
    CDTokenList m_typeList;  // confirmed file types, lower case
    CDFile m_area;           // confirmed area; empty for narrowing
    int m_fRunLinePos = 1;
    int m_fRunLineText = 1;
    int fMetaChars = 0;
    CDString m_strKeyword;  // as typed
    CDString m_strType;
    CDString m_strArea;  // a directory with a trailing '/', or the pseudo-area
    int fSubDir = 1;
    int m_iMethod = -1;
    int fArc = 1;
    int m_fNoKeyword = 0;
    CFindHistory m_histKeyword;
    CFindHistory m_histType;  // lower case
    CFindHistory m_histArea;  // each ending in '/'
    // The date part of the file conditions ("Type..."): kept until the
    // program ends, never saved nor stored in tag files.
    CDateCondition m_dates;

private:
    void PushKeyword(const CDString& text);
    void PushType(const CDString& text);
    void PushArea(const CDString& text);

    CDString m_pseudoArea;
};
