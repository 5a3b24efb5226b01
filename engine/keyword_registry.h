// CKeywordRegistry: the named keyword entries that a keyword refers to as
// [[name]] (with the Standard metacharacters), in list order. When none
// are stored, four sample entries are made from the current metacharacter
// table. The entry file "METASTR.INI" keeps them
// (settings/keyword_entry_file.h).
//
// The keyword registration dialog edits a copy (copying copies every entry)
// and uses IsNameFree (and the compiler's content check) before saving.
//
// Names are indexed: Lookup and IsNameFree take constant time, Add too, so
// loading n entries is linear; Insert, Replace, Remove and SwapWithNext
// rebuild the index (they are the dialog's single edits).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/dstring.h"

class CMetaCharTable;

struct CKeywordEntry {
    CDString name;
    CDString content;
};

class CKeywordRegistry {
public:
    // Shows a message of the string table to the user; set by the user
    // interface (no message is shown without it).
    using MessageHook = std::function<void(unsigned messageId)>;

    static constexpr unsigned kMsgNameTaken = 648;

    void SetMessageHook(MessageHook hook) { m_messageHook = std::move(hook); }

    // Replaces the entries with `stored` in order, keeping the first of
    // several with the same name; when none are left, the four sample
    // entries built from `meta`.
    void ReplaceEntries(std::vector<CKeywordEntry> stored, const CMetaCharTable& meta);

    // The content of the first entry named exactly `name` (byte for byte)
    // and its position; empty content and position -1 when there is none.
    CDString Lookup(std::string_view name, int& position) const;

    // False when an entry other than the one at ignoreIndex (-1: none) has
    // exactly this name; with showMessage the user is told (648) first.
    bool IsNameFree(std::string_view name, bool showMessage, int ignoreIndex) const;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CKeywordEntry& GetEntry(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    const std::vector<CKeywordEntry>& GetEntries() const { return m_entries; }

    // Copies of the entries of `other`, in its order; this registry keeps
    // its own message hook. No sample entries are added: an editor that
    // deleted every entry leaves the registry empty.
    void AssignEntries(const CKeywordRegistry& other) {
        m_entries = other.m_entries;
        m_names = other.m_names;
    }

    void Add(CKeywordEntry entry);
    // Before the entry at `index` (at the end when index is past it).
    void Insert(int index, CKeywordEntry entry);
    void Replace(int index, CKeywordEntry entry);
    void Remove(int index);
    // Swaps the entries at index and index + 1 (both must exist).
    void SwapWithNext(int index);

    // Passes a string-table message to the hook, if any.
    void ShowMessage(unsigned messageId) const;

private:
    // The entries of one name: the position of the first and how many.
    struct NameUse {
        int first = 0;
        int count = 0;
    };

    void AddSampleEntries(const CMetaCharTable& meta);
    void IndexName(int index);
    void RebuildIndex();

    std::vector<CKeywordEntry> m_entries;
    std::unordered_map<std::string, NameUse> m_names;
    MessageHook m_messageHook;
};
