// CPelMorApp: the commands of the main window dispatched to their handlers.
#include <QApplication>
#include <QStatusBar>
#include <QToolBar>

#include "app/about_box.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/document_commands.h"
#include "app/document_opener.h"
#include "app/help_page.h"
#include "app/main_frame.h"
#include "app/message_box.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "app/pelmor_view.h"
#include "app/profile_settings.h"
#include "app/result_pane.h"
#include "app/row_options.h"
#include "app/text_output_command.h"

void CPelMorApp::OnCommand(unsigned id) {
    const CCommandSpec* command = FindCommand(id);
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
        m_fileCommands->Save(m_autoTag);
        ShowRecentFiles();
        break;
    case kCmdSaveAs:
        m_fileCommands->SaveAs();
        ShowRecentFiles();
        break;
    case kCmdExit:
        m_frame->close();
        break;
    case kCmdAlwaysTop:
        ToggleAlwaysTop();
        break;
    case kCmdZelk:
        Zelk();
        break;
    case kCmdStop:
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
        RunTextOutput(m_frame.get(), m_document->Store(), RowOptionsFrom(options, m_settings->m_condition),
                      m_settings->ProfileDir(), m_opener->Core());
        break;
    case kCmdFoldPaths:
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
    case kCmdToolBar:
        m_frame->ToolBar()->setVisible(m_frame->ToolBar()->isHidden());
        break;
    case kCmdStatusBar:
        m_frame->statusBar()->setVisible(m_frame->statusBar()->isHidden());
        break;
    case kCmdListFont:
        m_view->ChooseListFont();
        break;
    case kCmdSearchIcon:
        options.fIcon = options.fIcon ? 0 : 1;
        break;
    case kCmdDragServer:
        options.fDragServer = options.fDragServer ? 0 : 1;
        break;
    case kCmdHelp:
        ShowHelpPage(m_frame.get());
        break;
    case kCmdAbout:
        ShowAboutBox(m_frame.get());
        break;
    case kCmdTreeType:
    case kCmdPathType:
    case kCmdListType:
    case kCmdFileType:
        m_view->SetDisplayType(static_cast<EDisplayType>(command->checkArgument));
        break;
    case kCmdSortName:
    case kCmdSortExt:
    case kCmdSortSize:
    case kCmdSortDate:
        m_view->Sort(command->checkArgument);
        break;
    default:
        // The options, the keyword registration, the colour
        // and the search log dialogs are not part of the program yet.
        ShowNotAvailable(m_frame.get());
        break;
    }
    RefreshCommands();
}

void CPelMorApp::ToggleAlwaysTop() {
    COptions& options = m_settings->m_options;
    options.fAlwaysTop = options.fAlwaysTop ? 0 : 1;
    m_frame->SetAlwaysOnTop(options.fAlwaysTop != 0);
}

void CPelMorApp::OpenSelectedDocument(bool forced) {
    if (const std::optional<uint32_t> selected = m_view->Pane().SelectedEntry()) {
        m_opener->OpenEntry(m_document->Store(), *selected, forced);
    }
}
