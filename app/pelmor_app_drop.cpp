// CPelMorApp: files dropped on the main window or the result list (the
// frame passes them on only while a search may start). Local files and
// folders become the search condition (settings/dropped_files.h) and the
// search dialog opens with it once the drop has finished; items that are not local files, or whose
// names have no Shift-JIS form, are left out with a word in status pane 0.
#include <QFileInfo>

#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/profile_settings.h"
#include "settings/dropped_files.h"
#include "widgets/qt_text.h"

void CPelMorApp::FilesDropped(const QList<QUrl>& urls) {
    std::vector<DroppedItem> items;
    bool remote = false;
    bool unnamed = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            remote = true;
            continue;
        }
        const QFileInfo info(url.toLocalFile());
        std::string path;
        if (!PathToCp932(info.absoluteFilePath(), path)) {
            unnamed = true;
            continue;
        }
        items.push_back({CDString(std::string_view(path)), info.isDir()});
    }
    if (remote) {
        m_frame->SetStatusText(QString::fromUtf8("ローカルのファイルでない項目は検索できないため無視しました"),
                               kPaneText);
    } else if (unnamed) {
        m_frame->SetStatusText(QString::fromUtf8("Shift-JIS (CP932) で表せない名前の項目は無視しました"), kPaneText);
    }
    if (items.empty()) {
        return;
    }
    ApplyDrop(m_settings->m_condition, ConditionFromDrop(items));
    // The drop finishes first (the file manager waits for it), then the
    // search dialog opens.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_shell.IsSearching()) {
                Zelk();
            }
        },
        Qt::QueuedConnection);
}
