/*
 * Keeps the entries in a vector, in list order, and beside it a map from each name to its first
 * position and its number of uses. Lookup and IsNameFree read only the map to find a name, so
 * every change to the vector has to update the map too. Appending can index just the new entry;
 * the other edits shift positions or change names and rebuild the map.
 */
#include "engine/keyword_registry.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/metachar_table.h"
#include "platform/cp932.h"

namespace {

// A piece of a sample entry: a text (UTF-8 in this source) or, when the
// text is null, the metacharacter of that index.
struct Piece {
    const char* text;
    int meta;
};
constexpr Piece T(const char* text) { return {text, -1}; }
constexpr Piece M(int meta) { return {nullptr, meta}; }

CDString FromUtf8(const char* utf8) {
    std::string cp932;
    platform::Utf8ToCp932(utf8, cp932);  // fixed texts, all representable
    return CDString(std::string_view(cp932));
}

CDString Compose(const CMetaCharTable& meta, std::initializer_list<Piece> pieces) {
    CDString text;
    for (const Piece& piece : pieces) {
        // Metacharacters come from the table and not from fixed text, so the samples are written
        // with the metacharacters in force when they are made.
        text += piece.text ? FromUtf8(piece.text) : meta.GetText(piece.meta);
    }
    return text;
}

}  // namespace

void CKeywordRegistry::AddSampleEntries(const CMetaCharTable& meta) {
    const int OR = CMetaCharTable::kOr;
    const int PFX = CMetaCharTable::kPrefix;
    const int OPEN = CMetaCharTable::kBlockOpen;
    const int ALT = CMetaCharTable::kBlockAlt;
    const int CLOSE = CMetaCharTable::kBlockClose;
    Add({FromUtf8("株式会社"), Compose(meta, {T("株式会社 "), M(OR), T(" （株） "), M(OR), T(" "), M(PFX), T("(株"),
                                              M(PFX), T(") "), M(OR), T(" ㈱ "), M(OR), T(" KK.")})});
    Add({FromUtf8("パソコンの主な接続機器"), Compose(meta, {T("ｷｰﾎﾞｰﾄﾞ "), M(OR), T(" ﾏｳｽ "), M(OR), T(" ﾃﾞｨｽﾌﾟﾚｲ "),
                                                            M(OR), T(" ｽﾋﾟｰｶｰ "), M(OR), T(" ﾌﾟﾘﾝﾀ ")})});
    Add({FromUtf8("ｳｨﾝﾄﾞｳｽﾞ95/NTについての記述"),
         Compose(meta, {M(OPEN), T("Windows"), M(ALT), T("ウィンドウズ"), M(CLOSE), M(OPEN), T("95"), M(ALT), T("NT"),
                        M(CLOSE)})});
    Add({FromUtf8("くまのプーさん登場人物"), Compose(meta, {T("ﾌﾟｰ "), M(OR), T(" ﾃｨｶﾞｰ "), M(OR), T(" ﾗﾋﾞｯﾄ "), M(OR),
                                                            T(" ｵｳﾙ "), M(OR), T(" ﾋﾟｸﾞﾚｯﾄ "), M(OR), T(" ｲｰﾖｰ ")})});
}

// Only the first call for a name sets its position, so entries must be indexed in ascending order
// for `first` to be the lowest one.
void CKeywordRegistry::IndexName(int index) {
    const auto [use, added] = m_names.try_emplace(std::string(m_entries[static_cast<std::size_t>(index)].name.View()));
    if (added) use->second.first = index;
    ++use->second.count;
}

void CKeywordRegistry::RebuildIndex() {
    m_names.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) IndexName(static_cast<int>(i));
}

void CKeywordRegistry::Add(CKeywordEntry entry) {
    m_entries.push_back(std::move(entry));
    // The new entry is the last, so no stored position changes and a name already present keeps
    // its first position.
    IndexName(GetCount() - 1);
}

void CKeywordRegistry::Replace(int index, CKeywordEntry entry) {
    m_entries[static_cast<std::size_t>(index)] = std::move(entry);
    RebuildIndex();
}

void CKeywordRegistry::ReplaceEntries(std::vector<CKeywordEntry> stored, const CMetaCharTable& meta) {
    m_entries.clear();
    // The loop finds duplicates through Lookup, so names left from the old entries would make new
    // ones look taken.
    m_names.clear();
    for (CKeywordEntry& entry : stored) {
        int position = -1;
        Lookup(entry.name.View(), position);
        if (position < 0) Add(std::move(entry));
    }
    // Reached with an empty map as well, so the samples are indexed through Add like stored
    // entries.
    if (m_entries.empty()) AddSampleEntries(meta);
}

CDString CKeywordRegistry::Lookup(std::string_view name, int& position) const {
    const auto found = m_names.find(std::string(name));
    if (found == m_names.end()) {
        position = -1;
        return CDString();
    }
    position = found->second.first;
    return m_entries[static_cast<std::size_t>(position)].content;
}

bool CKeywordRegistry::IsNameFree(std::string_view name, bool showMessage, int ignoreIndex) const {
    const auto found = m_names.find(std::string(name));
    // The count covers a name used twice. With names A, B, A, the A at 0 has count 2, so ignoring
    // index 0 still finds the name taken; ignoring index 1 leaves B free, as its count is 1.
    const bool taken = found != m_names.end() && (found->second.first != ignoreIndex || found->second.count > 1);
    if (taken && showMessage) ShowMessage(kMsgNameTaken);
    return !taken;
}

void CKeywordRegistry::Insert(int index, CKeywordEntry entry) {
    // A negative index is caught before the cast, which would turn it into a huge value and put
    // the entry at the end instead of the front.
    const std::size_t at = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), m_entries.size());
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    RebuildIndex();
}

void CKeywordRegistry::Remove(int index) {
    // The index is not checked here; it must name an existing entry.
    m_entries.erase(m_entries.begin() + index);
    RebuildIndex();
}

void CKeywordRegistry::SwapWithNext(int index) {
    std::swap(m_entries[static_cast<std::size_t>(index)], m_entries[static_cast<std::size_t>(index) + 1]);
    // Needed even though the names stay the same, since both positions have changed.
    RebuildIndex();
}

void CKeywordRegistry::ShowMessage(unsigned messageId) const {
    if (m_messageHook) m_messageHook(messageId);
}
