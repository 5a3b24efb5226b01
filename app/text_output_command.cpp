#include "app/text_output_command.h"

#include <QDesktopServices>
#include <QUrl>

#include "app/message_box.h"
#include "app/qt_text.h"
#include "results/list_entry_store.h"
#include "results/row_view.h"
#include "results/text_output.h"

void RunTextOutput(QWidget* parent, const CListEntryStore& store, const CRowOptions& rows,
                   const std::string& profileDir) {
    const std::string path = TextOutputPath(profileDir);
    const unsigned message = WriteTextOutputFile(path, store.Entries(), BuildRows(store.Entries(), rows),
                                                 store.Log().Text(), rows.optDispNum);
    if (message != 0) {
        ShowStyledMessage(parent, MessageText(message), kMbOk);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(PathFromCp932(path)));
}
