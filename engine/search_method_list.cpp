/*
 * Holds search method entries as parallel name and attribute lists plus a selected index, and
 * parses an entry's string only when its attributes are asked for. The last parsed result stays in
 * m_current and is the fallback for later requests.
 */
#include "engine/search_method_list.h"

#include <utility>

namespace {

constexpr unsigned kDefaultNameId = 618;  // "デフォルト"
constexpr unsigned kFuzzyNameId = 620;    // "ファジー"
constexpr const char* kDefaultAttributes = "110000000";
constexpr const char* kFuzzyAttributes = "111001010";

CDString LoadText(unsigned id) {
    CDString text;
    text.LoadString(id);
    return text;
}

}  // namespace

void CSearchMethodList::SetDefaults() {
    m_names = {LoadText(kDefaultNameId), LoadText(kFuzzyNameId)};
    m_attributes = {CDString(kDefaultAttributes), CDString(kFuzzyAttributes)};
    m_nSelected = 0;
}

const CMethodAttributes& CSearchMethodList::GetAttributes() {
    m_current = AttributesOf(m_nSelected);
    return m_current;
}

CMethodAttributes CSearchMethodList::AttributesOf(int index) const {
    // Starting from a copy of m_current gives a bad index or a too short string the previous
    // attributes.
    CMethodAttributes attributes = m_current;
    if (index >= 0 && index < GetCount()) {
        CMethodAttributes::Parse(m_attributes[static_cast<std::size_t>(index)].View(), attributes);
    }
    return attributes;
}

void CSearchMethodList::SetEntries(std::vector<CDString> names, std::vector<CDString> attributes, int selected) {
    // Has to precede the moves, while `names` still has its size; equal lengths let AttributesOf
    // check the index against the names alone.
    attributes.resize(names.size());
    m_names = std::move(names);
    m_attributes = std::move(attributes);
    m_nSelected = selected;
}
