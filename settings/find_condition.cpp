/*
 * Keeps the search condition in step with confirmed and loaded searches, derives the expression
 * flag from the keyword's form, and writes and reads the condition as a serial record.
 * TakeConfirmed and Load fill the members first and then call PushHistories, which reads them.
 */
#include "settings/find_condition.h"

#include <string>

#include "engine/keyword_registry.h"
#include "engine/metachar_table.h"
#include "text/serial_archive.h"

CFindCondition::CFindCondition() { m_pseudoArea.LoadString(kPseudoAreaTextId); }

void CFindCondition::TakeConfirmed(const CDString& typeList, const CDString& area, bool noKeyword) {
    m_methodEnt.SetSelected(m_iMethod);
    m_fNoKeyword = noKeyword ? 1 : 0;
    m_typeList = typeList.c_str();
    m_area.SetPath(area);
    PushHistories();
}

void CFindCondition::PushHistories() { PushHistories(m_strKeyword, m_typeList.Text(), m_area.GetPath()); }

void CFindCondition::PushHistories(const CDString& keyword, const CDString& typeList, const CDString& area) {
    PushKeyword(keyword);
    PushType(typeList);
    PushArea(area);
}

void CFindCondition::PushKeyword(const CDString& text) {
    if (!text.IsEmpty()) m_histKeyword.Push(text);
}

void CFindCondition::PushType(const CDString& text) {
    // Set even when empty; only the history leaves out an empty text.
    m_strType = text;
    if (!text.IsEmpty()) m_histType.Push(text);
}

void CFindCondition::PushArea(const CDString& text) {
    // The narrowing search has no area path: nothing to remember.
    if (!text.IsEmpty() && !IsPseudoArea(text)) m_histArea.Push(text);
}

int CFindCondition::ExpressionFlagFor(const CDString& keyword, const CMetaCharTable& meta) {
    CDString open = meta.GetText(CMetaCharTable::kBlockOpen);
    open += meta.GetText(CMetaCharTable::kBlockOpen);
    CDString close = meta.GetText(CMetaCharTable::kBlockClose);
    close += meta.GetText(CMetaCharTable::kBlockClose);
    if (!open.IsEmpty() && keyword.StartsWith(open) == 0) {
        const int at = keyword.Find(close);  // at a character boundary
        // The first closing pair must end the keyword. Find counts characters and GetLength bytes,
        // hence the conversion: with "]" as the sign, "[[a]]" gives 3 + 2 = 5, its length, while
        // "[[a]]x" has 6 and fails.
        if (at >= 0 && CharToByteOffset(keyword.c_str(), at) + close.GetLength() == keyword.GetLength()) return 1;
    }
    // Any space makes an expression, so "red car" gives 1. A CP932 trail byte is 0x40 or above and
    // cannot pass for a space.
    return keyword.View().find(' ') != std::string_view::npos ? 1 : 0;
}

bool CFindCondition::FollowKeyword(const CMetaCharTable& meta) {
    const int flag = ExpressionFlagFor(m_strKeyword, meta);
    // True is returned only when the flag changed, so a caller can tell whether there is something
    // to update.
    if (flag == fMetaChars) return false;
    fMetaChars = flag;
    return true;
}

std::vector<CDString> CFindCondition::EntryReferences(const CKeywordRegistry& registry, const CMetaCharTable& meta) {
    const CDString& open = meta.GetText(CMetaCharTable::kBlockOpen);
    const CDString& close = meta.GetText(CMetaCharTable::kBlockClose);
    std::vector<CDString> references;
    // One reference for each entry in registry order, so an index here is also the index of its
    // entry.
    for (const CKeywordEntry& entry : registry.GetEntries()) {
        CDString reference = open;
        reference += open;
        reference += entry.name;
        reference += close;
        reference += close;
        references.push_back(reference);
    }
    return references;
}

// Load reads in this same order and with these widths; a change here needs the same change there.
void CFindCondition::Store(CSerialWriter& out) const {
    m_strKeyword.Store(out);
    m_typeList.Text().Store(out);
    m_area.Store(out);
    out.WriteU16(static_cast<std::uint16_t>(fSubDir));
    out.WriteU16(static_cast<std::uint16_t>(m_fNoKeyword));
    out.WriteU16(static_cast<std::uint16_t>(fArc));
}

void CFindCondition::Load(CSerialReader& in) {
    CDString keyword;
    CDString types;
    CDFile area;
    keyword.Load(in);
    types.Load(in);
    area.Load(in);
    const int subDir = in.ReadU16();
    const int noKeyword = in.ReadU16();
    const int arc = in.ReadU16();

    // Members are assigned only after the last read, so an exception while reading would leave the
    // condition as it was.
    m_strKeyword = keyword;
    m_typeList = types.c_str();
    m_area = area;
    fSubDir = subDir;
    m_fNoKeyword = noKeyword;
    fArc = arc;
    PushHistories();
}
