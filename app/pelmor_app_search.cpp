// CPelMorApp: the Zelk command, the run at the next idle moment and the
// end of a search.
//
// The confirmed search dialog prepares the run (the searching flag is set
// from then on); the run itself is carried out by a queued call, that is
// once the dialog has closed and the events waiting then have been
// handled, on this thread. While it runs, the search takes the window's
// events itself every few milliseconds (CQtShellUi::ProcessEvents), so
// the menus, the stop button and Esc answer; the commands that would
// change the results are disabled and closing is refused.
#include <QApplication>

#include "app/find_dlg.h"
#include "app/find_list.h"
#include "app/list_hit_finder.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "app/pelmor_view.h"
#include "app/profile_settings.h"
#include "fileaccess/archive_manager.h"
#include "fileaccess/dir_helpers.h"
#include "results/list_entry_store.h"
#include "search/condition_request.h"
#include "search/search_session.h"

void CPelMorApp::Zelk() {
    const auto confirm = [this](const CFindCondition& condition) {
        return m_session->Confirm(SearchRequestFrom(condition, m_settings->m_kinds));
    };
    CFindDlg dialog(m_settings->m_condition, m_settings->m_registry, m_settings->m_options,
                    m_archives->IsAnyTypeEnabled(), confirm, m_frame.get());
    dialog.SetFileKinds(m_settings->m_kinds);
    dialog.SetResultsPresent(m_document->Store().Entries().GetCount() > 0);
    if (dialog.exec() != QDialog::Accepted || !m_session->Prepare(*dialog.Confirmed())) {
        EndSearch();
        return;
    }
    // The new results are a result set of their own, not the tag file
    // shown before: Save asks for a name.
    m_document->SetPathName(std::string());
    // Rows appended from now on follow the new condition.
    List().SetNoKeyword(m_settings->m_condition.m_fNoKeyword != 0);
    GiveListHitFinder(List(), *dialog.Confirmed());
    RefreshCommands();
    if (m_settings->m_options.fIcon) {
        m_frame->showMinimized();
    }
    QMetaObject::invokeMethod(this, &CPelMorApp::RunPendingSearch, Qt::QueuedConnection);
}

void CPelMorApp::RunPendingSearch() {
    if (m_session->IsPending()) {
        m_ui.WatchEscape(true);
        m_session->Run();
        m_ui.WatchEscape(false);
        if (m_settings->m_options.fToTopWin && !m_frame->isActiveWindow()) {
            m_frame->activateWindow();
        }
    }
    EndSearch();
}

void CPelMorApp::EndSearch() {
    m_shell.StopSearch();
    m_ui.FlushStatusTexts();
    List().CatchUp();
    m_view->SearchRan();
    if (m_frame->isMinimized() && m_settings->m_options.fIcon) {
        m_frame->showNormal();
    }
    // The current folder follows the document, else the profile folder:
    // Save as proposes its names there.
    const std::string& path = m_document->PathName();
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    if (dir.empty() || !SetCurDir(dir.c_str())) {
        SetCurDir(m_settings->ProfileDir().c_str());
    }
    RefreshCommands();
    emit searchEnded();
}
