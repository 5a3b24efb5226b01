/*
 * Edits the caller's own vectors or registry in place, one entry at a time, and keeps a selection
 * index in step with the change. The free functions and the INamedEntries methods check the
 * selection first, then call the virtual primitives that swap, remove, insert or rename. The
 * vector-backed primitives do no range check, so an index has to be validated before it reaches
 * them.
 */
#include "engine/entry_sequence.h"

#include <cstddef>
#include <utility>

#include "engine/keyword_registry.h"

namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// Needs index + 1 to exist as well: MoveEntryUp passes selection - 1 and MoveEntryDown refuses the
// last entry.
template <typename T>
void SwapNext(std::vector<T>& items, int index) {
    std::swap(items[At(index)], items[At(index) + 1]);
}

template <typename T>
void EraseAt(std::vector<T>& items, int index) {
    items.erase(items.begin() + index);
}

// An index equal to the size appends, which Add relies on. The item is taken by value, so shifting
// the elements cannot disturb it.
template <typename T>
void InsertAt(std::vector<T>& items, int index, T item) {
    items.insert(items.begin() + index, std::move(item));
}

bool IsSelected(int selection, int count) { return selection >= 0 && selection < count; }

}  // namespace

int ClampSelection(int selection, int count) {
    // Tested first, since a negative selection would otherwise become 0 in a list that has no
    // entry 0.
    if (count <= 0) return -1;
    if (selection < 0) return 0;
    return selection >= count ? count - 1 : selection;
}

CEntryButtons EntryButtons(int selection, int count) {
    CEntryButtons buttons;
    buttons.change = IsSelected(selection, count);
    buttons.up = buttons.change && selection > 0;
    buttons.down = buttons.change && selection < count - 1;
    return buttons;
}

bool IsUsableEntryName(std::string_view name) {
    if (name.find_first_of("\r\n") != std::string_view::npos) return false;
    // An empty name is refused here too, as it has no character to find.
    return name.find_first_not_of(" \t") != std::string_view::npos;
}

int MoveEntryUp(IEntrySequence& list, int selection) {
    if (!IsSelected(selection, list.Count()) || selection == 0) return selection;
    // Selection 2 exchanges entries 1 and 2 and returns 1.
    list.SwapWithNext(selection - 1);
    return selection - 1;
}

int MoveEntryDown(IEntrySequence& list, int selection) {
    if (!IsSelected(selection, list.Count()) || selection == list.Count() - 1) return selection;
    list.SwapWithNext(selection);
    return selection + 1;
}

bool CanDeleteEntry(int count, bool keepOne) { return !(keepOne && count == 1); }

bool DeleteEntry(IEntrySequence& list, int& selection, bool keepOne) {
    if (!IsSelected(selection, list.Count()) || !CanDeleteEntry(list.Count(), keepOne)) return false;
    list.RemoveAt(selection);
    // Count is read again after the removal: deleting index 2 of 3 gives 1, deleting the sole
    // entry gives -1.
    if (selection >= list.Count()) selection = list.Count() - 1;
    return true;
}

bool INamedEntries::Add(const CDString& name, bool insert, int& selection) {
    if (!IsUsableEntryName(name.View())) return false;
    if (insert && IsSelected(selection, Count())) {
        // The new name takes the selected index and pushes the old entry down, so the selection is
        // already right.
        InsertName(selection, name);
        return true;
    }
    InsertName(Count(), name);
    selection = Count() - 1;
    return true;
}

bool INamedEntries::Rename(int selection, const CDString& name) {
    if (!IsUsableEntryName(name.View()) || !IsSelected(selection, Count())) return false;
    SetName(selection, name);
    return true;
}

const CDString& CStringEntries::Name(int index) const { return m_names[At(index)]; }
void CStringEntries::SwapWithNext(int index) { SwapNext(m_names, index); }
void CStringEntries::RemoveAt(int index) { EraseAt(m_names, index); }
void CStringEntries::InsertName(int index, const CDString& name) { InsertAt(m_names, index, name); }
void CStringEntries::SetName(int index, const CDString& name) { m_names[At(index)] = name; }

CAttributedEntries::CAttributedEntries(std::vector<CDString>& names, std::vector<CDString>& attributes)
    : m_names(names), m_attributes(attributes) {
    // Later swaps, erasures and insertions use one index for both vectors, so a shorter attribute
    // list would be indexed out of range.
    m_attributes.resize(m_names.size());
}

const CDString& CAttributedEntries::Name(int index) const { return m_names[At(index)]; }

void CAttributedEntries::SwapWithNext(int index) {
    SwapNext(m_names, index);
    SwapNext(m_attributes, index);
}

void CAttributedEntries::RemoveAt(int index) {
    EraseAt(m_names, index);
    EraseAt(m_attributes, index);
}

void CAttributedEntries::InsertName(int index, const CDString& name) {
    InsertAt(m_names, index, name);
    InsertAt(m_attributes, index, CDString());
}

void CAttributedEntries::SetName(int index, const CDString& name) { m_names[At(index)] = name; }

int CKeywordEntries::Count() const { return m_registry.GetCount(); }
void CKeywordEntries::SwapWithNext(int index) { m_registry.SwapWithNext(index); }
void CKeywordEntries::RemoveAt(int index) { m_registry.Remove(index); }
