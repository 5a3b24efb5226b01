// CPelmorView: the main window's client area. It hosts the result list
// (CFindList, with its header bar) filling the whole area and passes the
// focus on to it (the list is the view's focus proxy); it owns the list's
// font and carries out the commands that act on the list as a whole:
// folding, the selection, the header bar and the list font. The display
// types and sort orders are the list's own pop-up menu.
#pragma once

#include <QFont>
#include <QWidget>

class CFindList;
class CListEntryStore;
class COptions;
class CSearchShell;

class CPelmorView : public QWidget {
    Q_OBJECT

public:
    // Creates the list over the document's store; the list takes its font,
    // colours and header bar state from the settings.
    CPelmorView(COptions& options, CListEntryStore& store, CSearchShell& shell, QWidget* parent = nullptr);

    CFindList& List() const { return *m_list; }
    const QFont& ListFont() const { return m_font; }

    // kCmdFoldPaths, kCmdFoldFiles and kCmdShowAll.
    void Fold(bool pathsOpen, bool filesOpen);
    // kCmdClearSelection.
    void ClearSelection();
    // kCmdHeaderBar: inverts HeaderBar and shows or hides the header.
    void ToggleHeaderBar();
    // kCmdListFont: the font dialog; a chosen font is stored in the
    // settings and given to the list.
    void ChooseListFont();
    // Stores `font` in the settings and gives it to the list; false, with
    // nothing changed, when its face cannot be stored.
    bool ApplyListFont(const QFont& font);

private:
    COptions& m_options;
    CFindList* m_list = nullptr;
    QFont m_font;
};
