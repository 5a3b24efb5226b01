/*
 * Turns Qt's file dialog into an area chooser that yields either a folder or the narrowing
 * pseudo-area. Run() clears the last answer and shows the dialog; accept() decides which kind of
 * answer applies and records it in m_strPath and m_chosen. Path() is meaningful only after Run()
 * has returned true.
 */
#include "app/path_dlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>

#include "fileaccess/dir_helpers.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

CPathDlg::CPathDlg(const CDString& area, NarrowState narrow, const CDString& pseudoArea, QWidget* parent)
    : QFileDialog(parent), m_pseudoArea(pseudoArea) {
    setWindowTitle(QString::fromUtf8("エリア設定"));
    // The program's own widgets, so that the narrowing box can join them.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setOption(QFileDialog::ReadOnly);
    CDString start = area;
    // The pseudo-area text names no folder, so it cannot serve as a starting directory.
    if (start.IsEmpty() || area == pseudoArea) {
        start = GetCurDir();
    }
    setDirectory(PathFromCp932(start.View()));
    AddNarrowingBox(narrow);
}

void CPathDlg::AddNarrowingBox(NarrowState narrow) {
    m_narrow = new QCheckBox(QString::fromUtf8("絞り込み検索(&S)"), this);
    m_narrow->setObjectName(QStringLiteral("narrowing"));
    m_narrow->setEnabled(narrow != NarrowState::kUnavailable);
    m_narrow->setChecked(narrow == NarrowState::kOn);
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid) {
        // Rows count from 0, so rowCount() is the first free row: with rows 0 to 3 the box goes
        // into row 4, across all columns.
        grid->addWidget(m_narrow, grid->rowCount(), 0, 1, grid->columnCount());
    }
}

bool CPathDlg::Run() {
    m_chosen = false;
    m_strPath.Empty();
    exec();
    // The answer is m_chosen and not exec()'s result, because an accepted dialog may still have
    // produced no usable path.
    return m_chosen;
}

void CPathDlg::accept() {
    if (m_narrow->isEnabled() && m_narrow->isChecked()) {
        m_strPath = m_pseudoArea;
        m_chosen = true;
        // Calls QDialog directly, skipping the file dialog's check of the selected name, which has
        // no bearing on the pseudo-area.
        QDialog::accept();
        return;
    }
    // The file dialog's own check first: it may move into a typed folder
    // instead of finishing.
    QFileDialog::accept();
    if (result() != QDialog::Accepted) {
        return;
    }
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty()) {
        return;
    }
    const QFileInfo info(chosen.front());
    std::string path;
    // A path without a CP932 form is reported and not stored, so Run() returns false.
    if (!PathToCp932(info.absoluteFilePath(), path)) {
        ShowStyledMessage(this, QString::fromUtf8("Shift-JIS (CP932) で表せない文字は使えません。"),
                          kMbOk | kMbIconExclamation);
        return;
    }
    const std::string folder = AreaFolderOf(path, info.isDir());
    if (!folder.empty()) {
        m_strPath = CDString(std::string_view(folder));
        m_chosen = true;
    }
}
