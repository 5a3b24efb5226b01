/*
 * Sets up the core opener with the program's launcher, associations and environment, and routes a
 * result list's open requests and drags to it. The store is asked for its entries at each request,
 * not when the list is attached.
 */
#include "app/document_opener.h"

#include <QApplication>
#include <QCursor>

#include <cstdlib>

#include "app/find_list.h"
#include "results/list_entry_store.h"

namespace {

const char* ProcessEnv(const char* name) { return std::getenv(name); }

// The wait cursor, and the status text painted before the work starts.
void ShowWaiting(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Pending paints run now, because the work that follows blocks the event loop. User input
        // stays queued, so it cannot start another command from here.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace

// m_launcher and m_associations are declared before m_opener and so exist when it receives them;
// keep that order.
CAppDocumentOpener::CAppDocumentOpener(const COptions& options, CSearchShell& shell, CDArchiveManager* archives)
    : m_associations(ProcessEnv), m_opener(options, shell, {m_launcher, m_associations, ProcessEnv}) {
    m_opener.SetArchiveManager(archives);
    m_opener.SetWaitCursor(ShowWaiting);
}

void CAppDocumentOpener::OpenEntry(CListEntryStore& store, uint32_t entry, bool forced) {
    m_opener.OpenEntry(store.Entries(), entry, forced);
}

void CAppDocumentOpener::Attach(CFindList& list, CListEntryStore& store) {
    // The lambdas hold this object and the store by address, so both must outlive the list's use
    // of them.
    QObject::connect(&list, &CFindList::openDocument, &list,
                     [this, &store](uint32_t entry, bool ctrlDown) { OpenEntry(store, entry, !ctrlDown); });
    list.SetDragDocument([this, &store](uint32_t entry, bool ctrl) {
        return m_opener.DocumentPath(store.Entries(), entry, ctrl ? kDocumentForApplication : kDocumentForEditor);
    });
}
