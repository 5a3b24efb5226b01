// CPelmorView: the main window's client area. It hosts the result list
// (CFindList, with its header bar) and, when fPreview is set, the preview
// pane beside it in a splitter (its width kept in cxPreview), and passes the
// focus on to the list (the list is the view's focus proxy); it owns the list's
// font and carries out the commands that act on the list as a whole:
// folding, the selection, the header bar and the list font. The display
// types and sort orders are the list's own pop-up menu.
#pragma once

#include <QFont>
#include <QWidget>

#include "opening/preview_documents.h"

class CDArchiveManager;
class CFindList;
class CPreviewPane;
class QSplitter;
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

    // kCmdPreview (F4): inverts fPreview and shows or hides the pane.
    void TogglePreview();
    CPreviewPane* Preview() const { return m_preview; }
    // Members of archives are extracted again through `archives` to be shown.
    void SetArchives(CDArchiveManager* archives) { m_archives = archives; }
    // Shows the selected row's document in the pane (when it is shown).
    void UpdatePreview();
    // A search ran: the text cache it filled is read afresh.
    void SearchRan() { m_documents.SearchRan(); }

private:
    void ShowPreview(bool shown);

    COptions& m_options;
    CListEntryStore& m_store;
    CFindList* m_list = nullptr;
    QSplitter* m_splitter = nullptr;
    CPreviewPane* m_preview = nullptr;
    CDArchiveManager* m_archives = nullptr;
    CPreviewDocuments m_documents;
    QFont m_font;
};
