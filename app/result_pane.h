// What the main view asks of the widget that shows the results: the
// display-type, fold and sort commands, the selection, the font and
// colours and the header bar. The result list implements it; the view
// carries out the commands through it alone, so exchanging the widget is
// one step.
#pragma once

#include <cstdint>
#include <optional>

#include "results/row_view_commands.h"

class IListEntryView;
class QColor;
class QFont;
class QWidget;

class IResultPane {
public:
    virtual ~IResultPane() = default;

    virtual QWidget* Widget() = 0;
    // Where the result store sends its rows and counters.
    virtual IListEntryView& RowSink() = 0;

    // Rows again from the store; without `keepSelection` the first row is
    // selected.
    virtual void Rebuild(bool keepSelection) = 0;
    // Sets fDir and fFile for the type, resets the sort and rebuilds.
    virtual void SetDisplayType(EDisplayType type) = 0;
    // The fold commands: paths and files opened or closed, then rebuilt.
    virtual void SetExpansion(bool pathsOpen, bool filesOpen) = 0;
    // Sort key 1 to 4 (the same key again inverts); false when Esc stopped it.
    virtual bool Sort(int key) = 0;
    virtual void ClearSelection() = 0;
    // The store index of the selected row's entry.
    virtual std::optional<uint32_t> SelectedEntry() const = 0;
    virtual bool HasRows() const = 0;

    virtual void SetListFont(const QFont& font) = 0;
    virtual void SetColours(const QColor& text, const QColor& back, bool refresh) = 0;
    virtual void SetHeaderVisible(bool visible) = 0;
};
