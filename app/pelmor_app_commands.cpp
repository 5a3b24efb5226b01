// CPelMorApp: the commands of the main window dispatched to their handlers.
#include <QApplication>
#include <QStatusBar>
#include <QToolBar>

#include "app/about_box.h"
#include "app/archive_page.h"
#include "app/colour_dialog.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/document_commands.h"
#include "app/document_opener.h"
#include "app/find_list.h"
#include "app/help_page.h"
#include "app/log_dialog.h"
#include "app/main_frame.h"
#include "app/options_dlg.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "app/pelmor_view.h"
#include "app/profile_settings.h"
#include "app/text_output_command.h"
#include "editors/keyword_entry_dlg.h"
#include "fileaccess/archive_manager.h"
#include "widgets/message_box.h"

// Single entry point for the window's commands. An id is looked up in the command table, tested
// against the present state, carried out by its case, and followed by a refresh of the enabled and
// checked states. A new command needs both a table entry and a case here.
void CPelMorApp::OnCommand(unsigned id) {
    const CCommandEntry* command = FindCommand(id);
    // A key or button may arrive before the commands were refreshed.
    if (!command || !IsCommandEnabled(command->enable, CommandContext())) {
        RefreshCommands();
        return;
    }
    COptions& options = m_settings->m_options;
    switch (id) {
    case kCmdOpen:
        m_fileCommands->Open();
        ShowRecentFiles();
        break;
    case kCmdSave:
        // Given the automatic tag path just as CanClose() does. The recent list is shown again
        // after each file command, as its order or content may have changed.
        m_fileCommands->Save(m_autoTag);
        ShowRecentFiles();
        break;
    case kCmdSaveAs:
        m_fileCommands->SaveAs();
        ShowRecentFiles();
        break;
    case kCmdExit:
        // Only asks the window to close; CanClose() may still refuse.
        m_frame->close();
        break;
    case kCmdAlwaysTop:
        ToggleAlwaysTop();
        break;
    case kCmdZelk:
        // Returns when the dialog has closed. A confirmed search starts later from a queued call,
        // so the refresh below runs before there are results.
        Zelk();
        break;
    case kCmdStop:
        // During a run this is reached through the search's own event handling, nested inside
        // m_session->Run(), which can return only after this call has.
        m_shell.StopSearch();
        break;
    case kCmdDocumentView:
        OpenSelectedDocument(false);
        break;
    case kCmdEditorView:
        OpenSelectedDocument(true);
        break;
    case kCmdLaunchEditor:
        m_opener->Core().LaunchEditor();
        break;
    case kCmdClearSelection:
        m_view->ClearSelection();
        break;
    case kCmdTextOutput:
        RunTextOutput(m_frame.get(), m_document->Store(),
                      CRowOptions(options, m_settings->m_condition.m_fNoKeyword != 0), m_settings->ProfileDir(),
                      m_opener->Core(), options.fTagTxtCount != 0);
        break;
    case kCmdFoldPaths:
        // The three folding commands share one call, whose flags go from false, false through
        // true, false to true, true as more is shown.
        m_view->Fold(false, false);
        break;
    case kCmdFoldFiles:
        m_view->Fold(true, false);
        break;
    case kCmdShowAll:
        m_view->Fold(true, true);
        break;
    case kCmdHeaderBar:
        m_view->ToggleHeaderBar();
        break;
    case kCmdPreview:
        m_view->TogglePreview();
        break;
    case kCmdNextHit:
    case kCmdPreviousHit:
        m_view->List().SelectNextLineRow(id == kCmdNextHit);
        break;
    case kCmdToolBar:
        // Hidden becomes visible and the reverse, because the present hidden state is the new
        // visible state.
        m_frame->ToolBar()->setVisible(m_frame->ToolBar()->isHidden());
        break;
    case kCmdStatusBar:
        m_frame->statusBar()->setVisible(m_frame->statusBar()->isHidden());
        break;
    case kCmdListFont:
        m_view->ChooseListFont();
        break;
    case kCmdListColour:
        RunColourDialog(options, m_view->List(), m_frame.get());
        break;
    case kCmdSearchLog:
        RunLogDialog(m_document->Store().Log(), m_frame.get());
        break;
    case kCmdSearchIcon:
        // Any nonzero value becomes 0, and 0 becomes 1. Zelk() and EndSearch() read the flag at
        // the next search.
        options.fIcon = options.fIcon ? 0 : 1;
        break;
    case kCmdDragServer:
        options.fDragServer = options.fDragServer ? 0 : 1;
        break;
    case kCmdHelp:
        ShowHelpPage(m_frame.get(), m_opener->Associations());
        break;
    case kCmdAbout:
        ShowAboutBox(m_frame.get());
        break;
    // --- settings dialogs
    case kCmdOptions:
        // Cancel leaves the options alone, so the list is rebuilt only after OK.
        if (RunOptionsDialog(options, ArchiveBackends(*m_archives), m_frame.get())) {
            m_view->List().Rebuild(true);
        }
        break;
    case kCmdKeywordEdit: {
        // The entries alone; OK writes "METASTR.INI".
        CDString noKeyword;
        // The braces around this case are needed: without them the jump to default would cross
        // these initialisations. The callback ignores its argument because m_settings owns the
        // registry being edited and saves it itself.
        CKeywordEntryDlg dialog(
            noKeyword, m_settings->m_registry, options.metaChars, CKeywordEntryDlg::kRegistryMode,
            [this](const CKeywordRegistry&) { return m_settings->SaveEntryFile(); }, m_frame.get());
        dialog.exec();
        break;
    }
    default:
        // (The list's pop-up commands are carried out by the list.)
        ShowNotAvailable(m_frame.get());
        break;
    }
    RefreshCommands();
}

void CPelMorApp::ToggleAlwaysTop() {
    COptions& options = m_settings->m_options;
    options.fAlwaysTop = options.fAlwaysTop ? 0 : 1;
    // The window is set from the stored option, as in Start(), so the two cannot drift apart.
    m_frame->SetAlwaysOnTop(options.fAlwaysTop != 0);
}

void CPelMorApp::OpenSelectedDocument(bool forced) {
    // With nothing selected the command does nothing. The flag forced is true for kCmdEditorView
    // and false for kCmdDocumentView.
    if (const std::optional<uint32_t> selected = m_view->List().SelectedEntry()) {
        m_opener->OpenEntry(m_document->Store(), *selected, forced);
    }
}
