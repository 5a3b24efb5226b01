// Expanding keyword entry references.
#include "engine/key_expand.h"

#include <algorithm>
#include <vector>

#include "engine/key_exception.h"
#include "engine/metachar_table.h"

namespace {

// Copies keyword text while splicing in entry contents by mutual recursion: Expand finds the
// doubled marks, and AppendEntry looks up the name between them and passes its content back to
// Expand. Both share the stack of open positions, which stops endless recursion. An expander
// serves one outer call, so a throw that skips the pop leaves no stale position behind.
class EntryExpander {
public:
    EntryExpander(const CMetaCharTable& meta, const KeyEntryLookup& lookup)
        : m_open(Doubled(meta, CMetaCharTable::kBlockOpen)),
          m_close(Doubled(meta, CMetaCharTable::kBlockClose)),
          m_groupOpen(meta.GetText(CMetaCharTable::kGroupOpen).View()),
          m_groupClose(meta.GetText(CMetaCharTable::kGroupClose).View()),
          m_lookup(lookup) {}

    std::string Expand(std::string_view text) {
        // An empty mark would be found at every position, so the text is returned unexpanded.
        if (m_open.empty() || m_close.empty()) return std::string(text);
        std::string out;
        size_t pos = 0;
        for (;;) {
            const size_t open = text.find(m_open, pos);
            if (open == std::string_view::npos) break;
            out.append(text.substr(pos, open - pos));
            const size_t nameStart = open + m_open.size();
            const size_t close = text.find(m_close, nameStart);
            if (close == std::string_view::npos) {
                // Going back to the opening mark lets the append after the loop keep the unclosed
                // reference verbatim.
                pos = open;
                break;
            }
            AppendEntry(text.substr(nameStart, close - nameStart), out);
            pos = close + m_close.size();
        }
        out.append(text.substr(pos));
        return out;
    }

private:
    static std::string Doubled(const CMetaCharTable& meta, int index) {
        const std::string text = meta.GetText(index).ToStdString();
        return text + text;
    }

    void AppendEntry(std::string_view name, std::string& out) {
        std::string content;
        int position = -1;
        if (!m_lookup || !m_lookup(name, content, position) || content.empty()) throw CMacroException(0);
        // Only entries still being expanded count: [[A]] || [[A]] is accepted, because the first A
        // is popped before the second is looked up.
        if (std::find(m_chain.begin(), m_chain.end(), position) != m_chain.end()) throw CMacroException(0);
        m_chain.push_back(position);
        out += m_groupOpen;
        out += Expand(content);
        out += m_groupClose;
        m_chain.pop_back();
    }

    const std::string m_open;
    const std::string m_close;
    const std::string m_groupOpen;
    const std::string m_groupClose;
    const KeyEntryLookup& m_lookup;
    std::vector<int> m_chain;  // registry positions of the entries being expanded
};

}  // namespace

std::string ExpandEntries(std::string_view text, const CMetaCharTable& meta, const KeyEntryLookup& lookup) {
    EntryExpander expander(meta, lookup);
    return expander.Expand(text);
}
