/*
 * Opens and saves the tag document and keeps its path and the recent-file list in step with it.
 * Open and OpenRecent both end in OpenPath, which lets the document deal with unsaved changes
 * before it loads the new file. Save writes to the current path or passes to SaveAs for a name. A
 * new path is set and listed as recent after the load or write has succeeded, not before.
 */
#include "app/document_commands.h"

#include <QFileDialog>
#include <QString>

#include "app/pelmor_doc.h"
#include "fileaccess/dir_helpers.h"
#include "results/tag_file.h"
#include "settings/find_condition.h"
#include "settings/recent_files.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace {

QString TagFilter() { return QString::fromUtf8("ﾀｸﾞﾌｧｲﾙ (*.tax)"); }

// A path chosen in a file dialog, in CP932; false after telling the user
// when its name has no Shift-JIS form.
bool ChosenPath(QWidget& window, const QString& chosen, std::string& path) {
    if (PathToCp932(chosen, path)) {
        return true;
    }
    ShowStyledMessage(&window, QString::fromUtf8("Shift-JIS (CP932) で表せない名前のﾌｧｲﾙは使えません。"),
                      kMbOk | kMbIconExclamation);
    return false;
}

}  // namespace

CDocumentCommands::CDocumentCommands(CPelmorDoc& document, CRecentFiles& recent, QWidget& window)
    : m_document(document), m_recent(recent), m_window(window) {}

bool CDocumentCommands::OpenPath(const std::string& path) {
    if (path == m_document.PathName()) {
        return true;
    }
    // The order matters: Load replaces the document, so SaveModified has to come first. If either
    // returns false, the path and the recent-file list are not touched here.
    if (!m_document.SaveModified([this] { return Save(std::string()); }) || !m_document.Load(path)) {
        return false;
    }
    m_document.SetPathName(path);
    m_recent.Add(path);
    return true;
}

void CDocumentCommands::Open() {
    // Names on Linux need no dot: "all files" is every name.
    const QString filter = TagFilter() + QString::fromUtf8(";;すべてのﾌｧｲﾙ (*)");
    const QString chosen = QFileDialog::getOpenFileName(&m_window, MessageText(61440), QString(), filter);
    std::string path;
    if (chosen.isEmpty() || !ChosenPath(m_window, chosen, path)) {
        return;
    }
    // With the path cleared, the equality test in OpenPath no longer matches, so the file already
    // open is read again instead of being skipped.
    if (path == m_document.PathName()) {
        m_document.SetPathName(std::string());
    }
    OpenPath(path);
}

void CDocumentCommands::OpenRecent(std::size_t index) {
    if (index >= m_recent.Paths().size()) {
        return;
    }
    if (!OpenPath(m_recent.Paths()[index])) {
        m_recent.Remove(index);
    }
}

bool CDocumentCommands::Save(const std::string& autoTagPath) {
    const std::string& path = m_document.PathName();
    if (SaveNeedsNewName(path, autoTagPath)) {
        return SaveAs();
    }
    return m_document.SaveTo(path);
}

bool CDocumentCommands::SaveAs() {
    CDString proposal;
    CDString dir = GetCurDir();
    // "/home/u" becomes "/home/u/", while "/" stays as it is. The empty test comes first because
    // back() must not be called on an empty view.
    if (!dir.IsEmpty() && dir.View().back() != '/') {
        dir += '/';
    }
    // A name made from the keyword; without one the prompt starts empty.
    if (!ProposeTagFileName(m_document.Condition().m_strKeyword, dir, proposal)) {
        proposal.Empty();
    }
    QFileDialog dialog(&m_window, MessageText(61441), PathFromCp932(proposal.View()), TagFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(kTagFileExtension));
    std::string path;
    // The tests run left to right and stop at the first failure, so nothing is written unless the
    // dialog was accepted and the path converted.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        !ChosenPath(m_window, dialog.selectedFiles().front(), path) || !m_document.SaveTo(path)) {
        return false;
    }
    m_document.SetPathName(path);
    m_recent.Add(path);
    return true;
}
