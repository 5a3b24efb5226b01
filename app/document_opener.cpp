#include "app/document_opener.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "app/qt_text.h"
#include "results/list_entry_array.h"
#include "results/list_entry_format.h"

void OpenEntryDocument(const CListEntryArray& entries, uint32_t index) {
    const int file = entries.GetEntryKind(index) == kEntryLine ? entries.FindOwnerFile(static_cast<int>(index))
                                                                : static_cast<int>(index);
    CDString path;
    if (file < 0 || !FormatFileRow(entries, static_cast<uint32_t>(file), path)) {
        QApplication::beep();
        return;
    }
    const QString local = PathFromCp932(path.View());
    if (!QFileInfo(local).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(local))) {
        QApplication::beep();
    }
}
