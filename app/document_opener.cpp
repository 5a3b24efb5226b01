#include "app/document_opener.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "app/qt_text.h"
#include "results/list_entry_array.h"
#include "results/list_entry_format.h"

CDString DocumentPathOf(const CListEntryArray& entries, uint32_t index) {
    const int file = entries.GetEntryKind(index) == kEntryLine ? entries.FindOwnerFile(static_cast<int>(index))
                                                                : static_cast<int>(index);
    CDString path;
    if (file < 0 || !FormatFileRow(entries, static_cast<uint32_t>(file), path)) {
        return CDString();
    }
    // A member's entry keeps its extracted files, outermost first.
    const CDString& extracted = *entries[static_cast<uint32_t>(file)].m_pText;
    if (!extracted.IsEmpty()) {
        const CDTokenList chain(extracted.c_str(), ';');
        return chain.GetItem(chain.GetCount() - 1);
    }
    return path;
}

void OpenEntryDocument(const CListEntryArray& entries, uint32_t index) {
    const CDString path = DocumentPathOf(entries, index);
    const QString local = PathFromCp932(path.View());
    if (path.IsEmpty() || !QFileInfo(local).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(local))) {
        QApplication::beep();
    }
}
