// CPelMorApp: the Zelk command, the run at the next idle moment and the
// end of a search.
#include <QApplication>

#include "app/find_dlg.h"
#include "app/keyword_compile.h"
#include "app/main_frame.h"
#include "app/message_box.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "app/profile_settings.h"
#include "app/search_runner.h"
#include "engine/key_expression.h"
#include "fileaccess/archive_manager.h"
#include "fileaccess/dir_helpers.h"

void CPelMorApp::Zelk() {
    // The compiler's message stands over the search dialog.
    const auto compile = [this](const CDString& keyword) {
        return CompileKeywordOrTell(*m_expression, keyword, m_settings->m_options.metaChars,
                                    m_settings->m_registry, QApplication::activeModalWidget());
    };
    CFindDlg dialog(m_settings->m_condition, m_settings->m_registry, m_settings->m_options,
                    m_archives->IsAnyTypeEnabled(), compile, m_frame.get());
    if (dialog.exec() != QDialog::Accepted) {
        EndSearch();
        return;
    }
    m_shell.StartSearch();
    RefreshCommands();
    if (!m_runner) {
        ShowNotAvailable(m_frame.get());
        EndSearch();
        return;
    }
    if (!m_runner->Prepare()) {
        EndSearch();
        return;
    }
    if (m_settings->m_options.fIcon) {
        m_frame->showMinimized();
    }
    QMetaObject::invokeMethod(this, &CPelMorApp::RunPendingSearch, Qt::QueuedConnection);
}

void CPelMorApp::RunPendingSearch() {
    if (!m_shell.IsSearching() || !m_runner) {
        EndSearch();
        return;
    }
    m_ui.WatchEscape(true);
    m_runner->Run();
    m_ui.WatchEscape(false);
    EndSearch();
}

void CPelMorApp::EndSearch() {
    m_shell.StopSearch();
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
}
