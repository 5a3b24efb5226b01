/*
 * Builds the rows afresh from the store's entries, writes them with the log text to a file and
 * hands that file to the document opener.
 */
#include "app/text_output_command.h"

#include "opening/document_opener.h"
#include "results/list_entry_store.h"
#include "results/row_view.h"
#include "results/text_output.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

void RunTextOutput(QWidget* parent, const CListEntryStore& store, const CRowOptions& rows,
                   const std::string& profileDir, CDocumentOpener& opener, bool withCounts) {
    const std::string path = TextOutputPath(profileDir);
    const unsigned message = WriteTextOutputFile(path, store.Entries(), BuildRows(store.Entries(), rows),
                                                 store.Log().Text(), rows.optDispNum, nullptr, withCounts);
    // Zero means the file was written; another value selects the message to show, and nothing is
    // opened then.
    if (message != 0) {
        ShowStyledMessage(parent, MessageText(message), kMbOk);
        return;
    }
    opener.OpenDocument(CDString(path.c_str()), 0, true);
}
