// Ordered lists of named entries as the entry editors change them: file
// type and editor parameter entries (plain names), search method entries
// (names with an attribute string each) and keyword entries. Every
// operation takes the selection (an index, -1 for none) and leaves it on
// the entry it worked on, so the list shown and the list kept stay in the
// same order.
#pragma once

#include <string_view>
#include <vector>

#include "text/dstring.h"

class CKeywordRegistry;

// -1 with entries becomes 0; an index past the end becomes the last one.
int ClampSelection(int selection, int count);

// Which of the list's buttons are usable for a selection.
struct CEntryButtons {
    bool change = false;  // an entry is selected
    bool up = false;      // it is not the first
    bool down = false;    // it is not the last
};
CEntryButtons EntryButtons(int selection, int count);

// A name the plain entry dialogs accept: something besides blanks, and no
// line break (the settings file keeps one name per line, blanks trimmed).
bool IsUsableEntryName(std::string_view name);

// What moving and deleting need of a list.
class IEntrySequence {
public:
    virtual ~IEntrySequence() = default;
    virtual int Count() const = 0;
    // Exchanges the entries at index and index + 1 (both exist).
    virtual void SwapWithNext(int index) = 0;
    virtual void RemoveAt(int index) = 0;
};

// The selected entry one place up or down; returns the selection, which
// follows the entry (unchanged when it cannot move).
int MoveEntryUp(IEntrySequence& list, int selection);
int MoveEntryDown(IEntrySequence& list, int selection);

// Delete is refused only for the last entry of a keep-one list.
bool CanDeleteEntry(int count, bool keepOne);
// Removes the selected entry unless that is refused or nothing is
// selected; the selection then stays, or becomes the last index when it
// was the last entry (-1 when the list is empty). False when nothing was
// removed.
bool DeleteEntry(IEntrySequence& list, int& selection, bool keepOne);

// Entries known by their names alone, as the plain entry dialogs see them.
class INamedEntries : public IEntrySequence {
public:
    virtual const CDString& Name(int index) const = 0;
    // Adds `name` at the end, or before the selected entry with `insert`
    // (at the end when nothing is selected); the selection moves to the new
    // entry. False, changing nothing, for a name IsUsableEntryName refuses.
    bool Add(const CDString& name, bool insert, int& selection);
    // Gives the selected entry a new name; false as for Add.
    bool Rename(int selection, const CDString& name);

protected:
    virtual void InsertName(int index, const CDString& name) = 0;
    virtual void SetName(int index, const CDString& name) = 0;
};

// A list of strings: file types, editor parameters.
class CStringEntries : public INamedEntries {
public:
    explicit CStringEntries(std::vector<CDString>& names) : m_names(names) {}

    int Count() const override { return static_cast<int>(m_names.size()); }
    const CDString& Name(int index) const override;
    void SwapWithNext(int index) override;
    void RemoveAt(int index) override;

protected:
    void InsertName(int index, const CDString& name) override;
    void SetName(int index, const CDString& name) override;

private:
    std::vector<CDString>& m_names;
};

// Names with an attribute string each, kept in step: a new name gets an
// empty attribute at its place, moves and deletions take the attribute
// along.
class CAttributedEntries : public INamedEntries {
public:
    // `attributes` is cut or padded with empty strings to the names.
    CAttributedEntries(std::vector<CDString>& names, std::vector<CDString>& attributes);

    int Count() const override { return static_cast<int>(m_names.size()); }
    const CDString& Name(int index) const override;
    void SwapWithNext(int index) override;
    void RemoveAt(int index) override;

protected:
    void InsertName(int index, const CDString& name) override;
    void SetName(int index, const CDString& name) override;

private:
    std::vector<CDString>& m_names;
    std::vector<CDString>& m_attributes;
};

// The keyword entries of a registry (its working copy in the editor).
class CKeywordEntries : public IEntrySequence {
public:
    explicit CKeywordEntries(CKeywordRegistry& registry) : m_registry(registry) {}

    int Count() const override;
    void SwapWithNext(int index) override;
    void RemoveAt(int index) override;

private:
    CKeywordRegistry& m_registry;
};
