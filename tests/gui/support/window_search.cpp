/*
 * Runs a search through the window and turns the result list into text for comparison. A driver
 * fills in the search dialog and accepts it; the shortcut sent to the frame opens that dialog.
 * SearchFromWindow then waits for the searchEnded signal, and the row functions read the list.
 */
#include "support/window_search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/find_dlg.h"
#include "app/find_list.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "platform/cp932.h"
#include "results/list_entry_store.h"
#include "support/gui_support.h"
#include "widgets/qt_text.h"

std::string Cp932(const std::string& text) {
    std::string bytes;
    platform::Utf8ToCp932(text, bytes);
    return bytes;
}

bool StartSearchFromWindow(CPelMorApp& app, const WindowSearch& search) {
    CDialogDriver<CFindDlg> user([&search](CFindDlg& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("keyword"))->setEditText(search.keyword);
        dialog.findChild<QComboBox*>(QStringLiteral("fileType"))->setEditText(search.type);
        auto* area = dialog.findChild<QComboBox*>(QStringLiteral("area"));
        std::string folder = search.area.string();
        // The area always ends in a slash: "/tmp/x" is entered as "/tmp/x/", and an empty path
        // becomes "/".
        if (folder.empty() || folder.back() != '/') {
            folder += '/';
        }
        area->insertItem(0, PathFromCp932(folder));
        area->setCurrentIndex(0);
        dialog.findChild<QCheckBox*>(QStringLiteral("subDirs"))->setChecked(search.subDirs);
        dialog.findChild<QCheckBox*>(QStringLiteral("archives"))->setChecked(search.archives);
        // The box is only ever switched on; otherwise it keeps the state the dialog opened with.
        if (search.expression) {
            dialog.findChild<QCheckBox*>(QStringLiteral("expression"))->setChecked(true);
        }
    });
    // The user brings the window forward first (a closed dialog or menu
    // need not hand the activation back on the offscreen platform).
    app.Frame().activateWindow();
    if (!QTest::qWaitForWindowActive(&app.Frame())) {
        return false;
    }
    // Returns after the modal dialog has closed, so Done() already tells whether it appeared.
    QTest::keyClick(&app.Frame(), Qt::Key_F, Qt::ControlModifier);
    return user.Done();
}

bool SearchFromWindow(CPelMorApp& app, const WindowSearch& search, int timeoutMs) {
    // Connected before the start, so that a search which ends before the wait begins is still
    // noticed.
    QSignalSpy ended(&app, &CPelMorApp::searchEnded);
    if (!StartSearchFromWindow(app, search)) {
        return false;
    }
    return !ended.isEmpty() || ended.wait(timeoutMs);
}

namespace {

QStringList Rows(const CFindList& list, bool withDates) {
    QStringList rows;
    for (int row = 0; row < list.RowCount(); ++row) {
        QStringList texts = list.RowTexts(row);
        if (!withDates) {
            // A date column holds "yy/mm/dd hh:mm".
            texts.removeIf([](const QString& text) {
                // "23/11/14 22:13" has 14 characters, with slashes at 2 and 5 and the colon at 11.
                return text.size() == 14 && text[2] == u'/' && text[5] == u'/' && text[11] == u':';
            });
        }
        rows << texts.join(QStringLiteral(" | "));
    }
    return rows;
}

}  // namespace

QStringList ShownRows(const CFindList& list) { return Rows(list, true); }

QStringList ShownRowsWithoutDates(const CFindList& list) { return Rows(list, false); }
