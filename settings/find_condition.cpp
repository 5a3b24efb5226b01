#include "settings/find_condition.h"

#include <string>

#include "engine/keyword_registry.h"
#include "engine/metachar_table.h"
#include "text/serial_archive.h"

namespace {

CDString LowerCase(const CDString& text) { return CDString(std::string_view(LowerCaseName(text.View()))); }

}  // namespace

CFindCondition::CFindCondition() { m_pseudoArea.LoadString(kPseudoAreaTextId); }

CFindCondition::ConfirmResult CFindCondition::Confirm(const KeywordCompiler& compile) {
    if (m_strKeyword.CharCount() > kMaxKeywordChars) return ConfirmResult::kKeywordTooLong;
    m_methodEnt.SetSelected(m_iMethod);
    m_fNoKeyword = m_strKeyword.IsEmpty() ? 1 : 0;
    if (!m_strKeyword.IsEmpty() && fMetaChars && compile && !compile(m_strKeyword)) {
        return ConfirmResult::kCompileFailed;
    }
    if (m_strType.IsEmpty()) m_strType = "*.*";
    m_typeList = LowerCase(m_strType).c_str();
    // Paths reach files on a case-sensitive file system: the area keeps its
    // case.
    m_area.SetPath(IsPseudoArea(m_strArea) ? CDString() : m_strArea);
    PushHistories();
    return ConfirmResult::kOk;
}

void CFindCondition::PushHistories() {
    PushKeyword(m_strKeyword);
    PushType(m_typeList.Text());
    PushArea(m_area.GetPath());
}

void CFindCondition::PushKeyword(const CDString& text) {
    if (!text.IsEmpty()) m_histKeyword.Push(text);
}

void CFindCondition::PushType(const CDString& text) {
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
        if (at >= 0 && CharToByteOffset(keyword.c_str(), at) + close.GetLength() == keyword.GetLength()) return 1;
    }
    return keyword.View().find(' ') != std::string_view::npos ? 1 : 0;
}

bool CFindCondition::FollowKeyword(const CMetaCharTable& meta) {
    const int flag = ExpressionFlagFor(m_strKeyword, meta);
    if (flag == fMetaChars) return false;
    fMetaChars = flag;
    return true;
}

std::vector<CDString> CFindCondition::EntryReferences(const CKeywordRegistry& registry,
                                                      const CMetaCharTable& meta) {
    const CDString& open = meta.GetText(CMetaCharTable::kBlockOpen);
    const CDString& close = meta.GetText(CMetaCharTable::kBlockClose);
    std::vector<CDString> references;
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

    m_strKeyword = keyword;
    m_typeList = types.c_str();
    m_area = area;
    fSubDir = subDir;
    m_fNoKeyword = noKeyword;
    fArc = arc;
    PushHistories();
}
