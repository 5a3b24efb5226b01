// The desktop program's side of opening documents: the core opener
// (opening/document_opener.h) with the real program launcher, the
// desktop's associations and the process environment; the wait cursor
// while an archive member is extracted again; and a result list wired to
// it, so that Enter, double-click and dragged rows reach their documents.
#pragma once

#include <cstdint>

#include "opening/desktop_associations.h"
#include "opening/document_opener.h"
#include "platform/program_launcher.h"

class CDArchiveManager;
class CFindList;
class CListEntryStore;
class COptions;
class CSearchShell;

class CAppDocumentOpener {
public:
    CAppDocumentOpener(const COptions& options, CSearchShell& shell, CDArchiveManager* archives);
    CAppDocumentOpener(const CAppDocumentOpener&) = delete;
    CAppDocumentOpener& operator=(const CAppDocumentOpener&) = delete;

    CDocumentOpener& Core() { return m_opener; }
    IDesktopAssociations& Associations() { return m_associations; }

    // kCmdDocumentView (not forced) and kCmdEditorView (forced) on the selected entry;
    // Enter and double-click on a row (forced unless Ctrl is held).
    void OpenEntry(CListEntryStore& store, uint32_t entry, bool forced);
    // Connects the list: its openDocument requests open the entry's
    // document, and its rows dragged out carry their documents.
    void Attach(CFindList& list, CListEntryStore& store);

private:
    platform::CSpawnLauncher m_launcher;
    CXdgAssociations m_associations;
    CDocumentOpener m_opener;
};
